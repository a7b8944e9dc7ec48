#include "frontend/StoryRoute.h"

#include "core/Campaign.h"
#include "frontend/TextTyping.h"

namespace story_route {

bool hasBriefing(int level) {
    return TextTyping::briefing(level).has_value();
}

std::string firstStop(int level, int mission) {
    // The mission is checked first: it may come from a button's text, any 32-bit number.
    if (campaign::isMission(mission) && level == campaign::levelOf(mission, 1)) {
        return campaign::scene::story(mission);
    }
    return afterStory(level);
}

std::string afterStory(int level) {
    return hasBriefing(level) ? campaign::scene::briefing(level)
                              : std::string(campaign::scene::kLevel);
}

} // namespace story_route
