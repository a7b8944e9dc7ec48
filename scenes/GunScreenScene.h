#pragma once

#include "platform/World.h"

// The gun screen "GunSelection": five guns in a row, picked with the pointer through
// `UIcamera`, the buy objects of guns 4 and 5, the back object, the cash and the loading
// screen that leads on to the mission screen. docs/scenes.md lists its named objects.
void buildGunScreen(eng::World& world);
