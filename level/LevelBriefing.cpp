/*
 * Fills the briefing labels for one level: write() builds the lines, two of them with the static
 * helpers, and hands them to set(), which skips a label whose handle resolves to nothing.
 */
#include "level/LevelBriefing.h"

#include "level/LevelSummary.h"

#include <cmath>

namespace {

void set(const eng::Ref<eng::Text>& label, const std::string& text) {
    if (eng::Text* t = label.get()) {
        t->text = text;
    }
}

} // namespace

void LevelBriefing::write(int level, int targets, float maxTime, bool clockRuns) {
    set(titleEnglish, "Level " + std::to_string(level));
    set(statementEnglish, kStatementEnglish);
    set(targetsText, targetsLine(targets));
    set(timeLimitText, timeLimitLine(maxTime, clockRuns));
}

std::string LevelBriefing::targetsLine(int targets) {
    return "Targets " + std::to_string(targets) + (targets == 1 ? " enemy robot" : " enemy robots");
}

std::string LevelBriefing::timeLimitLine(float maxTime, bool clockRuns) {
    if (!clockRuns) {
        return "No time limit";
    }
    // Rounded to the nearest second first: 149.6 becomes 150, shown as 2:30.
    return "Time limit " + LevelSummary::clockText(static_cast<int>(std::lround(maxTime)));
}
