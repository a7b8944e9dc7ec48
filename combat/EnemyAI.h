#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/SiblingRef.h"
#include "platform/World.h"

class NavMeshMovement;
namespace eng {
class Animation;
class NavMeshAgent;
} // namespace eng

// The behaviour of one enemy robot (tagged "EnemyRobot", with a `NavMeshMovement` patrol and
// its navigation agent, a `HealthManager` on the enemy side and the robot's animation player).
// Three bands of straight-line distance to the player's shown form, both edges inclusive:
//   d > lookAtRange                 patrols: patrol and agent on, "walk"
//   attackRange < d <= lookAtRange  watches: patrol and agent off, turns to the player, "idle"
//   d <= attackRange                attacks: watches, turns once more, "shoot", and fires a
//                                   shot whenever the game time has passed `nextAttack`
// No shot is fired while the player is dead. There is no pursuit: an enemy that sees the
// player stays where it stopped, and takes up its patrol where it left it.
//
//   start()   `isAlive` := true; `attackRate` := the length of the "shoot" clip.
//   update()  every frame: the target, then the band's behaviour. Nothing once `isAlive` is
//             false (the health component clears it at death and disables this component);
//             nothing in a frame without a shown "Player" (during a transformation).
class EnemyAI : public eng::Component {
public:
    static constexpr float kTurnFactor = 6.0f; // × the frame step, whatever the ranges
    static constexpr float kShotLifetime = 5.0f;

    eng::ObjectRef target;
    float lookAtRange = 20.0f;
    float attackRange = 7.0f;
    double attackRate = 5.0;
    double nextAttack = 0.0;
    float FireSpeed = 5000.0f;
    bool isAlive = false;
    eng::Template bulletPrefab;
    eng::ObjectRef bulletSpawn;

    void start() override;
    void update() override;
    void inspect(eng::Inspector& out) const override;

private:
    void setPatrolling(bool on);
    void facePlayer(const eng::GameObject& player);
    void attack(const eng::GameObject& player);
    void crossFade(const char* clip);

    eng::SiblingRef<NavMeshMovement> patrol_;
    eng::SiblingRef<eng::NavMeshAgent> agent_;
    eng::SiblingRef<eng::Animation> animation_;
};
