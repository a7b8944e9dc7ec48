/*
 * Stores marks in a fixed ring stamped with game time; fading is worked out from that stamp on
 * demand, so faded marks stay in the ring until overwritten.
 */
#include "platform/render/SkidMarks.h"

#include "platform/Time.h"
#include "platform/render/ActiveList.h"

#include <algorithm>

namespace eng {

void SkidMarks::add(Vec3 from, Vec3 to, float width) {
    marks_[next_] = Mark{from, to, width, time().time};
    // Once the ring is full, next_ is also the oldest mark's slot, which mark(0) relies on.
    next_ = (next_ + 1) % kCapacity;
    size_ = std::min(size_ + 1, kCapacity);
}

float SkidMarks::strength(const Mark& m, double now) const {
    if (lifetime <= 0.0f) {
        return 0.0f;
    }
    // With a lifetime of 15, a mark 6 seconds old gives 1 - 6 / 15 = 0.6.
    return std::clamp(1.0f - static_cast<float>(now - m.born) / lifetime, 0.0f, 1.0f);
}

int SkidMarks::count() const {
    const double now = time().time;
    int shown = 0;
    for (int i = 0; i < size_; ++i) {
        shown += strength(mark(i), now) > 0.0f ? 1 : 0;
    }
    return shown;
}

void SkidMarks::onEnable() {
    activeList<SkidMarks>().add(this);
}

void SkidMarks::onDisable() {
    activeList<SkidMarks>().remove(this);
}

void SkidMarks::inspect(Inspector& out) const {
    out.field("count", static_cast<double>(count()));
}

const WalkSafeList<SkidMarks>& SkidMarks::active() {
    return activeList<SkidMarks>();
}

} // namespace eng
