/*
 * Builds common interface pieces as game objects with their components already attached and sized.
 * createCanvas() makes an object without a parent, which can be handed to the other builders as
 * theirs. The larger pieces are made from the smaller: a button is an image with a label beneath
 * it, and a scroll view starts from an image. Except for the canvas, each builder returns the
 * component, from which gameObject() leads back to the object.
 */
#include "platform/ui/UiBuilders.h"

#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/MiniMap.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"

namespace eng::ui {

GameObject* createCanvas(World& world, std::string name, int sortOrder) {
    GameObject* o = world.createObject(std::move(name));
    o->addComponent<Canvas>()->sortOrder = sortOrder;
    return o;
}

Image* createImage(World& world, GameObject* parent, std::string name, Vec4 color) {
    auto* image = world.createObject(std::move(name), parent)->addComponent<Image>();
    image->color = color;
    return image;
}

Image* createPanel(World& world, GameObject* parent, std::string name, Vec4 color) {
    Image* panel = createImage(world, parent, std::move(name), color);
    panel->stretch();
    return panel;
}

Text* createLabel(World& world, GameObject* parent, std::string name, std::string text,
                  float fontSize) {
    auto* label = world.createObject(std::move(name), parent)->addComponent<Text>();
    label->stretch();
    label->text = std::move(text);
    label->fontSize = fontSize;
    return label;
}

Button* createButton(World& world, GameObject* parent, std::string name, std::string label,
                     Vec2 anchor, Vec2 offset, Vec2 size) {
    Image* face = createImage(world, parent, std::move(name), {0.18f, 0.42f, 0.78f, 0.95f});
    face->place(anchor, offset, size);
    // The button shares its object with the face image, so both use the rectangle placed above.
    auto* button = face->gameObject().addComponent<Button>();
    // The label fills the face as a child of it and lets the pointer through, so presses on the
    // caption reach the button.
    createLabel(world, &face->gameObject(), "Text", std::move(label), 28.0f);
    return button;
}

Joystick* createJoystick(World& world, GameObject* parent, std::string name,
                         std::string joystickName, Vec2 anchor, Vec2 offset, float diameter) {
    auto* stick = world.createObject(std::move(name), parent)->addComponent<Joystick>();
    // One diameter for both sides keeps the base square, so neither axis has more room than the
    // other.
    stick->place(anchor, offset, {diameter, diameter});
    stick->joystickName = std::move(joystickName);
    return stick;
}

ScrollView* createScrollView(World& world, GameObject* parent, std::string name, Vec2 anchor,
                             Vec2 offset, Vec2 size) {
    Image* back = createImage(world, parent, std::move(name), {0.0f, 0.0f, 0.0f, 0.35f});
    back->place(anchor, offset, size);
    GameObject& viewObject = back->gameObject();
    auto* view = viewObject.addComponent<ScrollView>();
    // Only an empty holder: what should scroll is added as children of `content`, not of the view
    // itself.
    view->content = world.createObject("Content", &viewObject);
    auto* bar = world.createObject("Scrollbar", &viewObject)->addComponent<Scrollbar>();
    // The anchors differ only in x, from 0 to 1, and the width in `size` is zero, so the bar spans
    // the view while 12 sets its height.
    bar->anchorMin = {0.0f, 0.0f};
    bar->anchorMax = {1.0f, 0.0f};
    bar->pivot = {0.5f, 0.0f};
    bar->size = {0.0f, 12.0f};
    bar->position = {0.0f, 0.0f};
    // The view finds its bar through this reference, not by searching its children.
    view->scrollbar = bar;
    return view;
}

MiniMap* createMiniMap(World& world, GameObject* parent, std::string name, Vec2 anchor, Vec2 offset,
                       Vec2 size) {
    // Camera, picture and centre are left unset, so until the caller sets them the map is a plain
    // panel around `worldCentre`.
    auto* map = world.createObject(std::move(name), parent)->addComponent<MiniMap>();
    map->place(anchor, offset, size);
    return map;
}

} // namespace eng::ui
