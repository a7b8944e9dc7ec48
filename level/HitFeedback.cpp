/*
 * Turns fight events into short signs on the screen and sounds. Two messages report shots landed
 * and hits taken, while kills are found in update by comparing the shared targetCount with the
 * value last seen. Each sign has its own countdown: an event refills it, and update hides the sign
 * when it reaches 0. The direction of a hit is worked out from this object's forward axis at the
 * moment of the hit.
 */
#include "level/HitFeedback.h"

#include "level/GamePlay.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/sound/SoundPlayer.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace {

// x comes before z so that the angle runs clockwise from +z: +z gives 0, +x gives 90 and -x gives
// -90. Height is ignored.
float headingOf(eng::Vec3 direction) {
    return glm::degrees(std::atan2(direction.x, direction.z));
}

// Into (-180, 180].
float wrapDegrees(float degrees) {
    // fmod keeps the sign and leaves a value between -360 and 360, so one turn added or taken off
    // is enough: -190 becomes 170, 540 becomes 180, and -180 becomes 180.
    float d = std::fmod(degrees, 360.0f);
    if (d <= -180.0f) {
        d += 360.0f;
    } else if (d > 180.0f) {
        d -= 360.0f;
    }
    return d;
}

} // namespace

// A shot flying on 270 seen from a view facing 0 gives 450, wrapped to 90: it came from the right.
float HitFeedback::sourceBearing(float shotHeading, float viewHeading) {
    // The shot came from the way opposite to the one it flew.
    return wrapDegrees(shotHeading + 180.0f - viewHeading);
}

// Wraps the bearing itself, so it takes any finite angle: 350 becomes -10 and gives the top edge.
HitFeedback::Edge HitFeedback::edgeFor(float bearing) {
    const float b = wrapDegrees(bearing);
    if (std::abs(b) <= 45.0f) {
        return top;
    }
    if (std::abs(b) >= 135.0f) {
        return bottom;
    }
    // What remains lies strictly between 45 and 135 on either side, so the sign alone decides.
    return b > 0.0f ? right : left;
}

std::string_view HitFeedback::edgeName(Edge edge) {
    switch (edge) {
    case top:
        return "top";
    case right:
        return "right";
    case bottom:
        return "bottom";
    case left:
        return "left";
    // Not a real edge but the number of edges, so it falls through to the empty name.
    case edgeCount:
        break;
    }
    return "";
}

void HitFeedback::awake() {
    receive("ShotLanded", [this](const eng::MessageArg&) { ShotLanded(); });
    receive("PlayerHit", [this](const eng::MessageArg& a) { PlayerHit(a.asFloat()); });
}

void HitFeedback::start() {
    // Starts from the present count, so kills made before this point raise no notice.
    seenTargets_ = GamePlayShared::targetCount;
    showFor(hitMarker, false);
    for (const eng::ObjectRef& edge : damageEdges) {
        showFor(edge, false);
    }
    if (eng::Text* text = killNotice.get()) {
        text->gameObject().setActive(false);
    }
}

void HitFeedback::ShotLanded() {
    ++shotsLanded_;
    // Refilled, not added to: quick shots keep the marker up but never for longer than one full
    // time after the last.
    hitMarkerLeft_ = kHitMarkerSeconds;
    showFor(hitMarker, true);
    play("hit");
}

void HitFeedback::PlayerHit(float shotHeading) {
    ++playerHits_;
    bearing_ = sourceBearing(shotHeading, headingOf(transform().forward()));
    const Edge edge = edgeFor(bearing_);
    // Sets all the edges, so a new hit from another side replaces the one still showing.
    for (int k = 0; k < edgeCount; ++k) {
        showFor(damageEdges[static_cast<std::size_t>(k)], k == edge);
    }
    shownEdge_ = edge;
    damageEdgeLeft_ = kDamageEdgeSeconds;
    play("damage");
}

void HitFeedback::update() {
    const float dt = time().deltaTime;
    const int targets = GamePlayShared::targetCount;
    // Only a rise counts. When the count falls back to 0, nothing is shown and the line after this
    // block takes over the lower value.
    if (targets > seenTargets_) {
        // One notice and one sound per frame, even when two enemies fell in it.
        ++kills_;
        // Without the counter the notice falls back to the count itself, as in "target down 3 /
        // 3".
        const int needed = gamePlay ? gamePlay->maxTarget : targets;
        notice_ = "target down " + std::to_string(targets) + " / " + std::to_string(needed);
        if (eng::Text* text = killNotice.get()) {
            text->text = notice_;
            text->gameObject().setActive(true);
        }
        killNoticeLeft_ = kKillNoticeSeconds;
        play("kill");
    }
    seenTargets_ = targets; // a new level counts from its own 0
    // The first test keeps an idle timer from running, so the hiding happens once, in the frame
    // that crosses 0. With steps of 0.1, 0.25 goes to 0.15, 0.05 and then below 0, where the
    // marker goes off.
    if (hitMarkerLeft_ > 0.0f && (hitMarkerLeft_ -= dt) <= 0.0f) {
        showFor(hitMarker, false);
    }
    if (damageEdgeLeft_ > 0.0f && (damageEdgeLeft_ -= dt) <= 0.0f) {
        // shownEdge_ is a valid index here, because PlayerHit sets it together with the timer and
        // it returns to -1 only when the timer ends.
        showFor(damageEdges[static_cast<std::size_t>(shownEdge_)], false);
        shownEdge_ = -1;
    }
    if (killNoticeLeft_ > 0.0f && (killNoticeLeft_ -= dt) <= 0.0f) {
        notice_.clear();
        if (eng::Text* text = killNotice.get()) {
            text->gameObject().setActive(false);
        }
    }
}

void HitFeedback::showFor(const eng::ObjectRef& part, bool shown) {
    if (eng::GameObject* object = part.get()) {
        object->setActive(shown);
    }
}

void HitFeedback::play(std::string_view sound) {
    if (auto* player = gameObject().getComponent<eng::SoundPlayer>()) {
        player->playOnce(sound);
    }
}

void HitFeedback::inspect(eng::Inspector& out) const {
    out.field("hitMarker", hitMarkerLeft_ > 0.0f);
    out.field("shotsLanded", static_cast<double>(shotsLanded_));
    // The -1 for no edge is turned into an empty name before the cast, so edgeName only sees real
    // edges.
    out.field("damageEdge",
              shownEdge_ < 0 ? std::string_view() : edgeName(static_cast<Edge>(shownEdge_)));
    out.field("damageBearing", static_cast<double>(bearing_));
    out.field("playerHits", static_cast<double>(playerHits_));
    out.field("killNotice", std::string_view(notice_));
    out.field("kills", static_cast<double>(kills_));
}
