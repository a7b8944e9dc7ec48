#include "frontend/StoryRoute.h"

#include "frontend/MissionSelection.h"
#include "frontend/TextTyping.h"

namespace story_route {

std::string storyScene(int mission) {
    return "story" + std::to_string(mission);
}

std::string briefingScene(int level) {
    return "brief" + std::to_string(level);
}

bool hasBriefing(int level) {
    return TextTyping::briefing(level).has_value();
}

std::string firstStop(int level, int mission) {
    // The mission is checked first: it may come from a button's text, any 32-bit number.
    if (mission >= 1 && mission <= MissionSelection::kMissions &&
        level == (mission - 1) * kLevelsPerMission + 1) {
        return storyScene(mission);
    }
    return afterStory(level);
}

std::string afterStory(int level) {
    return hasBriefing(level) ? briefingScene(level) : "levels";
}

} // namespace story_route
