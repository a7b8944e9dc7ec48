/*
 * Builds the game's interface elements from small definitions. Each builder creates the engine's
 * element, places it, gives it the game's look and applies `shown` at the end. Group and dialog
 * are put together from panel and label, and a button with an icon goes on through buttonIcon.
 * Placed elements take their anchor as pivot too, which makes positions count from the matching
 * edge or corner. A press runs the button's Action, and a false result becomes a single logged
 * warning.
 */
#include "scenes/UiKit.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/MapPicture.h"
#include "platform/ui/UiBuilders.h"
#include "platform/ui/UiElement.h"

#include <algorithm>
#include <cmath>

namespace ui_kit {
namespace {

const eng::Vec4 kGlassRim{1.0f, 1.0f, 1.0f, 0.75f};

void panelLook(eng::Image& image) {
    image.shape.cornerRadius = kPanelRadius;
    image.shape.borderWidth = 1.5f;
    image.shape.borderColor = {1.0f, 1.0f, 1.0f, 0.1f};
    image.shape.shadowSize = 18.0f;
    image.shape.shadowOffset = {0.0f, 6.0f};
    image.shape.shadowColor = {0.0f, 0.0f, 0.0f, 0.5f};
}

void raisedLook(eng::Image& face, eng::Button& press, eng::Vec2 size) {
    // The radius stops at half the height, where the two corners of a side meet: a button 64 high
    // keeps 14, one 20 high gets 10.
    face.shape.cornerRadius = std::min(kButtonRadius, size.y * 0.5f);
    face.shape.borderWidth = 2.0f;
    face.shape.borderColor = {0.0f, 0.0f, 0.0f, 0.28f};
    face.shape.gloss = 0.12f;
    face.shape.shadowSize = 12.0f;
    face.shape.shadowOffset = {0.0f, 5.0f};
    face.shape.shadowColor = {0.0f, 0.0f, 0.0f, 0.45f};
    press.pressedTint = {0.78f, 0.78f, 0.78f, 1.0f};
}

// Dark glass: a pressed control lights up rather than darkens, which glass would hardly show.
void glassLook(eng::Image& face, eng::Button& press, eng::Vec2 size, eng::Vec4 tint) {
    // The comparison is exact, so orange glass needs a colour slightly different from
    // kButtonColor.
    face.color = tint == kButtonColor ? kControlColor : tint;
    // Sides less than a pixel apart make a circle: 96 by 96 gets a radius of 48, while 220 by 64
    // keeps kButtonRadius.
    const bool round = std::abs(size.x - size.y) < 1.0f;
    face.shape.cornerRadius = round ? size.x * 0.5f : std::min(kButtonRadius, size.y * 0.5f);
    face.shape.borderWidth = 2.0f;
    face.shape.borderColor = kGlassRim;
    press.pressedTint = {1.8f, 1.8f, 1.8f, 1.7f};
}

// The icon beside (or above, or instead of) a button's caption.
void buttonIcon(eng::World& world, eng::GameObject& face, const ButtonDef& def) {
    eng::Text* caption = nullptr;
    if (auto* c = face.findChild("Text")) {
        caption = c->getComponent<eng::Text>();
    }
    // A height of at least 0.8 of the width counts as squarish: 100 by 90 stacks the icon over the
    // caption, the default 220 by 64 puts it on the left.
    const bool stacked = def.size.y >= def.size.x * 0.8f;
    IconDef look{.name = "Icon", .icon = def.icon};
    if (def.text.empty()) {
        const float side = std::min(def.size.x, def.size.y) * 0.6f;
        look.size = {side, side};
    } else if (stacked) {
        // On a face 100 high the icon is 40 high with its middle at 62, so it spans 42 to 82; the
        // caption below spans 6 to 40, and the two do not touch.
        const float side = def.size.y * 0.4f;
        look.position = {0.0f, def.size.y * 0.12f};
        look.size = {side, side};
        if (caption) {
            // The anchors stretch the caption across the face, so a width of 0 in `size` means the
            // full width and only the height is spelled out.
            caption->anchorMin = {0.0f, 0.0f};
            caption->anchorMax = {1.0f, 0.0f};
            caption->pivot = {0.5f, 0.0f};
            caption->size = {0.0f, def.size.y * 0.34f};
            caption->position = {0.0f, def.size.y * 0.06f};
        }
    } else {
        const float side = def.size.y * 0.56f;
        const float pad = def.size.y * 0.22f;
        look.anchor = kLeft;
        look.position = {pad, 0.0f};
        look.size = {side, side};
        if (caption) {
            // At a height of 64 the icon and its gap take about 50 pixels. The caption gives up
            // that width and moves right by half of it, 25, which centres it in the space that is
            // left.
            caption->position = {(side + pad) * 0.5f, 0.0f};
            caption->size = {-(side + pad), 0.0f};
        }
    }
    icon(world, &face, look);
}

} // namespace

// The result is true whatever `step` does, so such a button never logs the warning. `step` must
// not be empty: calling an empty std::function throws, and the wrapper hides the emptiness from
// Action.
Action inWorld(std::function<void(eng::World&)> step) {
    return Action([step = std::move(step)](eng::World& world) {
        step(world);
        return true;
    });
}

eng::GameObject* canvas(eng::World& world, const std::string& name, int sortOrder) {
    return eng::ui::createCanvas(world, name, sortOrder);
}

eng::Text* label(eng::World& world, eng::GameObject* parent, const LabelDef& def) {
    eng::Text* label = eng::ui::createLabel(world, parent, def.name, def.text, def.fontSize);
    label->place(def.anchor, def.position, def.size);
    label->pivot = def.anchor; // positions count from the edge the element is anchored to
    label->align = def.align;
    label->color = def.color;
    label->shadowColor = kTextShadow;
    // Text often lies over something that can be pressed; if it took the pointer, it would keep
    // touches from what is beneath.
    label->receivesPointer = false;
    label->gameObject().setActive(def.shown);
    return label;
}

eng::Button* button(eng::World& world, eng::GameObject* parent, const ButtonDef& def) {
    eng::Button* press = eng::ui::createButton(world, parent, def.name, def.text, def.anchor,
                                               def.position, def.size);
    eng::GameObject& object = press->gameObject();
    auto* face = object.getComponent<eng::Image>();
    face->pivot = def.anchor;
    face->color = def.color;
    face->picture = def.picture;
    if (def.seeThrough) {
        glassLook(*face, *press, def.size, def.color);
    } else {
        raisedLook(*face, *press, def.size);
    }
    if (auto* caption = object.findChild("Text")) {
        auto* text = caption->getComponent<eng::Text>();
        text->fontSize = def.fontSize;
        text->shadowColor = kTextShadow;
    }
    if (!def.icon.empty()) {
        buttonIcon(world, object, def);
    }
    // Shared by the copies the button makes of its actions, so the warning comes once.
    auto warned = std::make_shared<bool>(false);
    // The handler keeps its own copies of the action and the name and only a weak handle to the
    // button, so it does not depend on `def` after this call.
    press->then(
        [action = def.action, self = eng::Ref<eng::Button>(press), name = def.name, warned] {
            eng::Button* pressed = self.get();
            // The order of the tests matters: the action must run at every press, so `*warned`
            // comes last. Tested first, it would stop the action from being tried again after one
            // failure.
            if (pressed && !action(pressed->world()) && !*warned) {
                *warned = true;
                eng::logWarning("Button " + name + " pressed, but the component it calls is gone");
            }
        });
    object.setActive(def.shown);
    return press;
}

eng::Image* panel(eng::World& world, eng::GameObject* parent, const PanelDef& def) {
    eng::Image* image = def.fill ? eng::ui::createPanel(world, parent, def.name, def.color)
                                 : eng::ui::createImage(world, parent, def.name, def.color);
    if (!def.fill) {
        image->place(def.anchor, def.position, def.size);
        image->pivot = def.anchor;
    }
    image->picture = def.picture;
    image->receivesPointer = def.takesPointer;
    // Rounded corners would leave gaps where a filling panel should cover its parent, and a border
    // and shadow would reveal a fully transparent one.
    if (!def.fill && def.color.a > 0.0f) {
        panelLook(*image);
    }
    image->gameObject().setActive(def.shown);
    return image;
}

eng::Image* icon(eng::World& world, eng::GameObject* parent, const IconDef& def) {
    eng::Image* image = eng::ui::createImage(world, parent, def.name, def.color);
    image->place(def.anchor, def.position, def.size);
    image->pivot = def.anchor;
    image->picture = def.icon;
    image->receivesPointer = false;
    image->gameObject().setActive(def.shown);
    return image;
}

eng::GameObject* group(eng::World& world, eng::GameObject* parent, const GroupDef& def) {
    // The clear colour and `fill` both keep panelLook away. Touches have to be let through
    // explicitly, because PanelDef takes the pointer by default.
    return &panel(world, parent,
                  {.name = def.name,
                   .color = kClear,
                   .fill = true,
                   .takesPointer = false,
                   .shown = def.shown})
                ->gameObject();
}

// Only the backdrop gets `def.shown`; the panel is its child and stays active itself, so switching
// the backdrop shows or hides both. The backdrop also takes the pointer, which keeps touches from
// the screen behind.
Dialog dialog(eng::World& world, eng::GameObject* parent, const DialogDef& def) {
    Dialog d;
    d.backdrop = &panel(world, parent,
                        {.name = def.name, .color = kDimColor, .fill = true, .shown = def.shown})
                      ->gameObject();
    d.panel = &panel(world, d.backdrop,
                     {.name = def.name + "Panel",
                      .anchor = def.anchor,
                      .position = def.position,
                      .size = def.size})
                   ->gameObject();
    if (!def.text.empty()) {
        // The title leaves 20 pixels free on each side: a panel 640 wide gives it 600. It starts
        // 24 below the top edge and ends at 80.
        label(world, d.panel,
              {.name = def.name + "Title",
               .text = def.text,
               .anchor = kTop,
               .position = {0.0f, -24.0f},
               .size = {def.size.x - 40.0f, 56.0f},
               .fontSize = def.fontSize});
    }
    return d;
}

Scroll scrollView(eng::World& world, eng::GameObject* parent, const ScrollDef& def) {
    Scroll s;
    s.view = eng::ui::createScrollView(world, parent, def.name, def.anchor, def.position, def.size);
    s.view->spacing = def.spacing;
    eng::GameObject& object = s.view->gameObject();
    auto* window = object.getComponent<eng::Image>(); // the view's rectangle
    window->pivot = def.anchor;
    window->color = def.color;
    // The engine's view has already made the row and the scroll bar; here they are only renamed
    // and handed out.
    s.content = s.view->content.get();
    s.content->setName(def.content);
    s.scrollbar = s.view->scrollbar.get();
    s.scrollbar->gameObject().setName(def.scrollbar);
    object.setActive(def.shown);
    return s;
}

// The closure owns its definition, so the caller's may be gone before the first copy is built.
eng::Template buttonTemplate(ButtonDef def) {
    return [def = std::move(def)](eng::World& world) -> eng::GameObject* {
        return &button(world, nullptr, def)->gameObject();
    };
}

// Three items 100 apart get -100, 0 and 100; four get -150, -50, 50 and 150. A single item stays
// in the middle at 0.
float spread(int index, int count, float spacing) {
    return (static_cast<float>(index) - static_cast<float>(count - 1) * 0.5f) * spacing;
}

eng::Joystick* joystick(eng::World& world, eng::GameObject* parent, const JoystickDef& def) {
    auto* stick = world.createObject(def.name, parent)->addComponent<eng::Joystick>();
    stick->place(def.anchor, def.position, def.size);
    stick->pivot = def.anchor; // positions count from the edge the element is anchored to
    stick->joystickName = def.name;
    // Dark glass under a light knob, like the other controls over the view.
    stick->baseColor = {kControlColor.r, kControlColor.g, kControlColor.b, 0.3f};
    stick->knobColor = {1.0f, 1.0f, 1.0f, 0.55f};
    stick->keys = def.keys;
    stick->gameObject().setActive(def.shown);
    return stick;
}

eng::MiniMap* miniMap(eng::World& world, eng::GameObject* parent, const MiniMapDef& def) {
    auto* map = world.createObject(def.name, parent)->addComponent<eng::MiniMap>();
    map->place(def.anchor, def.position, def.size);
    // With the default corner and offset, the map's own top right corner sits 16 pixels in from
    // the parent's, so a map 200 wide reaches 216 pixels in.
    map->pivot = def.anchor;
    map->camera = def.camera;
    map->picture = def.picture;
    map->gameObject().setActive(def.shown);
    return map;
}

} // namespace ui_kit
