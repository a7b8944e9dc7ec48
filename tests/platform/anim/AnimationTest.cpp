/*
 * Plays clips on a robot built from parts and checks the result through two players: Animator,
 * which moves between states on parameters, and Animation, which plays and fades clips by name.
 * The fixture sets up the system and the robot, then a test attaches a player, steps the world in
 * frames of a sixtieth of a second and reads back names, weights, times and the parts' local
 * rotations. Poses change only as frames are stepped, so a check that follows a parameter change
 * without a frame between sees only what the call itself did. Messages from clip events and lines
 * in the log are checked the same way.
 */
#include "tests/platform/WorldFixture.h"

#include "platform/anim/Animation.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "scenes/robot/RobotRig.h"

#include <cmath>

using namespace eng;
namespace rig = robot_rig;

namespace {

// The pitch of a part's local rotation, in degrees, signed (-180, 180].
float pitchOf(const GameObject& part) {
    // Wrapping around zero lets the tests compare with plain less-than: a pitch given as 300
    // degrees comes back as -60.
    const Vec3 e = toEuler(part.transform().localRotation());
    return deltaAngle(0.0f, e.x);
}

// Counts the messages an animation event sends to its object.
class EventCounter : public Component {
public:
    void awake() override {
        receive("OnStep", [this](const MessageArg&) { ++steps; });
    }
    int steps = 0;
};

class AnimationTest : public WorldTest {
protected:
    // No player is attached here, because the tests differ in which one they need and some build
    // their own controller or clips.
    AnimationTest() {
        world.addSystem<AnimationSystem>();
        robot = world.createObject("Robot");
        rig::buildParts(world, *robot);
    }
    // The path must name a part that exists, since the result is dereferenced at once.
    GameObject& part(std::string_view path) { return *robot->findChild(path); }
    // Rounds to whole frames, so 0.25 s is 15 of them; a product that lands just under a whole
    // number does not lose a frame.
    void seconds(float s) { frames(int(std::lround(s * 60.0f))); }

    GameObject* robot = nullptr;
};

} // namespace

TEST(AnimationClipTest, KeysInterpolateBetweenAndHoldOutside) {
    AnimationClip clip{"c", 2.0f, false, {}, {}};
    // Written out of order: the builders keep them sorted.
    clip.positionKey("A", 2.0f, {4, 0, 0}).positionKey("A", 0.0f, {0, 0, 0});
    clip.eulerKey("A", 0.0f, {0, 0, 0}).eulerKey("A", 1.0f, {0, 90, 0});
    const TransformTrack& t = *clip.findTrack("A");
    // A quarter of the way through the 2 s between the keys, x is a quarter of the way from 0 to
    // 4. The two checks after it lie before the first key and after the last, where the nearest
    // key's value holds.
    EXPECT_FLOAT_EQ(sampleKeys(t.position, 0.5f).x, 1.0f);
    EXPECT_FLOAT_EQ(sampleKeys(t.position, -1.0f).x, 0.0f);
    EXPECT_FLOAT_EQ(sampleKeys(t.position, 9.0f).x, 4.0f);
    EXPECT_NEAR(toEuler(sampleKeys(t.rotation, 0.5f)).y, 45.0f, 1e-3f);
    EXPECT_NEAR(toEuler(sampleKeys(t.rotation, 3.0f)).y, 90.0f, 1e-3f);
    EXPECT_EQ(clip.findTrack("B"), nullptr);
}

TEST_F(AnimationTest, AnimatorGoesToAStateOnABoolAndReportsItsName) {
    Animator* animator = rig::addAnimator(*robot);
    frames(1);
    EXPECT_EQ(animator->currentStateName(), "Movement");
    EXPECT_FALSE(animator->getBool("shoot"));

    animator->setBool("shoot", true);
    frames(1);
    EXPECT_TRUE(animator->isInTransition());
    EXPECT_EQ(animator->currentStateName(), "Movement") << "the source state, while fading";
    EXPECT_EQ(animator->nextStateName(), "Shoot");
    // Twelve more frames outlast the fade, after which the target state becomes the current one.
    seconds(0.2f);
    EXPECT_EQ(animator->currentStateName(), "Shoot");
    EXPECT_FALSE(animator->isInTransition());
    seconds(0.2f);
    EXPECT_LT(pitchOf(part(rig::kRightArm)), -60.0f) << "the arm comes up to aim";

    // Back to Movement only once the clip has played out and the bool is clear.
    seconds(1.0f);
    // About 1.4 s have passed since the bool was set, longer than the 1.2 s that the cross-fade
    // test reads as the length of "shoot", so it is the bool that holds the state here.
    EXPECT_EQ(animator->currentStateName(), "Shoot") << "'shoot' is still set";
    animator->setBool("shoot", false);
    seconds(0.3f);
    EXPECT_EQ(animator->currentStateName(), "Movement");
    EXPECT_NEAR(pitchOf(part(rig::kRightArm)), 0.0f, 5.0f);
}

TEST_F(AnimationTest, AnyStateTransitionAndExitTime) {
    Animator* animator = rig::addAnimator(*robot);
    frames(1);
    animator->setBool("isHit", true);
    seconds(0.1f);
    EXPECT_EQ(animator->currentStateName(), "Hit");
    // The bool is cleared long before the clip ends, to show that leaving Hit waits for the exit
    // time: the state is still Hit 0.5 s after the bool was set and has gone back by 0.8 s.
    animator->setBool("isHit", false);
    seconds(0.4f);
    EXPECT_EQ(animator->currentStateName(), "Hit") << "the 0.5 s clip is not over";
    seconds(0.3f);
    EXPECT_EQ(animator->currentStateName(), "Movement");

    animator->setBool("isDead", true);
    seconds(2.0f);
    EXPECT_EQ(animator->currentStateName(), "Death");
    EXPECT_NEAR(pitchOf(part(rig::kBody)), -90.0f, 1.0f) << "lying on its back";
    EXPECT_NEAR(part(rig::kBody).transform().localPosition().y, 0.3f, 0.01f);
    // Unlike Hit, Death does not end by itself: a further second changes nothing, and only
    // clearing the bool lets the robot return to Movement.
    seconds(1.0f);
    EXPECT_EQ(animator->currentStateName(), "Death") << "the death pose holds";
    animator->setBool("isDead", false);
    seconds(0.5f);
    EXPECT_EQ(animator->currentStateName(), "Movement");
}

TEST_F(AnimationTest, DampedFloatApproachesItsTargetWithoutOvershoot) {
    Animator* animator = rig::addAnimator(*robot);
    const float dt = 1.0f / 60.0f;
    float last = 0.0f;
    float atQuarterSecond = 0.0f;
    for (int i = 1; i <= 90; ++i) {
        // No frames are stepped in this loop, so the smoothing happens inside the call, which has
        // to be repeated with the frame's dt to keep moving. Ninety calls make 1.5 s, five times
        // the 0.3 s damping time, enough to come within 0.02 of the target.
        animator->setFloat("vertical", 2.0f, 0.3f, dt);
        const float v = animator->getFloat("vertical");
        EXPECT_GT(v, last) << "frame " << i;
        EXPECT_LE(v, 2.0f) << "frame " << i;
        last = v;
        if (i == 15) {
            atQuarterSecond = v;
        }
    }
    // At 0.25 s the value must be well on its way but not there yet, which rules out both a jump
    // to 2 and a crawl.
    EXPECT_GT(atQuarterSecond, 0.8f);
    EXPECT_LT(atQuarterSecond, 1.9f);
    EXPECT_NEAR(last, 2.0f, 0.02f);

    // Undamped, the value is set at once; damped back towards 0 it eases down.
    animator->setFloat("vertical", -1.0f);
    EXPECT_EQ(animator->getFloat("vertical"), -1.0f);
    animator->setFloat("vertical", 0.0f, 0.3f, dt);
    EXPECT_GT(animator->getFloat("vertical"), -1.0f);
    EXPECT_LT(animator->getFloat("vertical"), 0.0f);
}

TEST_F(AnimationTest, MovementBlendFollowsTheFloat) {
    Animator* animator = rig::addAnimator(*robot);
    // Gives the pose half a second to settle before the swing is measured.
    seconds(0.5f);
    float idleSwing = 0.0f;
    for (int i = 0; i < 60; ++i) {
        frames(1);
        // The largest swing over a whole second is kept, since a leg passes through its rest pose
        // while walking and a single sample could catch it there. The absolute value counts
        // forward and backward swings alike.
        idleSwing = std::max(idleSwing, std::abs(pitchOf(part(rig::kLeftLeg))));
    }
    EXPECT_LT(idleSwing, 0.5f) << "standing still, the legs rest";
    animator->setFloat("vertical", 2.0f);
    float walkSwing = 0.0f;
    for (int i = 0; i < 60; ++i) {
        frames(1);
        walkSwing = std::max(walkSwing, std::abs(pitchOf(part(rig::kLeftLeg))));
    }
    EXPECT_GT(walkSwing, 20.0f) << "walking, the legs swing";
}

TEST_F(AnimationTest, ParametersOfTheWrongNameOrTypeAreLoggedOnce) {
    Animator* animator = rig::addAnimator(*robot);
    for (int i = 0; i < 3; ++i) {
        animator->setBool("isFlying", true);
        EXPECT_FALSE(animator->getBool("isFlying"));
    }
    // "shoot" exists but is a bool, so reading it as a float gives 0 and logs a line of its own.
    EXPECT_EQ(animator->getFloat("shoot"), 0.0f);
    int lines = 0;
    for (const auto& line : Log::lines()) {
        lines +=
            line.find("Animator on \"Robot\": no bool parameter \"isFlying\"") != std::string::npos;
    }
    // Three rounds of one set and one get ask for the missing name six times, yet leave a single
    // line.
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(logged("no float parameter \"shoot\""));
}

TEST_F(AnimationTest, TriggersAndFloatConditions) {
    auto c = std::make_shared<AnimatorController>();
    using P = AnimatorParameterType;
    using M = ConditionMode;
    c->parameters = {{"jump", P::Trigger, 0}, {"speed", P::Float, 0}};
    AnimatorLayer layer;
    layer.states = {{"Idle", nullptr, 1.0f, true, 1.0f, {}, {}},
                    {"Run", nullptr, 1.0f, true, 1.0f, {}, {}},
                    {"Jump", nullptr, 0.5f, false, 1.0f, {}, {}}};
    // Jump can be entered from any state, written "*", and its way back has no condition but an
    // exit time. Run starts above 0.5 and ends below 0.1, so speeds between the two keep whichever
    // state is current.
    layer.transitions = {{"*", "Jump", {{"jump", M::If, 0}}, 0.0f, false, 1.0f},
                         {"Jump", "Idle", {}, 0.0f, true, 1.0f},
                         {"Idle", "Run", {{"speed", M::Greater, 0.5f}}, 0.0f, false, 1.0f},
                         {"Run", "Idle", {{"speed", M::Less, 0.1f}}, 0.0f, false, 1.0f}};
    c->layers.push_back(layer);
    Animator* animator = robot->addComponent<Animator>(c);
    frames(1);
    const struct {
        float speed;
        const char* state;
    } steps[] = {{0.5f, "Idle"}, {0.6f, "Run"}, {0.3f, "Run"}, {0.05f, "Idle"}};
    // The steps run in order, each from the state the last one left: 0.5 is not greater than 0.5
    // and stays Idle, 0.6 starts Run, 0.3 lies in the gap and stays in Run, and 0.05 ends it.
    for (const auto& s : steps) {
        animator->setFloat("speed", s.speed);
        frames(1);
        EXPECT_EQ(animator->currentStateName(), s.state) << "speed " << s.speed;
    }
    animator->setTrigger("jump");
    frames(1);
    EXPECT_EQ(animator->currentStateName(), "Jump");
    EXPECT_FALSE(animator->getBool("jump")) << "the transition used the trigger up";
    // Were the trigger still set, the "*" transition could fire again after Jump ends, and the
    // state would not be Idle here.
    seconds(0.6f);
    EXPECT_EQ(animator->currentStateName(), "Idle") << "once, not again";
}

TEST_F(AnimationTest, DisabledAnimatorHoldsAndStartsOverWhenEnabled) {
    Animator* animator = rig::addAnimator(*robot);
    frames(1);
    animator->setBool("shoot", true);
    seconds(0.5f);
    ASSERT_EQ(animator->currentStateName(), "Shoot");
    animator->setEnabled(false);
    const float held = animator->normalizedTime();
    const Quat arm = part(rig::kRightArm).transform().localRotation();
    seconds(0.5f);
    // Exact equality is meant: half a second of frames must not touch the time or the pose at all.
    EXPECT_EQ(animator->normalizedTime(), held);
    EXPECT_EQ(part(rig::kRightArm).transform().localRotation(), arm);

    animator->setEnabled(true);
    // No frame runs between enabling and this check, so the state is already reset when the call
    // returns.
    EXPECT_EQ(animator->currentStateName(), "Movement") << "back to the default state";
    EXPECT_TRUE(animator->getBool("shoot")) << "parameters keep their values";

    animator->keepStateOnDisable = true;
    // "shoot" kept its value through the restart, so the animator goes back to Shoot without being
    // told again.
    seconds(0.3f);
    ASSERT_EQ(animator->currentStateName(), "Shoot");
    animator->setEnabled(false);
    animator->setEnabled(true);
    EXPECT_EQ(animator->currentStateName(), "Shoot");
}

TEST_F(AnimationTest, CrossFadeBlendsFromOneClipToTheOther) {
    Animation* animation = rig::addAnimation(*robot);
    frames(1);
    EXPECT_TRUE(animation->isPlaying("idle")) << "the default clip plays by itself";
    EXPECT_FLOAT_EQ(animation->length("shoot"), 1.2f);

    // Walk's legs start swung 25 degrees forwards; idle leaves them at rest.
    ASSERT_TRUE(animation->crossFade("walk", 0.5f));
    seconds(0.25f);
    EXPECT_TRUE(animation->isPlaying("idle"));
    EXPECT_TRUE(animation->isPlaying("walk"));
    // After 15 frames of a 30-frame fade each clip has half the weight. One frame moves a weight
    // by about 0.033, so the 0.02 tolerance also catches a fade that is a frame early or late.
    EXPECT_NEAR(animation->weight("walk"), 0.5f, 0.02f);
    EXPECT_NEAR(animation->weight("idle"), 0.5f, 0.02f);
    const float halfway = pitchOf(part(rig::kLeftLeg));
    // The expected pose is sampled from the walk clip at the player's own time. Since idle adds no
    // swing, the blended leg should show half of that angle.
    const float walkAlone =
        toEuler(sampleKeys(rig::clip("walk")->findTrack(rig::kLeftLeg)->rotation,
                           animation->time("walk")))
            .x;
    EXPECT_NEAR(halfway, deltaAngle(0.0f, walkAlone) * 0.5f, 1.0f);

    seconds(0.3f);
    EXPECT_FALSE(animation->isPlaying("idle"));
    EXPECT_EQ(animation->playingClip(), "walk");
    EXPECT_FLOAT_EQ(animation->weight("walk"), 1.0f);

    EXPECT_FALSE(animation->crossFade("fly"));
    EXPECT_TRUE(logged("Animation on \"Robot\": crossFade: no clip \"fly\""));
}

TEST_F(AnimationTest, ClipThatDoesNotLoopStopsOnItsLastPose) {
    Animation* animation = rig::addAnimation(*robot);
    frames(1);
    animation->play("death");
    seconds(0.5f);
    animation->play("death");
    // A rewind would leave the time at 0 here, as no frame has run since the second call.
    EXPECT_GT(animation->time("death"), 0.4f) << "playing again does not rewind";
    seconds(1.2f);
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_EQ(animation->playingClip(), "");
    const float lying = pitchOf(part(rig::kBody));
    EXPECT_NEAR(lying, -90.0f, 1.0f);
    seconds(1.0f);
    // The last pose stays on the parts after the clip has stopped, unchanged to the bit.
    EXPECT_EQ(pitchOf(part(rig::kBody)), lying);
    animation->play("death");
    frames(1);
    EXPECT_TRUE(animation->isPlaying("death")) << "a stopped clip starts over";
    // One frame into the new pass the body is still nearly upright, which shows that the clip
    // began at its start and not from the lying pose.
    EXPECT_GT(pitchOf(part(rig::kBody)), -5.0f);
}

TEST_F(AnimationTest, EventsSendTheirMessageOncePerPass) {
    auto* counter = robot->addComponent<EventCounter>();
    Animation* animation = robot->addComponent<Animation>();
    AnimationClip loop{"loop", 0.5f, true, {}, {}};
    loop.eulerKey("LeftLeg", 0.0f, {}).event(0.25f, "OnStep");
    animation->addClip(loop);
    animation->play("loop");
    // The event at 0.25 s in a 0.5 s loop is passed at 0.25, 0.75, 1.25 and 1.75 s.
    seconds(2.0f); // four loops
    EXPECT_EQ(counter->steps, 4);
    // Ten frames of 0.1 s cover another two loops, and the event falls inside a frame, not on its
    // edge, so a player that compared times for equality would miss it.
    frames(10, 0.1); // long frames pass the event once each loop all the same
    EXPECT_EQ(counter->steps, 6);
}

TEST_F(AnimationTest, AnEventThatSwapsTheControllerLeavesTheNewOneAlone) {
    // Walking passes an event whose receiver hands the animator another controller (the robot
    // changing form); the old layer's transition, due in the same step, must not reach it.
    auto walking = std::make_shared<AnimatorController>();
    // The event at 0.01 s falls within the first frame of about 0.0167 s, and the exit time of 0
    // below makes the transition to "idle" due at once, so that both meet in one step.
    AnimationClip walkClip{"walk", 1.0f, true, {}, {}};
    walkClip.eulerKey(rig::kLeftLeg, 0.0f, {}).event(0.01f, "OnChangeForm");
    auto state = [](std::string name, std::shared_ptr<const AnimationClip> clip = nullptr) {
        AnimatorState s;
        s.name = std::move(name);
        s.clip = std::move(clip);
        return s;
    };
    AnimatorLayer base;
    base.states = {state("walk", std::make_shared<AnimationClip>(walkClip)), state("idle")};
    AnimatorTransition tired;
    tired.from = "walk";
    tired.to = "idle";
    tired.hasExitTime = true;
    tired.exitTime = 0.0f;
    base.transitions = {tired};
    walking->layers = {base};
    // The new controller has as many layers as the old one in the first pass and more in the
    // second.
    for (const int layers : {1, 3}) {
        SCOPED_TRACE(layers);
        auto flying = std::make_shared<AnimatorController>();
        for (int i = 0; i < layers; ++i) {
            AnimatorLayer layer;
            // "fly" is the only state and has no transitions, so any other state or a running
            // transition seen later can only stem from the old controller.
            layer.states = {state("fly")};
            flying->layers.push_back(layer);
        }
        GameObject* robotForm = world.createObject("form");
        rig::buildParts(world, *robotForm);
        auto* animator = robotForm->addComponent<Animator>(walking);
        // Swaps the controller from inside the message handler, while the animator is still in the
        // middle of its step. It shares ownership of the next controller, which keeps that alive
        // until the swap.
        struct ChangeForm : Component {
            ChangeForm(Animator* a, std::shared_ptr<const AnimatorController> c)
                : animator(a), next(std::move(c)) {}
            void awake() override {
                receive("OnChangeForm",
                        [this](const MessageArg&) { animator->setController(next); });
            }
            Animator* animator;
            std::shared_ptr<const AnimatorController> next;
        };
        robotForm->addComponent<ChangeForm>(animator, flying);
        frames(3);
        EXPECT_EQ(animator->currentStateName(0), "fly");
        EXPECT_FALSE(animator->isInTransition(0));
        world.destroy(robotForm);
        frames(1);
    }
}

TEST_F(AnimationTest, PausedGameHoldsEveryPose) {
    Animation* animation = rig::addAnimation(*robot);
    // Turned off before the first frame, so the default clip does not start beside "walk".
    animation->playAutomatically = false;
    animation->play("walk");
    seconds(0.3f);
    const float time = animation->time("walk");
    const Quat leg = part(rig::kLeftLeg).transform().localRotation();
    // Frames go on being stepped with a scale of 0, so the system still runs but the time that it
    // should advance by is nothing.
    world.time().timeScale = 0.0f;
    seconds(1.0f);
    EXPECT_EQ(animation->time("walk"), time);
    EXPECT_EQ(part(rig::kLeftLeg).transform().localRotation(), leg);
}

TEST_F(AnimationTest, MissingPartIsLoggedOnceAndTheRestStillMoves) {
    Animation* animation = robot->addComponent<Animation>();
    AnimationClip clip{"wave", 1.0f, true, {}, {}};
    clip.eulerKey("Body/Tail", 0.0f, {}).eulerKey("Body/Tail", 1.0f, {0, 90, 0});
    clip.eulerKey(rig::kHead, 0.0f, {}).eulerKey(rig::kHead, 1.0f, {0, 90, 0});
    animation->addClip(clip);
    animation->play("wave");
    seconds(0.5f);
    // Halfway through the 1 s clip the head is halfway to 90 degrees, although the track before it
    // in the clip has no part to move.
    EXPECT_NEAR(toEuler(part(rig::kHead).transform().localRotation()).y, 45.0f, 2.0f);
    int lines = 0;
    for (const auto& line : Log::lines()) {
        lines += line.find("no part \"Body/Tail\" for clip \"wave\"") != std::string::npos;
    }
    // The clip ran for 30 frames, and the missing part must not be logged again in each.
    EXPECT_EQ(lines, 1);
}
