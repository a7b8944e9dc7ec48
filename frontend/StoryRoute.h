#pragma once

#include <string>

// Where the missions' stories and the levels' briefings sit on the way from the level screen
// into the level: a mission's story plays before its first level, a level's briefing (where
// the briefing table has one) before that level, the story first where both apply.
namespace story_route {

bool hasBriefing(int level);

// The first scene after a level was chosen on the level screen: the story, the briefing or
// the level itself ("levels").
std::string firstStop(int level, int mission);
// The scene after the story of the mission whose first level is `level`.
std::string afterStory(int level);

} // namespace story_route
