#pragma once

#include "platform/Geometry.h"
#include "platform/Handle.h"
#include "platform/Input.h"
#include "platform/UiAutomation.h"
#include "platform/UiDrawSource.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/ScreenFade.h"
#include "platform/ui/UiLayout.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class Button;
class GameObject;
class Joystick;
class ScrollView;
class Scrollbar;

// The user interface service: lays out every shown Canvas for the window, delivers the frame's
// pointer events and keys to buttons, joysticks and scroll bars, carries out the input script's
// user interface actions, and hands the renderer its draw list. Add it once per world, after
// the systems that deliver input (the window), so it sees this frame's events in beginFrame:
//   world.addSystem<eng::UiSystem>();
// Events that arrive after its beginFrame are still delivered, in afterUpdate of the same frame.
//
// A pointer that goes down on no element of the user interface goes to the 3D scene: with a
// scene picker set (the physics ray cast) the object it finds through the picking camera gets
// the message "OnMouseDown"; without one only a scripted tap finds its object, the one named.
class UiSystem final : public UiAutomation, public UiDrawSource {
public:
    // Finds the object a ray through the picking camera hits first; null: nothing.
    using ScenePicker = std::function<GameObject*(World&, const Ray&)>;

    UiSystem();
    ~UiSystem() override;

    void setScenePicker(ScenePicker picker) { picker_ = std::move(picker); }

    // --- frame ---
    void beginFrame(World& world) override;
    void afterUpdate(World& world, float) override;
    void render(World& world) override;
    void sceneUnloading(World& world) override;

    // --- automation (input scripts) ---
    std::string click(World& world, std::string_view objectName) override;
    std::string tap(World& world, std::string_view objectName) override;
    std::string joystick(World& world, std::string_view name, float x, float y) override;
    std::string joystickEnd(World& world, std::string_view name) override;

    // --- drawing ---
    const UiDrawList& drawList(World& world, Vec2 windowPixels) override;

    // --- queries for the game and tests ---
    // The layout at the window size the world's services report, built now.
    const UiLayout& layout(World& world);
    // An element's rectangle in window pixels; nullopt when it is not laid out.
    std::optional<UiRect> screenRect(World& world, const UiElement& element);
    // Whether a window point lies on an element that takes the pointer.
    bool pointerOverUi(World& world, Vec2 point);
    FontLibrary& fonts() { return *fonts_; }

private:
    // What a pointer holds. A press inside a scroll view's row that moves further than a few
    // pixels turns into a drag of the row (Hold::Row) and presses nothing.
    enum class Hold { None, Button, Joystick, Scrollbar, Row };
    struct Capture {
        Hold kind = Hold::None;
        Ref<Button> button;
        Ref<Joystick> joystick;
        Ref<Scrollbar> scrollbar;
        Ref<ScrollView> row;
        Vec2 start{0.0f}, last{0.0f};
        bool dragging = false;
    };
    // Who holds a joystick: a touch, its keys or a script; moved events repeat every frame
    // while it is held.
    enum class Driver { Touch, Keys, Script };
    struct Drive {
        Ref<Joystick> joystick;
        Driver driver;
        Vec2 axes{0.0f};
        std::uint64_t movedFrame = 0;
    };
    struct PendingTap {
        Vec2 point;
        ObjectRef object;
        std::uint64_t frame;
    };

    void deliverPointerEvents(World& world);
    void pointerDown(World& world, const PointerEvent& e);
    void pointerMove(const PointerEvent& e);
    void dragRow(Capture& capture, Vec2 point);
    void pointerUp(World& world, const PointerEvent& e);
    void release(const Capture& capture);
    void pickScene(World& world, Vec2 point);
    void driveJoysticks(World& world);
    Drive* driveOf(const Joystick& j);
    void endDrive(const Joystick& j);
    Vec2 joystickAxes(const Joystick& j, Vec2 point) const;
    Joystick* findJoystick(World& world, std::string_view name) const;

    std::unique_ptr<FontLibrary> fonts_;
    UiLayout layout_;
    UiLayout drawLayout_;
    UiDrawList drawList_;
    ScreenFade fade_;
    ScenePicker picker_;
    std::map<int, Capture> captures_; // by pointer id
    std::vector<Drive> drives_;
    std::vector<PendingTap> pendingTaps_;
    std::size_t deliveredEvents_ = 0;
    std::uint64_t frame_ = 0; // rises at the end of each frame (render)
};

} // namespace eng
