#pragma once

#include <initializer_list>
#include <string>

// An input script built one step at a time, each step a line "at FRAME ACTION":
//   ScriptLines{{2, "click btn_Play"}, {21, "dump " + walked.string()}}
// `add` appends the steps a loop makes; `text()` is what the game reads.
class ScriptLines {
public:
    struct Step {
        long frame;
        std::string action; // "click btn_Play", "key down Up", "quit"
    };
    ScriptLines() = default;
    ScriptLines(std::initializer_list<Step> steps) {
        for (const Step& step : steps) {
            add(step.frame, step.action);
        }
    }
    ScriptLines& add(long frame, const std::string& action) {
        text_ += "at " + std::to_string(frame) + " " + action + "\n";
        return *this;
    }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};
