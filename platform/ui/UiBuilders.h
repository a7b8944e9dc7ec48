#pragma once

#include "platform/Math.h"

#include <string>

namespace eng {

class Button;
class GameObject;
class Image;
class Joystick;
class MiniMap;
class ScrollView;
class Text;
class World;

// Shortcuts for scene builders. Each makes the object (under `parent`, or as a root) with its
// components set to common values and returns the main component; the caller changes what
// differs (`->place(anchor, offset, size)`, colours, actions). Anchors are fractions of the
// parent (0,0 bottom left), offsets and sizes reference pixels of the 1280 x 720 canvas.
namespace ui {

// The root of a user interface; everything of a HUD or a menu goes under it.
GameObject* createCanvas(World& world, std::string name, int sortOrder = 0);

// A rectangle of plain colour (set `picture` for a picture), centred with size 100 x 40.
Image* createImage(World& world, GameObject* parent, std::string name, Vec4 color);

// A panel covering its parent: a dialog's background. It takes the pointer, so nothing behind
// it reacts while it is shown; show and hide it with its object's setActive.
Image* createPanel(World& world, GameObject* parent, std::string name,
                   Vec4 color = {0.0f, 0.0f, 0.0f, 0.6f});

// A label filling its parent (`->place(...)` to give it its own rectangle).
Text* createLabel(World& world, GameObject* parent, std::string name, std::string text,
                  float fontSize = 28.0f);

// A button: an image with the Button, and a child label named "Text" covering it.
Button* createButton(World& world, GameObject* parent, std::string name, std::string label,
                     Vec2 anchor, Vec2 offset, Vec2 size = {220.0f, 64.0f});

// An on-screen joystick of that diameter; `joystickName` is the name its events carry.
Joystick* createJoystick(World& world, GameObject* parent, std::string name,
                         std::string joystickName, Vec2 anchor, Vec2 offset,
                         float diameter = 220.0f);

// A horizontal strip: the view (an image, the clipping window) with a child "Content" whose
// children line up in a row, and a child "Scrollbar" along its bottom edge.
ScrollView* createScrollView(World& world, GameObject* parent, std::string name, Vec2 anchor,
                             Vec2 offset, Vec2 size);

// A mini-map panel; set `camera` to show a camera's picture, else it is a plain panel.
MiniMap* createMiniMap(World& world, GameObject* parent, std::string name, Vec2 anchor, Vec2 offset,
                       Vec2 size = {240.0f, 240.0f});

} // namespace ui
} // namespace eng
