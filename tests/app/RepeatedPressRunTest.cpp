// A two-finger tap, or a double tap that a slow phone delivers in one frame: every button that
// writes the progress store or changes the scene, pressed two and three times in one frame of the
// real game, through the script's clicks and taps.
#include "app/Game.h"
#include "app/InputScript.h"
#include "app/Options.h"
#include "app/ScriptFeeder.h"
#include "core/ProgressKeys.h"
#include "core/SharedState.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/sound/SoundSystem.h"
#include "tests/app/ScriptLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What a second and a third press should leave behind.
struct Expected {
    std::string key;
    int afterTwo, afterThree;
};

struct Press {
    const char* what = "";
    std::string scene = {};
    std::vector<std::pair<std::string, int>> prefs = {};
    std::vector<std::pair<std::string, std::string>> sets = {};
    ScriptLines before = {};          // script lines that lead to the button
    std::string action = {};          // "click NAME" or "tap NAME", repeated in one frame
    bool winFirst = false;            // the level is won before the press (its success dialog)
    std::string opens = {};           // the one scene the presses open; empty: none
    std::vector<Expected> store = {}; // progress values afterwards
    std::optional<int> levelSelect = {}, missionSelect = {};
    std::vector<std::pair<std::string, int>> logged = {}; // lines and how often the run wrote them
    // Every press clicks, as a button the screen still takes (a buy, a volume step); otherwise
    // only the first, which leaves the screen.
    bool clicksEveryPress = false;
};

constexpr long kPressFrame = 8;
constexpr long kFramesAfter = 50; // the gun screen leads on 0.6 s after a gun is chosen

struct Outcome {
    std::vector<std::string> opened; // scenes loaded from the press on
    int clicks = 0;                  // button sounds in the frame of the presses
    std::vector<std::string> log;
    std::vector<std::pair<std::string, int>> prefs;
};

class RepeatedPress : public ::testing::Test {
protected:
    RepeatedPress() {
        eng::Log::setEcho(false);
        dir = fs::temp_directory_path() / ("kolvaran-presses-" + std::to_string(::getpid()));
    }
    ~RepeatedPress() override {
        eng::Log::closeFile();
        eng::Log::setEcho(true);
        shared_state::resetAll();
        fs::remove_all(dir);
    }

    Outcome play(const Press& p, int presses) {
        shared_state::resetAll();
        eng::Log::clearLines();
        fs::remove_all(dir);
        Options options;
        options.headless = true;
        options.dataDir = dir;
        options.scene = p.scene;
        options.prefs = p.prefs;
        options.sets = p.sets;
        ScriptLines lines = p.before;
        for (int i = 0; i < presses; ++i) {
            lines.add(kPressFrame, p.action);
        }
        const ParsedScript script = parseScript(lines.text());
        EXPECT_EQ(script.error, "");

        eng::World world;
        std::string error;
        const int first = prepareWorld(world, options, error);
        EXPECT_GE(first, 0) << error;
        world.loadSceneNow(first);
        auto* feeder = world.addSystemFirst<ScriptFeeder>(script.actions);
        const auto* sound = world.system<eng::SoundSystem>();
        Outcome out;
        std::size_t logBeforePress = 0;
        for (long frame = 0; frame <= kPressFrame + kFramesAfter; ++frame) {
            if (p.winFirst && frame == 3) {
                GameSetupShared::isLevelFinish = true; // as a scripted mover at its path's end
            }
            const int clicksBefore = sound->playCount("button");
            if (frame == kPressFrame) {
                logBeforePress = eng::Log::lines().size();
            }
            feeder->setFrame(frame);
            world.runFrame(options.dt);
            if (frame == kPressFrame) {
                out.clicks = sound->playCount("button") - clicksBefore;
            }
        }
        const auto log = eng::Log::lines();
        for (std::size_t i = 0; i < log.size(); ++i) {
            const std::string line(log[i]);
            out.log.push_back(line);
            if (i >= logBeforePress && line.starts_with("scene: ")) {
                out.opened.push_back(line.substr(7));
            }
        }
        out.prefs = world.store().all();
        eng::Log::closeFile();
        return out;
    }

    fs::path dir;
};

int count(const std::vector<std::string>& log, const std::string& line) {
    return static_cast<int>(std::count(log.begin(), log.end(), line));
}

std::optional<int> pref(const Outcome& out, const std::string& key) {
    for (const auto& [k, v] : out.prefs) {
        if (k == key) {
            return v;
        }
    }
    return std::nullopt;
}

const std::vector<std::pair<std::string, std::string>> kLaterMenuVisit = {
    {"isFirstLoading", "true"}};

TEST_F(RepeatedPress, EveryButtonThatWritesTheStoreOrLeavesTheScreenActsOnceOrAsOftenAsItMay) {
    const ScriptLines pause{{2, "click btn_Play"}, {4, "click Pause"}};
    const Press presses[] = {
        // The robot screen: a robot is bought once, and only while the cash covers it.
        {.what = "buying robot 1 with exactly its price",
         .scene = "PlayerSelection",
         .prefs = {{"CashPref", 200}},
         .before = {{2, "click SelectionBtn_right"}},
         .action = "click BuyButton",
         .store = {{"CashPref", 0, 0}, {"Player2Buy", 1, 1}},
         .clicksEveryPress = true},
        {.what = "buying robot 2 with enough for two",
         .scene = "PlayerSelection",
         .prefs = {{"CashPref", 1200}},
         .before = {{2, "click SelectionBtn_right"}, {4, "click SelectionBtn_right"}},
         .action = "click BuyButton",
         .store = {{"CashPref", 700, 700}, {"Player3Buy", 1, 1}},
         .clicksEveryPress = true},
        {.what = "the select button",
         .scene = "PlayerSelection",
         .action = "click ChangeScene_2",
         .opens = "GunSelection"},
        {.what = "the robot screen's back button",
         .scene = "PlayerSelection",
         .action = "click ChangeScene_0",
         .opens = "main"},
        // The gun screen: its own ray picks one object per pointer press in a frame.
        {.what = "buying gun 4 with exactly its price",
         .scene = "GunSelection",
         .prefs = {{"CashPref", 100}},
         .action = "tap buyGun4",
         .store = {{"CashPref", 0, 0}, {"Gun4", 1, 1}}},
        {.what = "buying gun 5 with enough for two",
         .scene = "GunSelection",
         .prefs = {{"CashPref", 700}},
         .action = "tap buyGun5",
         .store = {{"CashPref", 400, 400}, {"Gun5", 1, 1}}},
        {.what = "choosing a gun",
         .scene = "GunSelection",
         .action = "tap Gun2",
         .opens = "levelSelection",
         .store = {{"TankSelected", 1, 1}}},
        {.what = "the gun screen's back object",
         .scene = "GunSelection",
         .action = "tap backBtn",
         .opens = "PlayerSelection"},
        // The main menu and its settings.
        {.what = "play",
         .scene = "main",
         .sets = kLaterMenuVisit,
         .action = "click btn_play",
         .opens = "PlayerSelection"},
        {.what = "missions",
         .scene = "main",
         .sets = kLaterMenuVisit,
         .action = "click begin",
         .opens = "levelSelection"},
        {.what = "music louder",
         .scene = "main",
         .prefs = {{"MusicVolume", 50}},
         .sets = kLaterMenuVisit,
         .before = {{2, "click OpenSettings"}},
         .action = "click MusicVolumeUp",
         .store = {{"MusicVolume", 70, 80}},
         .clicksEveryPress = true},
        {.what = "music softer",
         .scene = "main",
         .prefs = {{"MusicVolume", 20}},
         .sets = kLaterMenuVisit,
         .before = {{2, "click OpenSettings"}},
         .action = "click MusicVolumeDown",
         .store = {{"MusicVolume", 0, 0}},
         .clicksEveryPress = true},
        {.what = "effects louder",
         .scene = "main",
         .prefs = {{"EffectsVolume", 90}},
         .sets = kLaterMenuVisit,
         .before = {{2, "click OpenSettings"}},
         .action = "click EffectsVolumeUp",
         .store = {{"EffectsVolume", 100, 100}},
         .clicksEveryPress = true},
        {.what = "effects softer",
         .scene = "main",
         .prefs = {{"EffectsVolume", 50}},
         .sets = kLaterMenuVisit,
         .before = {{2, "click OpenSettings"}},
         .action = "click EffectsVolumeDown",
         .store = {{"EffectsVolume", 30, 20}},
         .clicksEveryPress = true},
        {.what = "fullscreen",
         .scene = "main",
         .prefs = {{"Fullscreen", 0}},
         .sets = kLaterMenuVisit,
         .before = {{2, "click OpenSettings"}},
         .action = "click ToggleFullscreen",
         .store = {{"Fullscreen", 0, 1}},
         .clicksEveryPress = true},
        {.what = "pausing in the background",
         .scene = "main",
         .prefs = {{"PauseOnFocusLoss", 1}},
         .sets = kLaterMenuVisit,
         .before = {{2, "click OpenSettings"}},
         .action = "click TogglePauseOnFocusLoss",
         .store = {{"PauseOnFocusLoss", 1, 0}},
         .clicksEveryPress = true},
        // The mission and level screens.
        {.what = "choosing mission 2",
         .scene = "levelSelection",
         .prefs = {{"MissionOpen", 2}},
         .action = "click ChangeScene_Mission2",
         .opens = "LevelSelection",
         .missionSelect = 2,
         .logged = {{"Mission2", 1}}},
        {.what = "the mission screen's back button",
         .scene = "levelSelection",
         .action = "click OnBtnBack",
         .opens = "GunSelection"},
        {.what = "choosing level 3",
         .scene = "LevelSelection",
         .prefs = {{"LevelOpen", 5}},
         .sets = {{"MissionSelect", "1"}},
         .action = "click OnBtnLevel_Level3",
         .opens = "levels",
         .levelSelect = 3,
         .logged = {{"Level Slected3", 1},
                    {"ad: interstitial 5", 1},
                    {"ad: screen level selected 3", 1}}},
        {.what = "choosing a level that opens with its mission's story",
         .scene = "LevelSelection",
         .sets = {{"MissionSelect", "1"}},
         .action = "click OnBtnLevel_Level1",
         .opens = "story1",
         .levelSelect = 1,
         .logged = {{"ad: interstitial 5", 1}}},
        {.what = "the level screen's back button",
         .scene = "LevelSelection",
         .action = "click SceneChange_3",
         .opens = "levelSelection"},
        // The story and the briefing on the way into a level.
        {.what = "skipping the story",
         .scene = "story1",
         .sets = {{"MissionSelect", "1"}, {"LevelSelect", "1"}},
         .action = "click SkipBtn",
         .opens = "brief1"},
        {.what = "skipping the briefing",
         .scene = "brief1",
         .sets = {{"MissionSelect", "1"}, {"LevelSelect", "1"}},
         .action = "click Skip",
         .opens = "levels"},
        // The level's dialogs.
        {.what = "next after winning level 1",
         .scene = "levels",
         .sets = {{"MissionSelect", "1"}, {"LevelSelect", "1"}},
         .action = "click btn_next",
         .winFirst = true,
         .opens = "levels",
         .store = {{"CashPref", 20, 20}, {"LevelOpen", 2, 2}},
         .levelSelect = 2},
        {.what = "restart after winning",
         .scene = "levels",
         .sets = {{"MissionSelect", "1"}, {"LevelSelect", "1"}},
         .action = "click Canvas/successDialogue/successDialoguePanel/btn_restart",
         .winFirst = true,
         .opens = "levels",
         .levelSelect = 1,
         // One for the success, one for the restart.
         .logged = {{"ad: interstitial 2", 2}, {"ad: screen Game restarted", 1}}},
        {.what = "main menu after winning",
         .scene = "levels",
         .sets = {{"MissionSelect", "1"}, {"LevelSelect", "1"}},
         .action = "click Canvas/successDialogue/successDialoguePanel/btn_main",
         .winFirst = true,
         .opens = "main"},
        {.what = "restart from the pause dialog",
         .scene = "levels",
         .sets = {{"LevelSelect", "4"}},
         .before = pause,
         .action = "click Canvas/pauseDialogue/pauseDialoguePanel/btn_restart",
         .opens = "levels",
         .levelSelect = 4,
         .logged = {{"ad: interstitial 2", 1}, {"ad: screen Game restarted", 1}}},
        {.what = "main menu from the pause dialog",
         .scene = "levels",
         .sets = {{"LevelSelect", "1"}},
         .before = pause,
         .action = "click Canvas/pauseDialogue/pauseDialoguePanel/btn_main",
         .opens = "main"},
    };
    for (const Press& p : presses) {
        for (const int n : {2, 3}) {
            SCOPED_TRACE(std::string(p.what) + ", pressed " + std::to_string(n) + " times");
            const Outcome out = play(p, n);
            EXPECT_EQ(out.opened, p.opens.empty() ? std::vector<std::string>{}
                                                  : std::vector<std::string>{p.opens});
            for (const Expected& e : p.store) {
                EXPECT_EQ(pref(out, e.key), n == 2 ? e.afterTwo : e.afterThree) << e.key;
            }
            if (p.levelSelect) {
                EXPECT_EQ(LevelSelectionShared::LevelSelect, *p.levelSelect);
            }
            if (p.missionSelect) {
                EXPECT_EQ(MissionSelectionShared::MissionSelect, *p.missionSelect);
            }
            for (const auto& [line, times] : p.logged) {
                EXPECT_EQ(count(out.log, line), times) << line;
            }
            // Each later click says why it was not taken: the scene is changing, or the first
            // press hid or covered its button.
            if (!p.opens.empty() && p.action.starts_with("click ")) {
                EXPECT_EQ(std::count_if(out.log.begin(), out.log.end(),
                                        [](const std::string& l) {
                                            return l.find(" refused: ") != std::string::npos;
                                        }),
                          n - 1);
            }
            // A press the screen no longer takes makes no sound: it is not a press of it.
            const bool tapped = p.action.starts_with("tap ");
            EXPECT_EQ(out.clicks, p.clicksEveryPress && !tapped ? n : 1);
        }
    }
}

} // namespace
