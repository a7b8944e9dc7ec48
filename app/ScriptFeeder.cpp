/*
 * Plays a script's timed actions into a running world: key and pointer events go to the world's
 * input, clicks, taps and joystick moves to the user interface automation, and dumps to
 * writeStateDump. The place in the list is kept between frames, so an action is played once, and
 * the list must be in ascending frame order because the walk stops at the first later action.
 */
#include "app/ScriptFeeder.h"

#include "app/StateDump.h"
#include "platform/Log.h"
#include "platform/UiAutomation.h"
#include "platform/World.h"

namespace {

// Plays the script's actions up to this frame; stops at a quit (false).
bool playActions(eng::World& world, const std::vector<ScriptAction>& actions, std::size_t& next,
                 long frame, bool& dumpFailed) {
    using Kind = ScriptAction::Kind;
    // Overdue actions are caught up: with actions at frames 3, 3 and 7, a first call for frame 5
    // plays two and leaves `next` at 2.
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
            if (!writeStateDump(world, frame, a.name)) {
                dumpFailed = true;
            }
            break;
        case Kind::Quit:
            // The return skips the loop's own step, so the quit is passed here; otherwise the next
            // call would meet it again.
            ++next;
            return false;
        }
        if (!refused.empty()) {
            eng::logWarning("script line " + std::to_string(a.line) + " refused: " + refused);
        }
    }
    return true;
}

} // namespace

void ScriptFeeder::beginFrame(eng::World& world) {
    // The result can be dropped because the window run asks quitsAt before this call, while next_
    // still stands before the quit.
    playActions(world, actions_, next_, frame_, dumpFailed_);
}
