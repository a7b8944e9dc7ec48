#pragma once

#include "core/SharedState.h"
#include "platform/Component.h"
#include "platform/Handle.h"

#include <array>
#include <string>
#include <string_view>

namespace eng {
class Text;
}
class GamePlay;

// What the player feels of the fight, on the chase camera's object ("MainCamera"), whose view
// the directions are taken in. Every shown thing is brief and counts game time, so it stands
// still while the game is paused.
//   "ShotLanded"   the player's shot damaged something: the hit marker on the reticle for
//                  `kHitMarkerSeconds` and the "hit" sound.
//   "PlayerHit"    an enemy's shot hit the player's form; its argument is the heading the shot
//                  flew on (degrees). The red edge of the screen on the side the shot came
//                  from, for `kDamageEdgeSeconds`, and the "damage" sound. Within 45 degrees
//                  of straight ahead the top edge, of straight behind the bottom one, else the
//                  side's; exactly 45 off goes to the top or bottom edge.
//   a kill         every frame: each rise of the level's `targetCount` shows "target down n / N"
//                  (N: the level's target) for `kKillNoticeSeconds` and plays "kill", once.
class HitFeedback : public eng::Component {
public:
    static constexpr float kHitMarkerSeconds = 0.25f;
    static constexpr float kDamageEdgeSeconds = 0.6f;
    static constexpr float kKillNoticeSeconds = 2.0f;
    enum Edge { top, right, bottom, left, edgeCount };

    eng::ObjectRef hitMarker;
    eng::Ref<eng::Text> killNotice;
    std::array<eng::ObjectRef, edgeCount> damageEdges; // top, right, bottom, left
    eng::Ref<GamePlay> gamePlay;                       // the level's target

    // Where a shot flying on `shotHeading` came from, seen from a view facing `viewHeading`:
    // degrees clockwise from straight ahead, in (-180, 180].
    static float sourceBearing(float shotHeading, float viewHeading);
    static Edge edgeFor(float bearing);
    static std::string_view edgeName(Edge edge);

    void ShotLanded();
    void PlayerHit(float shotHeading);

    int shotsLanded() const { return shotsLanded_; }
    int playerHits() const { return playerHits_; }
    int kills() const { return kills_; }

    void awake() override;
    void start() override;
    void update() override;
    void inspect(eng::Inspector& out) const override;

private:
    void showFor(const eng::ObjectRef& part, bool shown);
    void play(std::string_view sound);

    float hitMarkerLeft_ = 0.0f;
    float damageEdgeLeft_ = 0.0f;
    float killNoticeLeft_ = 0.0f;
    int shownEdge_ = -1;
    float bearing_ = 0.0f;
    int kills_ = 0;
    int seenTargets_ = 0;
    int shotsLanded_ = 0;
    int playerHits_ = 0;
    std::string notice_;
};
