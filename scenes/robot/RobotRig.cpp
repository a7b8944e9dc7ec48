/*
 * Builds the joint objects of the robot, the five clips that move them and the state machine that
 * picks between the clips. The clips address joints by their path under the root, so they fit a
 * robot whose parts buildParts() has made and named. clips() makes the clip data once, and both
 * ways of playing draw on it: addAnimation() hands the clips over directly, while addAnimator()
 * goes through controller(), which looks them up by name. Clips and controller are const and
 * shared between robots.
 */
#include "scenes/robot/RobotRig.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"

// Angles: a positive pitch swings a hanging limb backwards, a negative one forwards.

namespace robot_rig {

using namespace eng;

namespace {

// The last key of a looping clip repeats its first, here and in the walk, or the pose would jump
// at the seam.
AnimationClip idleClip() {
    AnimationClip c{"idle", 2.0f, true, {}, {}};
    c.positionKey(kBody, 0.0f, kBodyRest)
        .positionKey(kBody, 1.0f, kBodyRest + Vec3(0, 0.02f, 0))
        .positionKey(kBody, 2.0f, kBodyRest);
    c.eulerKey(kHead, 0.0f, {0, 0, 0}).eulerKey(kHead, 1.0f, {0, 10, 0}).eulerKey(kHead, 2.0f, {});
    for (auto arm : {kLeftArm, kRightArm}) {
        c.eulerKey(arm, 0.0f, {}).eulerKey(arm, 1.0f, {3, 0, 0}).eulerKey(arm, 2.0f, {});
    }
    return c;
}

AnimationClip walkClip() {
    AnimationClip c{"walk", 1.0f, true, {}, {}};
    for (float t : {0.0f, 0.5f, 1.0f}) {
        c.positionKey(kBody, t, kBodyRest);
    }
    // Two bobs to a cycle, one for each step: the body is highest halfway between the leg keys, as
    // the legs pass the vertical on their way between -25 and 25.
    c.positionKey(kBody, 0.25f, kBodyRest + Vec3(0, 0.05f, 0));
    c.positionKey(kBody, 0.75f, kBodyRest + Vec3(0, 0.05f, 0));
    // The sign of the amplitude picks the starting side: at -25 the left leg starts forwards, is
    // back at 0.5 s and forwards again at 1 s.
    auto swing = [&c](std::string_view part, float amplitude) {
        c.eulerKey(part, 0.0f, {amplitude, 0, 0})
            .eulerKey(part, 0.5f, {-amplitude, 0, 0})
            .eulerKey(part, 1.0f, {amplitude, 0, 0});
    };
    swing(kLeftLeg, -25.0f);
    swing(kRightLeg, 25.0f);
    swing(kLeftArm, 20.0f); // arms against the legs
    swing(kRightArm, -20.0f);
    return c;
}

AnimationClip shootClip() {
    AnimationClip c{"shoot", 1.2f, false, {}, {}};
    for (auto arm : {kLeftArm, kRightArm}) {
        c.eulerKey(arm, 0.0f, {})
            .eulerKey(arm, 0.3f, {-90, 0, 0})
            .eulerKey(arm, 0.45f, {-100, 0, 0}) // recoil
            .eulerKey(arm, 0.8f, {-90, 0, 0})
            .eulerKey(arm, 1.2f, {});
    }
    // The lean back peaks with the recoil, and arm and gun inherit it: at 0.45 s the pitches -5,
    // -100 and 95 add up to -10, so the muzzle kicks up ten degrees.
    c.eulerKey(kBody, 0.0f, {}).eulerKey(kBody, 0.45f, {-5, 0, 0}).eulerKey(kBody, 1.2f, {});
    // The gun lies along the hanging arm's forward axis: as the arm comes up to aim, the wrist
    // turns it level again, so it points where the shots go, not at the sky.
    c.eulerKey(kGun, 0.0f, {})
        .eulerKey(kGun, 0.3f, {90, 0, 0})
        .eulerKey(kGun, 0.45f, {95, 0, 0})
        .eulerKey(kGun, 0.8f, {90, 0, 0})
        .eulerKey(kGun, 1.2f, {});
    return c;
}

AnimationClip hitClip() {
    AnimationClip c{"hit", 0.5f, false, {}, {}};
    c.eulerKey(kBody, 0.0f, {}).eulerKey(kBody, 0.1f, {-15, 0, 0}).eulerKey(kBody, 0.5f, {});
    // The head hangs on the body, so at 0.1 s it is thrown back 35 degrees in all, 15 of them the
    // body's.
    c.eulerKey(kHead, 0.0f, {}).eulerKey(kHead, 0.1f, {-20, 0, 0}).eulerKey(kHead, 0.5f, {});
    return c;
}

AnimationClip deathClip() {
    AnimationClip c{"death", 1.5f, false, {}, {}};
    // The fall ends at 1.2 s; the remaining 0.3 s of the clip holds the robot down.
    c.positionKey(kBody, 0.0f, kBodyRest).positionKey(kBody, 1.2f, {0.0f, 0.3f, -0.5f});
    c.eulerKey(kBody, 0.0f, {}).eulerKey(kBody, 1.2f, {-90, 0, 0});
    for (auto leg : {kLeftLeg, kRightLeg}) {
        c.eulerKey(leg, 0.0f, {}).eulerKey(leg, 1.2f, {-60, 0, 0});
    }
    for (auto arm : {kLeftArm, kRightArm}) {
        c.eulerKey(arm, 0.0f, {}).eulerKey(arm, 1.2f, {-150, 0, 0});
    }
    return c;
}

GameObject* part(World& world, GameObject& parent, const char* name, Vec3 at) {
    GameObject* o = world.createObject(name, &parent);
    o->transform().setLocalPosition(at);
    return o;
}

} // namespace

// The names must spell the paths in RobotRig.h, by which the clips find the parts. The legs go
// under the root, so the body's bob and lean leave them alone.
void buildParts(World& world, GameObject& root) {
    GameObject* body = part(world, root, "Body", kBodyRest);
    part(world, *body, "Head", kHeadRest);
    part(world, *body, "LeftArm", kLeftArmRest);
    part(world, *body, "RightArm", kRightArmRest);
    part(world, root, "LeftLeg", kLeftLegRest);
    part(world, root, "RightLeg", kRightLegRest);
}

const std::vector<std::shared_ptr<const AnimationClip>>& clips() {
    static const std::vector<std::shared_ptr<const AnimationClip>> all = {
        std::make_shared<const AnimationClip>(idleClip()),
        std::make_shared<const AnimationClip>(walkClip()),
        std::make_shared<const AnimationClip>(shootClip()),
        std::make_shared<const AnimationClip>(hitClip()),
        std::make_shared<const AnimationClip>(deathClip())};
    return all;
}

// Gives null for an unknown name. controller() asks by literal, so a renamed clip has to be
// renamed there too.
std::shared_ptr<const AnimationClip> clip(std::string_view name) {
    for (const auto& c : clips()) {
        if (c->name == name) {
            return c;
        }
    }
    return nullptr;
}

Animation* addAnimation(GameObject& root) {
    auto* animation = root.addComponent<Animation>();
    for (const auto& c : clips()) {
        animation->addClip(c);
    }
    animation->defaultClip = "idle";
    return animation;
}

std::shared_ptr<const AnimatorController> controller() {
    static const std::shared_ptr<const AnimatorController> shared = [] {
        using P = AnimatorParameterType;
        auto c = std::make_shared<AnimatorController>();
        c->parameters = {{"shoot", P::Bool, 0},       {"inAction", P::Bool, 0},
                         {"isHit", P::Bool, 0},       {"isDead", P::Bool, 0},
                         {"horizontal", P::Float, 0}, {"vertical", P::Float, 0}};
        AnimatorLayer base;
        base.name = "Base";
        AnimatorState movement;
        movement.name = "Movement";
        movement.blendParameter = "vertical";
        // A `vertical` of 1 gives half idle, half walk; going backwards uses the same walk clip.
        movement.blend = {{-2.0f, clip("walk")}, {0.0f, clip("idle")}, {2.0f, clip("walk")}};
        // The times 1.2, 0.5 and 1.5 repeat the lengths of the clips and have to change with them.
        base.states = {movement,
                       {"Shoot", clip("shoot"), 1.2f, false, 1.0f, {}, {}},
                       {"Hit", clip("hit"), 0.5f, false, 1.0f, {}, {}},
                       {"Death", clip("death"), 1.5f, false, 1.0f, {}, {}}};
        using M = ConditionMode;
        // Hit leaves only for Movement or Death, so a robot hit while shooting passes through
        // Movement before it shoots again. An `isHit` still set by then starts the hit anew.
        base.transitions = {
            {"*", "Death", {{"isDead", M::If, 0}}, 0.1f, false, 1.0f},
            {"Death", "Movement", {{"isDead", M::IfNot, 0}}, 0.3f, false, 1.0f},
            {"Movement", "Hit", {{"isHit", M::If, 0}}, 0.05f, false, 1.0f},
            {"Shoot", "Hit", {{"isHit", M::If, 0}}, 0.05f, false, 1.0f},
            {"Hit", "Movement", {}, 0.15f, true, 1.0f},
            {"Movement", "Shoot", {{"shoot", M::If, 0}}, 0.1f, false, 1.0f},
            {"Shoot", "Movement", {{"shoot", M::IfNot, 0}}, 0.15f, true, 1.0f},
        };
        c->layers.push_back(std::move(base));
        return std::shared_ptr<const AnimatorController>(std::move(c));
    }();
    return shared;
}

Animator* addAnimator(GameObject& root) {
    return root.addComponent<Animator>(controller());
}

} // namespace robot_rig
