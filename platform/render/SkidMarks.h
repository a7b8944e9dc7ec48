#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/WalkSafeList.h"

#include <array>

namespace eng {

// Dark tyre marks on the road, laid by the vehicles as they skid and fading out over
// `lifetime` seconds of game time. They live in a ring of `kCapacity` quads: a new mark over a
// full ring takes the place of the oldest, so a long skid never costs more than the ring. The
// renderer draws the whole ring in one draw; nothing is built for it when nothing is drawn.
class SkidMarks : public Component {
public:
    static constexpr int kCapacity = 256;

    struct Mark {
        Vec3 from{0.0f}, to{0.0f}; // the middle of the tyre's track at both ends
        float width = 0.25f;
        double born = 0.0; // game time
    };

    float lifetime = 15.0f; // seconds until a mark has faded away

    // A mark of the road from `from` to `to`, laid now.
    void add(Vec3 from, Vec3 to, float width);
    // The marks in the ring, oldest first: `mark(0)` ... `mark(size() - 1)`.
    int size() const { return size_; }
    const Mark& mark(int i) const { return marks_[(next_ - size_ + i + kCapacity) % kCapacity]; }
    // How strongly a mark still shows at game time `now`: 1 when laid, 0 once faded.
    float strength(const Mark& m, double now) const;
    // The marks that still show.
    int count() const;

    void onEnable() override;
    void onDisable() override;
    // `count` to the state dump.
    void inspect(Inspector& out) const override;

    static const WalkSafeList<SkidMarks>& active();

private:
    std::array<Mark, kCapacity> marks_{};
    int next_ = 0; // where the next mark goes
    int size_ = 0;
};

} // namespace eng
