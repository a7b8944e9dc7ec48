#pragma once

#include "platform/Handle.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/MiniMap.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

// The scene kit: the game's look on top of the engine's user interface. Every screen is made
// of these few shapes, each built from a definition whose defaults are the common case, so a
// builder names only what differs and reads like the screen:
//
//     const ui_kit::Dialog pause = ui_kit::dialog(world, canvas, {
//         .name = "pauseDialogue", .text = "Paused", .size = {760.0f, 400.0f}, .shown = false});
//     ui_kit::button(world, pause.panel, {
//         .name = "Resume", .text = "Resume", .position = {-130.0f, 30.0f},
//         .action = ui_kit::call(setup, &GameSetup::Resume)});
//
// Designated initialisers follow the order of declaration, and every definition declares its
// fields in one order: name, text, anchor, position, size, fontSize, align, color, picture,
// icon, seeThrough, fill, takesPointer, shown, action. Anchors are fractions of the parent (0,0
// bottom left; the k* constants below); a position counts in pixels of the 1280 x 720 canvas from
// the anchor to the same point of the element, so {16, -16} at kTopLeft is 16 pixels in from that
// corner.
//
// A control never holds a pointer or a reference to what it drives: `call` binds it to an
// operation of a component through a weak handle. Once that component is removed a press does
// nothing and logs one warning.
namespace ui_kit {

// The look. Panels are rounded, dark and lifted by a soft shadow; buttons are rounded, raised
// (a light top half, a darker rim, a shadow that draws in while held) and ringed while they
// have the focus; controls over the view (`seeThrough`) are dark glass with a light rim, so
// they read over a bright sky and a dark street and leave the view visible. Every text carries
// a dark shadow for the same reason.
inline const eng::Vec4 kPanelColor{0.08f, 0.10f, 0.16f, 0.92f};
inline const eng::Vec4 kButtonColor{0.96f, 0.6f, 0.14f, 1.0f};
inline const eng::Vec4 kControlColor{0.04f, 0.06f, 0.1f, 0.4f};
inline const eng::Vec4 kDimColor{0.0f, 0.0f, 0.0f, 0.55f};
inline const eng::Vec4 kTextColor{1.0f, 1.0f, 1.0f, 1.0f};
inline const eng::Vec4 kTextShadow{0.0f, 0.0f, 0.0f, 0.6f};
inline const eng::Vec4 kClear{0.0f};
inline constexpr float kPanelRadius = 16.0f;
inline constexpr float kButtonRadius = 14.0f;

inline constexpr eng::Vec2 kCentre{0.5f, 0.5f};
inline constexpr eng::Vec2 kTop{0.5f, 1.0f};
inline constexpr eng::Vec2 kBottom{0.5f, 0.0f};
inline constexpr eng::Vec2 kLeft{0.0f, 0.5f};
inline constexpr eng::Vec2 kRight{1.0f, 0.5f};
inline constexpr eng::Vec2 kTopLeft{0.0f, 1.0f};
inline constexpr eng::Vec2 kTopRight{1.0f, 1.0f};
inline constexpr eng::Vec2 kBottomLeft{0.0f, 0.0f};
inline constexpr eng::Vec2 kBottomRight{1.0f, 0.0f};

// What a control does when pressed. Empty, it does nothing.
class Action {
public:
    using Run = std::function<bool(eng::World&)>; // false when what it calls is gone
    Action() = default;
    explicit Action(Run run) : run_(std::move(run)) {}
    bool operator()(eng::World& world) const { return !run_ || run_(world); }

private:
    Run run_;
};

// Calls `operation` of `target` with `args` (copied now) at each press, while `target`
// exists: `call(setup, &GameSetup::ChangeScene, 2)`.
template <class T, class... Params, class... Args>
Action call(eng::Ref<T> target, void (T::*operation)(Params...), Args... args) {
    static_assert(std::is_base_of_v<eng::Component, T>, "a control calls a component");
    return Action([target, operation, ... args = std::move(args)](eng::World&) {
        T* component = target.get();
        if (!component) {
            return false;
        }
        (component->*operation)(args...);
        return true;
    });
}
template <class T, class... Params, class... Args>
Action call(T* target, void (T::*operation)(Params...), Args... args) {
    return call(eng::Ref<T>(target), operation, std::move(args)...);
}

// Runs `step` on the control's world at each press: for what belongs to no component of the
// scene (loading another scene, setting shared state).
Action inWorld(std::function<void(eng::World&)> step);

struct LabelDef {
    std::string name{};
    std::string text{};
    eng::Vec2 anchor = kCentre;
    eng::Vec2 position{0.0f};
    eng::Vec2 size{400.0f, 48.0f};
    float fontSize = 28.0f;
    eng::TextAlign align = eng::TextAlign::Center;
    eng::Vec4 color = kTextColor;
    bool shown = true;
};

// A button named after the operation it calls (`btn_Play`, `ChangeScene_2`), with a caption.
struct ButtonDef {
    std::string name{};
    std::string text{};
    eng::Vec2 anchor = kCentre;
    eng::Vec2 position{0.0f};
    eng::Vec2 size{220.0f, 64.0f};
    float fontSize = 28.0f;
    eng::Vec4 color = kButtonColor;
    std::string picture{}; // a resource name drawn instead of the plain colour
    // An icon ("icon/fire") left of the caption, above it on a squarish button, or alone in
    // the middle without one; the child `Icon`.
    std::string icon{};
    // A control over the view: dark glass with a light rim (its colour then tints the glass;
    // the default `kButtonColor` stands for plain glass).
    bool seeThrough = false;
    bool shown = true;
    Action action{};
};

// An icon ("icon/cash") placed like a label, tinted by `color`; it takes no pointer.
struct IconDef {
    std::string name{};
    eng::Vec2 anchor = kCentre;
    eng::Vec2 position{0.0f};
    eng::Vec2 size{40.0f, 40.0f};
    eng::Vec4 color = kTextColor;
    std::string icon{};
    bool shown = true;
};

// A coloured rectangle (or a picture), rounded and shadowed as a panel; with `fill` it covers
// the whole parent as a plain rectangle and ignores anchor, position and size. `takesPointer`
// keeps touches from what lies behind it.
struct PanelDef {
    std::string name{};
    eng::Vec2 anchor = kCentre;
    eng::Vec2 position{0.0f};
    eng::Vec2 size{200.0f, 56.0f};
    eng::Vec4 color = kPanelColor;
    std::string picture{};
    bool fill = false;
    bool takesPointer = true;
    bool shown = true;
};

// An invisible rectangle over the whole parent, shown and hidden as one (a HUD, a control
// set); touches go through it to what lies behind.
struct GroupDef {
    std::string name{};
    bool shown = true;
};

// A dimmed backdrop over the whole parent (named `name`: the object shown and hidden) holding
// a panel `<name>Panel` with the title `text` near its top, where the dialog's parts go.
struct DialogDef {
    std::string name{};
    std::string text{};
    eng::Vec2 anchor = kCentre;
    eng::Vec2 position{0.0f};
    eng::Vec2 size{640.0f, 400.0f};
    float fontSize = 40.0f;
    bool shown = true;
};
struct Dialog {
    eng::GameObject* backdrop = nullptr;
    eng::GameObject* panel = nullptr;
};

// A row that scrolls sideways: the view `name` (the window the row shows through) holding the
// row `content` (children laid out `spacing` apart) and its scroll bar `scrollbar` along the
// bottom edge.
struct ScrollDef {
    std::string name{};
    eng::Vec2 anchor = kCentre;
    eng::Vec2 position{0.0f};
    eng::Vec2 size{800.0f, 160.0f};
    eng::Vec4 color = kPanelColor;
    float spacing = 16.0f;
    std::string content = "content";
    std::string scrollbar = "horizontalScrollbar";
    bool shown = true;
};
struct Scroll {
    eng::ScrollView* view = nullptr;
    eng::GameObject* content = nullptr;
    eng::Scrollbar* scrollbar = nullptr;
};

// An on-screen joystick, a circle of `size` placed from its anchored edge; its events carry
// `name`. `keys` lets the arrow keys (and the pad's left stick) push it too.
struct JoystickDef {
    std::string name{};
    eng::Vec2 anchor = kBottomLeft;
    eng::Vec2 position{40.0f, 40.0f};
    eng::Vec2 size{220.0f, 220.0f};
    eng::JoystickKeys keys = eng::JoystickKeys::None;
    bool shown = true;
};

// A mini-map placed from its anchored edge; with `camera` it shows what that camera looks down
// on (the part of `picture` under its view, else what the camera draws), else a plain panel.
struct MiniMapDef {
    std::string name = "miniMap";
    eng::Vec2 anchor = kTopRight;
    eng::Vec2 position{-16.0f, -16.0f};
    eng::Vec2 size{200.0f, 200.0f};
    eng::Camera* camera = nullptr;
    eng::MapPicture* picture = nullptr;
    bool shown = true;
};

// The root of a screen's user interface; canvases with a higher `sortOrder` draw on top.
eng::GameObject* canvas(eng::World& world, const std::string& name, int sortOrder = 0);

eng::Text* label(eng::World& world, eng::GameObject* parent, const LabelDef& def);
eng::Button* button(eng::World& world, eng::GameObject* parent, const ButtonDef& def);
eng::Image* icon(eng::World& world, eng::GameObject* parent, const IconDef& def);
eng::Image* panel(eng::World& world, eng::GameObject* parent, const PanelDef& def);
eng::GameObject* group(eng::World& world, eng::GameObject* parent, const GroupDef& def);
Dialog dialog(eng::World& world, eng::GameObject* parent, const DialogDef& def);
Scroll scrollView(eng::World& world, eng::GameObject* parent, const ScrollDef& def);
eng::Joystick* joystick(eng::World& world, eng::GameObject* parent, const JoystickDef& def);
eng::MiniMap* miniMap(eng::World& world, eng::GameObject* parent, const MiniMapDef& def);

// A template (the game's prefab) of a button: each copy is built from `def` as a root, for
// code that makes buttons at run time under a node of its choice.
eng::Template buttonTemplate(ButtonDef def);

// The offset from the middle of item `index` of `count` spread evenly `spacing` apart: a row
// of buttons (x) or a column (-y, from the top).
float spread(int index, int count, float spacing);

} // namespace ui_kit
