#pragma once

#include "platform/World.h"

// The level's links to the outside: the share button on the success dialog (through the
// share link on `carrier`), and the maker's social page and video channel on the pause dialog
// (the level controller's facebook_page and youtube_channel).
void addLevelShareButtons(eng::World& world, eng::GameObject& carrier, eng::GameObject& canvas);
