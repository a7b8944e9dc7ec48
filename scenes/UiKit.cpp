#include "scenes/UiKit.h"

#include "platform/ui/UiBuilders.h"

namespace ui_kit {

eng::GameObject* canvas(eng::World& world, const std::string& name) {
    return eng::ui::createCanvas(world, name);
}

eng::Image* panel(eng::World& world, eng::GameObject* parent, const std::string& name,
                  eng::Vec2 anchor, eng::Vec2 offset, eng::Vec2 size, eng::Vec4 color) {
    eng::Image* image = eng::ui::createImage(world, parent, name, color);
    image->place(anchor, offset, size);
    image->pivot = anchor; // offsets count from the edge the element is anchored to
    return image;
}

eng::Image* fullPanel(eng::World& world, eng::GameObject* parent, const std::string& name,
                      eng::Vec4 color) {
    return eng::ui::createPanel(world, parent, name, color);
}

eng::Text* label(eng::World& world, eng::GameObject* parent, const std::string& name,
                 const std::string& text, eng::Vec2 anchor, eng::Vec2 offset, eng::Vec2 size,
                 float fontSize, eng::TextAlign align) {
    eng::Text* label = eng::ui::createLabel(world, parent, name, text, fontSize);
    label->place(anchor, offset, size);
    label->pivot = anchor;
    label->align = align;
    label->receivesPointer = false;
    return label;
}

eng::Button* button(eng::World& world, eng::GameObject* parent, const std::string& name,
                    const std::string& caption, eng::Vec2 anchor, eng::Vec2 offset,
                    std::function<void()> action, eng::Vec2 size) {
    eng::Button* press = eng::ui::createButton(world, parent, name, caption, anchor, offset, size);
    auto* face = press->gameObject().getComponent<eng::Image>();
    face->pivot = anchor;
    face->color = kButtonColor;
    press->then(std::move(action));
    return press;
}

eng::GameObject* dialog(eng::World& world, eng::GameObject* parent, const std::string& name,
                        const std::string& title, eng::Vec2 size) {
    eng::GameObject* backdrop = &fullPanel(world, parent, name, kDimColor)->gameObject();
    eng::GameObject* box =
        &panel(world, backdrop, name + "Panel", {0.5f, 0.5f}, {0.0f, 0.0f}, size)->gameObject();
    if (!title.empty()) {
        label(world, box, name + "Title", title, {0.5f, 1.0f}, {0.0f, -24.0f},
              {size.x - 40.0f, 56.0f}, 40.0f);
    }
    return box;
}

} // namespace ui_kit
