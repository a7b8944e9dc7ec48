// The level's HUD in the real level scene, run headless: every number has its caption and its
// icon's slot, every control shows its desktop key (none on a phone) and lights while that key
// is held, and each failure dialog says why.
#include "tests/app/HeadlessRunFixture.h"

namespace {

using Hud = HeadlessRun;

// Runs the levels scene for a few frames and compares texts, icons and lit states in the dumped
// JSON with what the HUD is expected to show. The tests reach objects by their full path through
// at, which returns the first match as a pointer into the dump, or null when there is none, so the
// dump must outlive the pointer. textAt builds on it to compare texts.
const nlohmann::json* at(const nlohmann::json& dump, const std::string& path) {
    for (const auto& o : dump["objects"]) {
        if (o.at("path") == path) {
            return &o;
        }
    }
    return nullptr;
}

// A missing object yields a text that names its path, so the comparison fails with a readable
// message instead of following a null pointer. An object that is found must have a text entry.
std::string textAt(const nlohmann::json& dump, const std::string& path) {
    const nlohmann::json* o = at(dump, path);
    return o ? (*o)["text"].get<std::string>() : "(no " + path + ")";
}

TEST_F(Hud, EveryNumberHasACaptionAndAnIconSlot) {
    const fs::path dump = dir / "d.json";
    const fs::path script = write("play.txt", "at 2 click btn_Play\nat 4 dump " + dump.string());
    const RunResult r =
        run("--scene levels --set LevelSelect=3 --frames 6 --script " + script.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const nlohmann::json d = read(dump);
    const std::string hud = "Canvas/GamePlayObjects1/";
    // Values at frame 4 of level 3, two frames after play is clicked: no cash yet, the full 150 on
    // the clock and three targets.
    const struct {
        const char* panel;
        const char* icon;
        const char* caption;
        const char* number;
        const char* shows;
    } numbers[] = {
        {"cashPanel", "cashIcon", "Cash", "cashText", "0"},
        {"timeBar", "clockIcon", "Time", "timeText", "150/150"},
        {"targetPanel", "targetIcon", "Targets left", "targetText", "3"},
    };
    for (const auto& n : numbers) {
        SCOPED_TRACE(n.panel);
        const std::string panel = hud + n.panel + "/";
        EXPECT_NE(at(d, panel + n.icon), nullptr);
        bool captioned = false;
        // The table does not name the caption's object, so a caption counts wherever it sits below
        // the panel. The slash that ends the prefix keeps out panels whose names merely begin
        // alike, and value supplies an empty text for objects that have none.
        for (const auto& o : d["objects"]) {
            captioned |= o.at("path").get<std::string>().starts_with(panel) &&
                         o.value("text", "") == n.caption;
        }
        EXPECT_TRUE(captioned);
        EXPECT_EQ(textAt(d, panel + n.number), n.shows);
    }
    EXPECT_EQ(textAt(d, "Canvas/robotControls/healthPanel/healthCaption"), "Health");
    EXPECT_NE(at(d, "Canvas/robotControls/healthPanel/healthIcon"), nullptr);
}

TEST_F(Hud, ControlsShowTheirKeysOnDesktopAndLightWhileTheKeyIsHeld) {
    const fs::path held = dir / "held.json", released = dir / "released.json",
                   phone = dir / "phone.json";
    // Each dump comes two frames after its key event, and frame 9 is the last of the 10, counted
    // from 0.
    const fs::path script = write("keys.txt", "at 2 click btn_Play\n"
                                              "at 4 key down S\n"
                                              "at 6 dump " +
                                                  held.string() +
                                                  "\n"
                                                  "at 7 key up S\n"
                                                  "at 9 dump " +
                                                  released.string() + "\n");
    const RunResult r =
        run("--scene levels --set LevelSelect=1 --frames 10 --script " + script.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const nlohmann::json h = read(held), u = read(released);
    // One table serves both runs: the desktop text is the phone text, two spaces and the key.
    const struct {
        const char* control;
        const char* desktop;
        const char* phone;
    } captions[] = {
        {"Canvas/robotControls/FireAction", "FIRE  S", "FIRE"},
        {"Canvas/robotControls/Transformation_bike", "Bike  1", "Bike"},
        {"Canvas/GamePlayObjects1/Pause", "II  Esc", "II"},
        {"Canvas/bikeControls/BikeHandBrake", "Hand brake  Space", "Hand brake"},
        {"Canvas/bikeControls/BikeShift", "Boost  Shift", "Boost"},
        {"Canvas/carControls/CarAccelForward", "Gas  Up", "Gas"},
        {"Canvas/heliControls/Transformation_heli", "Heli  3", "Heli"},
    };
    for (const auto& c : captions) {
        EXPECT_EQ(textAt(h, std::string(c.control) + "/Text"), c.desktop);
    }
    EXPECT_EQ(textAt(h, "Canvas/robotControls/LeftJoyStickKeys"), "Arrow keys");
    EXPECT_EQ(textAt(h, "Canvas/heliControls/HeliRightJoyStickKeys"), "W  X  A  D");

    ASSERT_NE(at(h, "Canvas/robotControls/FireAction"), nullptr);
    EXPECT_TRUE((*at(h, "Canvas/robotControls/FireAction"))["lit"].get<bool>());
    // Read from the same dump as the lit fire button, this shows that holding S does not light
    // every control.
    EXPECT_FALSE((*at(h, "Canvas/robotControls/Transformation_bike"))["lit"].get<bool>());
    EXPECT_FALSE((*at(u, "Canvas/robotControls/FireAction"))["lit"].get<bool>());

    const RunResult p = run("--scene levels --platform android --set LevelSelect=1 --frames 2 "
                            "--dump-state " +
                            phone.string());
    ASSERT_EQ(p.exitCode, 0) << p.output;
    const nlohmann::json ph = read(phone);
    for (const auto& c : captions) {
        EXPECT_EQ(textAt(ph, std::string(c.control) + "/Text"), c.phone);
    }
    // On a phone the key legend must be absent as an object, not just empty.
    EXPECT_EQ(at(ph, "Canvas/robotControls/LeftJoyStickKeys"), nullptr);
}

TEST_F(Hud, EachFailureDialogSaysWhy) {
    const fs::path dump = dir / "d.json";
    // Two frames without a script play out neither failure. The reasons are already in the
    // dialogs' texts, so this checks the wording and not when a dialog appears.
    const RunResult r =
        run("--scene levels --set LevelSelect=1 --frames 2 --dump-state " + dump.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const nlohmann::json d = read(dump);
    EXPECT_EQ(textAt(d, "Canvas/timeUpDialogue/timeUpDialoguePanel/timeUpDialogueReason"),
              "The clock ran out before every enemy robot was destroyed.");
    EXPECT_EQ(textAt(d, "Canvas/gameOverDialogue/gameOverDialoguePanel/gameOverDialogueReason"),
              "Your robot was destroyed.");
}

} // namespace
