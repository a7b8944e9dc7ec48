#include "app/HeadlessRun.h"

#include "app/StateDump.h"
#include "platform/Log.h"
#include "platform/UiAutomation.h"
#include "platform/World.h"

namespace {

// Without --frames, a run that the script does not end stops after this many frames.
constexpr long kDefaultFrames = 600;

// Plays the script's actions up to this frame; stops at a quit (false).
bool playActions(eng::World& world, const std::vector<ScriptAction>& actions, std::size_t& next,
                 long frame) {
    using Kind = ScriptAction::Kind;
    for (; next < actions.size() && actions[next].frame <= frame; ++next) {
        const ScriptAction& a = actions[next];
        auto* ui = world.system<eng::UiAutomation>();
        std::string refused;
        switch (a.kind) {
        case Kind::Key:
            world.input().keyEvent(a.key, a.down);
            break;
        case Kind::Pointer:
            world.input().pointerEvent({0, {a.x, a.y}, a.phase});
            break;
        case Kind::Click:
        case Kind::Tap:
        case Kind::Joystick:
        case Kind::JoystickEnd:
            if (!ui) {
                refused = "needs the user interface, which this build does not have";
            } else if (a.kind == Kind::Click) {
                refused = ui->click(world, a.name);
            } else if (a.kind == Kind::Tap) {
                refused = ui->tap(world, a.name);
            } else if (a.kind == Kind::Joystick) {
                refused = ui->joystick(world, a.name, a.x, a.y);
            } else {
                refused = ui->joystickEnd(world, a.name);
            }
            break;
        case Kind::Dump:
            writeStateDump(world, frame, a.name);
            break;
        case Kind::Quit:
            ++next;
            return false;
        }
        if (!refused.empty()) {
            eng::logWarning("script line " + std::to_string(a.line) + " refused: " + refused);
        }
    }
    return true;
}

// Feeds the script's actions into the frame, after the input of the frame was reset.
class ScriptFeeder final : public eng::EngineSystem {
public:
    explicit ScriptFeeder(const std::vector<ScriptAction>& actions) : actions_(actions) {}
    void beginFrame(eng::World& world) override { playActions(world, actions_, next_, frame_); }
    void setFrame(long frame) { frame_ = frame; }
    // Actions of this frame that run before it, so a quit ends the run before the frame.
    bool quitsAt(long frame) const {
        for (std::size_t i = next_; i < actions_.size() && actions_[i].frame <= frame; ++i) {
            if (actions_[i].kind == ScriptAction::Kind::Quit) {
                return true;
            }
        }
        return false;
    }

private:
    const std::vector<ScriptAction>& actions_;
    std::size_t next_ = 0;
    long frame_ = 0;
};

} // namespace

int runHeadless(eng::World& world, const Options& options, const ParsedScript& script) {
    // First, so the user interface sees the script's pointer events in the same beginFrame.
    auto* feeder = world.addSystemFirst<ScriptFeeder>(script.actions);
    const long frames = options.frames.value_or(kDefaultFrames);
    long frame = 0;
    for (; frame < frames; ++frame) {
        feeder->setFrame(frame);
        if (feeder->quitsAt(frame)) {
            // Play the actions before the quit (a dump at the same frame), then stop.
            world.input().beginFrame();
            feeder->beginFrame(world);
            break;
        }
        world.runFrame(options.dt);
    }
    if (options.dumpState && !writeStateDump(world, frame, *options.dumpState)) {
        return 1;
    }
    return 0;
}
