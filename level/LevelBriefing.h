#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/ui/Text.h"

#include <string>

// The English lines of the mission-statement dialog: one under the level's title and one under
// its mission statement (the controller writes both of those in Chinese), then how many enemy
// robots the level asks for and its time limit.
//   write()  called by the level controller once it has set the level up.
class LevelBriefing : public eng::Component {
public:
    eng::Ref<eng::Text> titleEnglish, statementEnglish, targetsText, timeLimitText;

    static constexpr const char* kStatementEnglish = "Destroy every robot in the city";

    void write(int level, int targets, float maxTime, bool clockRuns);

    static std::string targetsLine(int targets);
    // "Time limit 2:30", or "No time limit" in a level without a clock.
    static std::string timeLimitLine(float maxTime, bool clockRuns);
};
