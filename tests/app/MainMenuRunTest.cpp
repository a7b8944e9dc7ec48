/*
 * Runs the game headless from its main menu and checks what a player would find there: the picture
 * strip, the settings, the ways to quit and the way on to the robot screen. A test writes a script
 * of actions tied to frame numbers, passes it to the run with settings that choose the feeds, and
 * then reads the JSON dumps the run left in the test's directory. Those dumps carry objects,
 * prefs, state and a log, and the log is how opened pages and ads are seen. The exit feed matters
 * most: once it has loaded, quitting goes through the exit panel, and without it through the
 * menu's own yes/no dialog. One test near the end runs a level instead and looks at the pages its
 * pause dialog opens.
 */
#include "tests/app/HeadlessRunFixture.h"
#include "tests/platform/web/LoopbackServer.h"

#include <algorithm>

namespace {

// The whole line must match, so a longer line that merely contains the text does not count. The
// log keeps earlier lines, so a late dump still answers for what happened many frames before.
bool hasLine(const nlohmann::json& dump, const std::string& line) {
    for (const auto& l : dump["log"]) {
        if (l == line) {
            return true;
        }
    }
    return false;
}

// The game as a player meets it, with no network: the bundled feed fills the menu.
class MainMenuRun : public HeadlessRun {
protected:
    // An object missing from the dump counts as not shown, the same as an inactive one. An
    // EXPECT_FALSE on this therefore also passes for a misspelt name, so names need care when they
    // are changed.
    static bool shown(const nlohmann::json& dump, const std::string& name) {
        const nlohmann::json* o = object(dump, name);
        return o && (*o)["active"] == true;
    }
};

TEST_F(MainMenuRun, OpensOnTheMenuWhoseStripFillsFromTheBundledFeedAndScrolls) {
    const RunResult r = run("--frames 200 --dump-state " + (dir / "out.json").string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const nlohmann::json dump = read(dir / "out.json");
    EXPECT_EQ(dump["scene"]["name"], "main");
    EXPECT_FALSE(shown(dump, "loadingPanel"));
    EXPECT_TRUE(shown(dump, "AdIconPanel"));
    for (int i = 1; i <= 6; ++i) {
        EXPECT_TRUE(shown(dump, "AdIcon" + std::to_string(i))) << i;
    }
    // The scrollbar has to have moved some way from zero within the 200 frames, with no input to
    // push it: the strip scrolls by itself.
    EXPECT_GT(objectNamed(dump, "AdIcons")["horizontalScrollbar"].get<double>(), 0.05);
    // No --pref sets the cash here, so the 200 comes from the game's own start.
    EXPECT_EQ(dump["prefs"]["CashPref"], 200);
    EXPECT_TRUE(hasLine(dump, "ad: show banner"));
    EXPECT_TRUE(shown(dump, "gameTitle"));
    EXPECT_TRUE(shown(dump, "menuRobot"));
}

TEST_F(MainMenuRun, TheSameMenuFillsOverHttpWhenTheSettingsNameAServer) {
    // The bundled feed and its pictures, served as a maker's server would.
    LoopbackServer server([](httplib::Server& s, const std::atomic<bool>&) {
        // One pattern takes each path, so the feeds and their pictures go through the same handler
        // and a new file in assets/feed needs no route of its own.
        s.Get(R"(/(.*))", [](const httplib::Request& q, httplib::Response& a) {
            // relative_path drops the leading slash of the request. Without that the / operator
            // would take "/games.json" as an absolute path and throw away the directory in front
            // of it.
            const fs::path file = fs::path(KOLVARAN_SOURCE_DIR) / "assets" / "feed" /
                                  fs::path(q.path).relative_path();
            std::ifstream in(file, std::ios::binary);
            // A path with ".." gets the 404 even if its file could be opened, which keeps the
            // answers within the feed directory.
            if (!in || q.path.find("..") != std::string::npos) {
                a.status = 404;
                return;
            }
            // Feeds and pictures go out under the same neutral type, so the game has to tell them
            // apart by what it asked for and not by the header.
            a.set_content(std::string(std::istreambuf_iterator<char>(in), {}),
                          "application/octet-stream");
        });
    });
    // Headless frames take no real time while the downloads do: enough frames for a few
    // seconds of them.
    const RunResult r = run("--frames 60000 --setting feedUrl=" + server.url("/games.json") +
                            " --setting exitFeedUrl=" + server.url("/exit.json") +
                            " --dump-state " + (dir / "out.json").string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const nlohmann::json dump = read(dir / "out.json");
    EXPECT_TRUE(shown(dump, "AdIcon6"));
    // Only some movement is asked for, less than with the bundled feed: the strip can scroll once
    // it is filled, and how many frames are left by then depends on how long the downloads took.
    EXPECT_GT(objectNamed(dump, "AdIcons")["horizontalScrollbar"].get<double>(), 0.0);
    EXPECT_EQ(objectNamed(dump, "LocalInterstitial")["exitInterstitialinitialized"], true);
    // The list is taken once into a local, so that begin and end in the searches below belong to
    // the same container.
    const auto paths = server.paths();
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "/games.json"), 2); // strip and panel
    // At least this picture must have come from the server, which shows that the pictures follow
    // the feed's address and are not taken from the bundled files.
    EXPECT_NE(std::find(paths.begin(), paths.end(), "/pictures/skycourier.png"), paths.end());
}

TEST_F(MainMenuRun, AnExitFeedThatFailedOnceIsAskedForAgainWhenTheMenuOpensAgain) {
    // Atomic because the handler runs on the server's threads while the test has its own. It is
    // declared before the server so that it is destroyed after it, as the handler holds a
    // reference to it.
    std::atomic<int> exitRequests{0};
    LoopbackServer server([&exitRequests](httplib::Server& s, const std::atomic<bool>&) {
        s.Get(R"(/(.*))", [&exitRequests](const httplib::Request& q, httplib::Response& a) {
            // The && counts requests for the exit feed alone. The first one sees 0 and gets the
            // 503, the second sees 1 and goes on to the file, and the counter then stands at 2.
            if (q.path == "/exit.json" && exitRequests++ == 0) {
                a.status = 503; // down for a moment
                return;
            }
            std::ifstream in(fs::path(KOLVARAN_SOURCE_DIR) / "assets" / "feed" /
                                 fs::path(q.path).relative_path(),
                             std::ios::binary);
            if (!in || q.path.find("..") != std::string::npos) {
                a.status = 404;
                return;
            }
            a.set_content(std::string(std::istreambuf_iterator<char>(in), {}),
                          "application/octet-stream");
        });
    });
    // To the robot screen and back once the first answer has come (headless frames take next
    // to no real time: some 20000 frames leave a second or more for each visit's downloads).
    const fs::path script =
        write("visits.txt", ScriptLines{{20000, "click btn_play"}, {20010, "click ChangeScene_0"}});
    // The second visit starts at about frame 20010, which leaves it nearly 40000 of the 60000
    // frames to ask again and load.
    const RunResult r = run("--frames 60000 --script " + script.string() +
                            " --setting feedUrl=" + server.url("/games.json") +
                            " --setting exitFeedUrl=" + server.url("/exit.json") +
                            " --dump-state " + (dir / "out.json").string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const nlohmann::json dump = read(dir / "out.json");
    EXPECT_EQ(dump["scene"]["name"], "main");
    EXPECT_TRUE(hasLine(dump, "ERROR: HTTP status 503"));
    // One request for each visit of the menu: the failed one is not repeated while the menu stays
    // open, and the second visit does ask again.
    EXPECT_EQ(exitRequests, 2);
    EXPECT_EQ(objectNamed(dump, "LocalInterstitial")["exitInterstitialinitialized"], true);
    EXPECT_TRUE(shown(dump, "LocalInterstitial"));
}

TEST_F(MainMenuRun, MoreGamesAndTheBackKeyShowTheExitPanelWhoseExitQuits) {
    // The panel is opened twice, by more_apps and by the back key, with No closing it in between.
    // Without that close the second dump could not tell what Escape did.
    const fs::path script =
        write("menu.txt", ScriptLines{{120, "click AdIcon2"},
                                      {121, "click more_apps"},
                                      {122, "dump " + (dir / "more.json").string()},
                                      {123, "click No"},
                                      {124, "key down Escape"},
                                      {125, "key up Escape"},
                                      {126, "dump " + (dir / "exit.json").string()},
                                      {127, "click exit"}});
    // No --frames is given, as the click on exit is what has to end the run. The final dump is
    // still written on that way out.
    const RunResult r =
        run("--script " + script.string() + " --dump-state " + (dir / "out.json").string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const nlohmann::json more = read(dir / "more.json");
    EXPECT_TRUE(shown(more, "MoreAppsCanvas"));
    EXPECT_TRUE(shown(more, "ExitPanelBtns1"));
    // The same panel serves two purposes. Opened from more_apps it has no exit button, and opened
    // by Escape it has one but hides MoreApps.
    EXPECT_FALSE(shown(more, "exit"));
    EXPECT_TRUE(shown(more, "No"));
    EXPECT_TRUE(hasLine(more, "open url: market://details?id=com.velmoraworks.harbortanks"));

    const nlohmann::json exit = read(dir / "exit.json");
    EXPECT_TRUE(shown(exit, "exit"));
    EXPECT_FALSE(shown(exit, "MoreApps"));
    EXPECT_TRUE(hasLine(exit, "ad: interstitial 0"));

    const nlohmann::json out = read(dir / "out.json");
    EXPECT_TRUE(hasLine(out, "Exit Clicked"));
    EXPECT_EQ(out["frame"], 128); // the run ended with the frame of the press
}

TEST_F(MainMenuRun, TheMenuLeadsOnToTheRobotScreen) {
    const fs::path script = write("play.txt", ScriptLines{{100, "click btn_play"}});
    // The click comes at frame 100 and the run ends three frames later, which has to be enough for
    // the scene to change.
    const RunResult r = run("--frames 103 --script " + script.string() + " --dump-state " +
                            (dir / "out.json").string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const nlohmann::json out = read(dir / "out.json");
    EXPECT_EQ(out["scene"]["name"], "PlayerSelection");
    EXPECT_EQ(out["state"]["isBackToMainMenu"], true);
    EXPECT_TRUE(shown(out, "LocalInterstitial")); // the panels' object lives on
}

} // namespace

namespace {

TEST_F(HeadlessRun, TheLevelsPauseDialogOpensTheMakersPagesAndItsSuccessDialogCanShare) {
    // The two page buttons belong to the pause dialog, so the script must first start the level
    // and then pause it with Escape before it can click them.
    const fs::path script = write("pause.txt", ScriptLines{{5, "click btn_Play"},
                                                           {10, "key down Escape"},
                                                           {11, "key up Escape"},
                                                           {13, "click facebook_page"},
                                                           {14, "click youtube_channel"}});
    const RunResult r = run("--scene levels --set LevelSelect=1 --frames 16 --script " +
                            script.string() + " --dump-state " + (dir / "out.json").string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const nlohmann::json out = read(dir / "out.json");
    // All opened addresses are collected in log order and compared as one list, so an extra page,
    // a repeated one or a swapped order fails as well as a missing one.
    std::vector<std::string> opened;
    for (const auto& l : out["log"]) {
        if (l.get<std::string>().starts_with("open url: ")) {
            opened.push_back(l);
        }
    }
    EXPECT_EQ(opened,
              (std::vector<std::string>{"open url: https://www.facebook.com/kolvaran.game",
                                        "open url: https://www.youtube.com/@kolvaran.game"}));
    // Only the button's presence is checked, active or not: the level is not won in 16 frames, so
    // its success dialog has no reason to be up.
    EXPECT_NE(object(out, "ShareScoreOnFB"), nullptr);
}

// The menu by keys alone, with no exit panel ready: Play has the focus as the menu opens, the
// arrows move it, Enter opens the settings on their first control and acts there, not on the
// menu under them; Escape closes the settings without starting the exit flow, and the next
// Escape shows the menu's yes/no, which the arrows and Enter answer.
TEST_F(MainMenuRun, TheMenuItsSettingsAndTheExitDialogGoByKeys) {
    ScriptLines lines;
    int frame = 120;
    // Actions take consecutive frames from 120 on and a press takes two of them: opened.json is
    // written at 120, Down is pressed at 121 and released at 122, and down.json follows at 123.
    auto at = [&](const std::string& action) { lines.add(frame++, action); };
    auto press = [&](const char* key) {
        at(std::string("key down ") + key);
        at(std::string("key up ") + key);
    };
    auto dump = [&](const char* name) { at("dump " + (dir / name).string()); };
    dump("opened.json");
    press("Down");
    dump("down.json");
    // Up brings the focus back to btn_play, so that Right is tried from there and not from the
    // button Down had reached.
    press("Up");
    press("Right");
    dump("right.json");
    press("Return");
    dump("settings.json");
    press("Return");
    press("Escape");
    dump("closed.json");
    press("Escape");
    dump("exit.json");
    press("Right");
    press("Return");
    dump("no.json");
    const fs::path script = write("keys.txt", lines);
    // The exit feed points to a file that is not there, so the exit panel never becomes ready and
    // Escape has to fall back on the menu's own dialog.
    const RunResult r = run("--frames " + std::to_string(frame + 1) + " --script " +
                            script.string() + " --setting exitFeedUrl=file:///nowhere/exit.json");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto focusOf = [](const nlohmann::json& d, const char* holder) {
        return (*object(d, holder))["focused"].get<std::string>();
    };
    const nlohmann::json opened = read(dir / "opened.json");
    EXPECT_EQ(focusOf(opened, "Canvas"), "btn_play");
    EXPECT_EQ(focusOf(read(dir / "down.json"), "Canvas"), "begin");
    EXPECT_EQ(focusOf(read(dir / "right.json"), "Canvas"), "OpenSettings");

    const nlohmann::json settings = read(dir / "settings.json");
    // Still the menu's scene: Enter acted on the focused OpenSettings and did not start the game
    // through btn_play.
    EXPECT_EQ(settings["scene"]["name"], "main");
    EXPECT_TRUE(shown(settings, "settingsPanel"));
    EXPECT_EQ(focusOf(settings, "settingsPanel"), "MusicVolumeDown");

    const nlohmann::json closed = read(dir / "closed.json");
    EXPECT_EQ(closed["prefs"]["MusicVolume"], 90) << "Enter pressed the settings' first control";
    EXPECT_FALSE(shown(closed, "settingsPanel"));
    EXPECT_FALSE(shown(closed, "exitDialogue")) << "Escape closed the settings and only them";
    // exitActive is the menu's own mark that the exit flow has begun. It has to agree with the
    // dialog, or a later Escape would start from the wrong state.
    EXPECT_EQ((*object(closed, "MainMenu"))["exitActive"], false);

    const nlohmann::json exit = read(dir / "exit.json");
    EXPECT_TRUE(shown(exit, "exitDialogue"));
    EXPECT_FALSE(shown(exit, "MoreAppsCanvas")) << "one exit dialog at a time";
    // The menu's Exit button is hidden while the question is up and must be back once it is
    // answered, as the last dump checks.
    EXPECT_FALSE(shown(exit, "Exit"));
    EXPECT_EQ(focusOf(exit, "exitDialogue"), "btn_yes");

    // Right moved the focus off btn_yes before Enter, so this is the answer that stays: the dialog
    // closes and the run goes on in the menu.
    const nlohmann::json no = read(dir / "no.json");
    EXPECT_EQ(no["scene"]["name"], "main");
    EXPECT_FALSE(shown(no, "exitDialogue"));
    EXPECT_TRUE(shown(no, "Exit"));
    EXPECT_EQ((*object(no, "MainMenu"))["exitActive"], false);
}

// With the exit panel ready, the Exit button and the back key show it alone, never the menu's
// own dialog beside it.
TEST_F(MainMenuRun, WithTheExitPanelReadyExitShowsItAlone) {
    // No exit feed is named, so the bundled one makes the panel ready. The click on No clears the
    // panel between the two ways of opening it, so each dump shows the effect of one of them.
    const fs::path script =
        write("exit.txt", ScriptLines{{120, "click Exit"},
                                      {121, "dump " + (dir / "button.json").string()},
                                      {122, "click No"},
                                      {123, "key down Escape"},
                                      {124, "key up Escape"},
                                      {125, "dump " + (dir / "key.json").string()}});
    const RunResult r = run("--frames 126 --script " + script.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The button and the key must give the same result, so both dumps go through the same checks,
    // and the file name in each message tells which way failed.
    for (const char* name : {"button.json", "key.json"}) {
        const nlohmann::json d = read(dir / name);
        EXPECT_TRUE(shown(d, "MoreAppsCanvas")) << name;
        EXPECT_TRUE(shown(d, "exit")) << name;
        EXPECT_FALSE(shown(d, "exitDialogue")) << name;
        EXPECT_EQ((*object(d, "MoreAppsCanvas"))["focused"], "exit") << name;
    }
}

} // namespace
