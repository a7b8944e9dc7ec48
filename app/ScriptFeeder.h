#pragma once

#include "app/InputScript.h"
#include "platform/EngineSystem.h"

#include <vector>

// Feeds an input script's actions into the frame, after the input of the frame was reset and
// before the user interface reads it (add it first: `world.addSystemFirst<ScriptFeeder>`).
// Headless runs set the frame number; window runs count frames as they come.
class ScriptFeeder final : public eng::EngineSystem {
public:
    explicit ScriptFeeder(const std::vector<ScriptAction>& actions) : actions_(actions) {}
    void beginFrame(eng::World& world) override;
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
    // A `dump` of the script could not be written (it said why in the log): the run goes on,
    // and ends with exit code 1.
    bool dumpFailed() const { return dumpFailed_; }

private:
    const std::vector<ScriptAction>& actions_;
    std::size_t next_ = 0;
    long frame_ = 0;
    bool dumpFailed_ = false;
};
