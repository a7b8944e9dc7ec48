#pragma once

#include "platform/World.h"

class GameSetup;

// The level's links to the outside: the share button on the success dialog's panel (through
// the share link it adds to `carrier`), and the maker's social page and video channel on the
// pause dialog's panel (the level controller's facebook_page and youtube_channel).
void addLevelShareButtons(eng::World& world, eng::GameObject& carrier, GameSetup& setup,
                          eng::GameObject& successPanel, eng::GameObject& pausePanel);
