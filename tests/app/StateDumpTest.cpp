// What the state dump writes, and how a dump that cannot be written ends the run.
#include "app/StateDump.h"
#include "app/HeadlessRun.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/UiBuilders.h"
#include "platform/ui/UiSystem.h"
#include "tests/app/HeadlessRunFixture.h"
#include "tests/platform/WorldFixture.h"

#include <cctype>
#include <map>
#include <set>
#include <unistd.h>

namespace {

// Two components of one object that both have a `behaviour`, and two of one class.
class Patrol : public eng::Component {
public:
    // `behaviour` clashes with the field of Shooter, while `speed` is written by this class alone
    // and so may also appear without its class name.
    void inspect(eng::Inspector& out) const override {
        out.field("behaviour", true);
        out.field("speed", 2.0);
    }
};
class Shooter : public eng::Component {
public:
    void inspect(eng::Inspector& out) const override { out.field("behaviour", false); }
};
class Voice : public eng::Component {
public:
    explicit Voice(std::string c) : clip(std::move(c)) {}
    // Two of these on one object write the same class and field name, so the dump has to number
    // them to keep both clips.
    void inspect(eng::Inspector& out) const override { out.field("clip", clip); }
    std::string clip;
};

// Builds objects in the fixture's world, writes them with the real dump writer and checks the
// parsed file, so what is tested is the JSON a reader of the file gets.
class StateDumpTest : public WorldTest {
protected:
    // The process id in the file name keeps test processes that run side by side apart. A dump
    // that is not valid JSON makes the parse throw, which fails the test.
    nlohmann::json dumpOf() {
        const fs::path file = fs::temp_directory_path() /
                              ("kolvaran-dump-test-" + std::to_string(::getpid()) + ".json");
        EXPECT_TRUE(writeStateDump(world, 3, file));
        std::ifstream in(file);
        nlohmann::json dump = nlohmann::json::parse(in);
        fs::remove(file);
        return dump;
    }
    // Searches by full path, since names repeat. It returns a copy that callers can index with []
    // even for an absent key, which reads as null. An unknown path records a failure and yields a
    // null value, so the test goes on and its later comparisons fail as well.
    static nlohmann::json at(const nlohmann::json& dump, const std::string& path) {
        for (const auto& o : dump.at("objects")) {
            if (o.at("path") == path) {
                return o;
            }
        }
        ADD_FAILURE() << "no object at " << path;
        return {};
    }
};

TEST_F(StateDumpTest, FieldsAreNamedByComponentAndPlainlyWhereTheNameIsTheObjectsOnly) {
    eng::GameObject* enemy = world.createObject("enemyRobots1");
    enemy->addComponent<Patrol>();
    enemy->addComponent<Shooter>();
    enemy->addComponent<Voice>("walk");
    enemy->addComponent<Voice>("shoot");
    world.createObject("pauseDialogue");
    eng::GameObject* success = world.createObject("successDialogue");
    // Both buttons have the same name, so only the parent in the path can tell them apart in the
    // dump.
    world.createObject("btn_restart")->setParent(world.find("pauseDialogue"));
    world.createObject("btn_restart")->setParent(success);
    world.flushCreation();

    nlohmann::json dump = dumpOf();
    nlohmann::json o = at(dump, "enemyRobots1");
    EXPECT_EQ(o["Patrol.behaviour"], true);
    EXPECT_EQ(o["Shooter.behaviour"], false);
    // The short key is left out altogether when it would be ambiguous; picking either component's
    // value would mislead a check that reads it.
    EXPECT_FALSE(o.contains("behaviour")) << "two components have it";
    EXPECT_EQ(o["Patrol.speed"], 2.0);
    EXPECT_EQ(o["speed"], 2.0);
    EXPECT_EQ(o["Voice1.clip"], "walk");
    EXPECT_EQ(o["Voice2.clip"], "shoot");
    EXPECT_FALSE(o.contains("clip"));

    EXPECT_EQ(at(dump, "successDialogue/btn_restart")["name"], "btn_restart");
    EXPECT_EQ(at(dump, "pauseDialogue/btn_restart")["name"], "btn_restart");
    EXPECT_EQ(dump["state"]["LevelSelect"], 0);
    EXPECT_EQ(dump["logDropped"], 0);
}

TEST_F(StateDumpTest, TheValuesChecksNeedAreInTheDump) {
    world.addSystem<eng::AnimationSystem>();
    auto controller = std::make_shared<eng::AnimatorController>();
    controller->parameters = {{"isDead", eng::AnimatorParameterType::Bool, 0},
                              {"vertical", eng::AnimatorParameterType::Float, 0}};
    eng::AnimatorLayer base;
    base.states = {{"Movement", nullptr, 1.0f, true, 1.0f, {}, {}},
                   {"Death", nullptr, 1.0f, false, 1.0f, {}, {}}};
    base.transitions = {{"*", "Death", {{"isDead", eng::ConditionMode::If, 0}}, 0.0f, false, 1.0f}};
    controller->layers = {base};

    eng::GameObject* gun = world.createObject("gun4");
    // Only the renderer is switched off. Both components of the gun have an `enabled`, so the
    // checks below must use the keys with the class name and expect opposite values.
    gun->addComponent<eng::MeshRenderer>()->setEnabled(false);
    gun->addComponent<eng::BoxCollider>();
    eng::GameObject* robot = world.createObject("PlayerRobot");
    // The controller pointer is moved away here, so its parameters and layers have to be filled in
    // before this line.
    auto* animator = robot->addComponent<eng::Animator>(std::move(controller));
    eng::GameObject* canvas = eng::ui::createCanvas(world, "Canvas");
    auto* bar = eng::ui::createImage(world, canvas, "loadingbar", eng::Vec4(1.0f));
    // 0.25, like the 0.5 and 1.5 further down, is exact in binary, so it survives float, double
    // and JSON text and can be compared with ==. A value such as 0.1f would come back as roughly
    // 0.1000000015.
    bar->setFillAmount(0.25f);
    eng::GameObject* strip = world.createObject("scrollbar");
    strip->setParent(canvas);
    strip->addComponent<eng::Scrollbar>()->setValue(0.5f);
    world.flushCreation();
    animator->setBool("isDead", true);
    animator->setFloat("vertical", 1.5f);
    // The parameters are set before this frame so that the animation system can act on `isDead` in
    // it; the dump is then expected to show Death, not the first state, Movement.
    frames(1);

    nlohmann::json dump = dumpOf();
    EXPECT_EQ(at(dump, "gun4")["MeshRenderer.enabled"], false);
    EXPECT_EQ(at(dump, "gun4")["BoxCollider.enabled"], true);
    nlohmann::json r = at(dump, "PlayerRobot");
    EXPECT_EQ(r["isDead"], true);
    EXPECT_EQ(r["vertical"], 1.5);
    EXPECT_EQ(r["currentState"], "Death");
    EXPECT_EQ(at(dump, "Canvas/loadingbar")["fill"], 0.25);
    EXPECT_EQ(at(dump, "Canvas/scrollbar")["value"], 0.5);
}

TEST_F(StateDumpTest, ClickFindsAButtonByItsPath) {
    world.addSystem<eng::UiSystem>();
    int pressed[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        eng::GameObject* dialog =
            eng::ui::createCanvas(world, i == 0 ? "pauseDialogue" : "successDialogue");
        // The buttons sit at x 0.25 and 0.75, away from each other. The handler copies `i`,
        // because the loop is over when a click arrives, and refers to `pressed`, which outlives
        // the run.
        eng::ui::createButton(world, dialog, "btn_restart", "Restart", {0.25f + 0.5f * i, 0.5f},
                              {0, 0})
            ->then([&pressed, i] { ++pressed[i]; });
    }
    // One step for each outcome: a path that picks the second dialog, a plain name that matches
    // both buttons, and a path with no object behind it.
    const ParsedScript script = parseScript("at 1 click successDialogue/btn_restart\n"
                                            "at 2 click btn_restart\n"
                                            "at 3 click successDialogue/btn_next\n");
    ASSERT_TRUE(script.error.empty()) << script.error;
    Options options;
    options.frames = 5;
    // Five frames are enough to reach the step at frame 3. That step is refused and only logged,
    // so the exit code is still 0.
    EXPECT_EQ(runHeadless(world, options, script), 0);
    EXPECT_EQ(pressed[1], 1) << "the path names the second dialog's button";
    EXPECT_EQ(pressed[0], 1) << "a plain name presses the first one shown";
    EXPECT_TRUE(logged("script line 3 refused: no shown object named "
                       "\"successDialogue/btn_next\""));
}

// A run in a data folder that a dump must not destroy.
class DumpRun : public HeadlessRun {
protected:
    // A second run of the same data folder: what the store holds then.
    nlohmann::json storeAfterwards() {
        // No --pref is passed, so the prefs in this dump are those the earlier runs left in the
        // folder.
        const RunResult r = run("--frames 1 --dump-state " + (dir / "after.json").string());
        EXPECT_EQ(r.exitCode, 0) << r.output;
        return read(dir / "after.json")["prefs"];
    }
};

TEST_F(DumpRun, ADumpThatCannotBeWrittenSaysWhichFileAndWhyAndFailsTheRun) {
    const fs::path data = dir / "data";
    struct Case {
        std::string target;
        std::function<void()> prepare;
        std::string why;
    };
    // The first two targets fail in the system itself; the others name files the game owns. The
    // later ones disguise the store: a path with dots, a symbolic link, a hard link, which no path
    // resolution can trace back, and a link whose target need not exist.
    const Case cases[] = {
        {"/dev/full", [] {}, "No space left on device"},
        {(dir / "missing" / "end.json").string(), [] {}, "No such file or directory"},
        {(data / "progress.db").string(), [] {}, "it is the progress store"},
        {(data / "progress.db-wal").string(), [] {}, "it is the progress store"},
        {(data / "kolvaran.log").string(), [] {}, "it is the log file"},
        {(data / "kolvaran.log.1").string(), [] {}, "it is the previous log file"},
        {(data / "navmesh-0123456789abcdef.bin").string(), [] {}, "it is the navigation cache"},
        {(data / "." / ".." / "data" / "progress.db").string(), [] {}, "it is the progress store"},
        {(dir / "link.json").string(),
         [&] { fs::create_symlink(data / "progress.db", dir / "link.json"); },
         "it is the progress store"},
        {(dir / "hard.json").string(),
         [&] { fs::create_hard_link(data / "progress.db", dir / "hard.json"); },
         "it is the progress store"},
        {(dir / "dangling.json").string(),
         [&] { fs::create_symlink(data / "progress.db-journal", dir / "dangling.json"); },
         "it is the progress store"},
    };
    // InitialState 1: the menu grants no starting cash over the stored 350.
    ASSERT_EQ(run("--frames 1 --pref InitialState=1 --pref CashPref=350").exitCode, 0);
    for (const Case& c : cases) {
        // Links are made here and not while the table is built, because the store must exist
        // first: creating a hard link to a missing file throws.
        c.prepare();
        const RunResult r = run("--frames 2 --dump-state " + c.target);
        EXPECT_EQ(r.exitCode, 1) << c.target << "\n" << r.output;
        EXPECT_NE(r.output.find("cannot write the state dump " + c.target + ": " + c.why),
                  std::string::npos)
            << r.output;
        // Checked after every target, so that damage to the store is pinned on the dump that
        // caused it.
        EXPECT_EQ(storeAfterwards()["CashPref"], 350) << c.target;
    }
}

// Both script dumps fail, at frames 1 and 2, while the final dump succeeds. The exit code must
// still be 1, so a later success does not cancel an earlier failure.
TEST_F(DumpRun, AScriptDumpThatFailsIsReportedAndTheRunGoesOnToExitOne) {
    const fs::path script = write("s.txt", "at 1 dump /dev/full\n"
                                           "at 2 dump " +
                                               (dir / "data" / "progress.db").string() + "\n");
    const RunResult r = run("--frames 3 --pref InitialState=1 --pref CashPref=350 --script " +
                            script.string() + " --dump-state " + (dir / "end.json").string());
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("cannot write the state dump /dev/full: No space left on device"),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("progress.db: it is the progress store"), std::string::npos)
        << r.output;
    EXPECT_EQ(read(dir / "end.json")["frame"], 3) << "the run went on to its end";
    EXPECT_EQ(storeAfterwards()["CashPref"], 350);
}

TEST_F(DumpRun, TextThatIsNotUtf8NeverBreaksTheDump) {
    // Bytes that are not valid UTF-8 enter by three ways: a button name that ends up in the log,
    // the name of a dump file and, below, a pref key. The click comes a frame before the script's
    // dump so that its log line is already in that file.
    const fs::path script = write("s.txt", "at 1 click Caf\xe9\n"
                                           "at 2 dump " +
                                               (dir / "mid\xff.json").string() + "\n");
    const RunResult r = run("--frames 3 --pref Bad\xff\xfeKey=1 --script " + script.string() +
                            " --dump-state " + (dir / "end.json").string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (const fs::path& file : {dir / "end.json", dir / "mid\xff.json"}) {
        nlohmann::json dump = read(file);
        // Each bad byte of the key turns into one replacement character, EF BF BD in UTF-8, so FF
        // FE gives two of them.
        EXPECT_EQ(dump["prefs"]["Bad\xef\xbf\xbd\xef\xbf\xbdKey"], 1) << file;
        // The log spells the byte out as the four characters \xe9. Dumping the JSON to text
        // escapes that backslash and the quotes once more, and the C++ literal doubles them again.
        EXPECT_NE(dump["log"].dump().find("no shown object named \\\"Caf\\\\xe9\\\""),
                  std::string::npos)
            << dump["log"].dump();
    }
    // The key stays in the store: later runs of the folder dump as well.
    const RunResult again =
        run("--frames 1 --scene levels --dump-state " + (dir / "again.json").string());
    ASSERT_EQ(again.exitCode, 0) << again.output;
    EXPECT_EQ(read(dir / "again.json")["scene"]["name"], "levels");
}

// The table in docs/headless.md lists every field a component of any scene writes.
TEST_F(DumpRun, EveryComponentFieldOfEverySceneIsInTheDocsTable) {
    std::map<std::string, std::string> documented; // class -> its row's field cell
    std::ifstream doc(fs::path(KOLVARAN_SOURCE_DIR) / "docs" / "headless.md");
    bool inTable = false;
    for (std::string line; std::getline(doc, line);) {
        if (line.starts_with("### ")) {
            // Any other heading of this level ends the table, so rows of later tables are not
            // taken for component fields.
            inTable = line == "### Component fields";
        }
        if (!inTable || !line.starts_with("| `")) {
            continue;
        }
        // The search starts behind the leading bar and finds the end of the first cell. For "|
        // `A`, `B` | `x` |" the classes are "`A`, `B`" and the rest of the line is the field cell.
        const std::size_t bar = line.find(" | ", 2);
        const std::string classes = line.substr(2, bar - 2), fields = line.substr(bar);
        // Takes the backticks in pairs, so classes that share a row each get its whole field cell.
        for (std::size_t at = classes.find('`'); at != std::string::npos;) {
            const std::size_t end = classes.find('`', at + 1);
            documented[classes.substr(at + 1, end - at - 1)] = fields;
            at = classes.find('`', end + 1);
        }
    }
    // Without this stop, a renamed heading or a changed row format would report every field as
    // missing and hide the real cause.
    ASSERT_TRUE(documented.count("HealthManager")) << "the table was not found";
    std::set<std::string> missing;
    for (int scene = 0;; ++scene) {
        const RunResult r = run("--frames 2 --scene " + std::to_string(scene) + " --dump-state " +
                                (dir / "scene.json").string());
        // Exit code 2 is taken as the end of the scene numbers. It counts only after scenes 0 to 5
        // have run, so a program that refuses its arguments from the start cannot pass.
        if (r.exitCode == 2) {
            ASSERT_GT(scene, 5) << r.output;
            break;
        }
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const nlohmann::json dump = read(dir / "scene.json");
        for (const auto& o : dump["objects"]) {
            for (const auto& [key, value] : o.items()) {
                const std::size_t dot = key.find('.');
                // Keys without a dot are the object's own entries or short forms of component
                // fields, which also appear under their class name.
                if (dot == std::string::npos) {
                    continue;
                }
                std::string component = key.substr(0, dot);
                // Digits are dropped only while the name is unknown, so a documented class whose
                // name ends in a digit is matched whole.
                while (!documented.count(component) && std::isdigit(component.back())) {
                    component.pop_back(); // SoundPlayer2
                }
                // For a class without a row, [] adds an empty one, so each of its fields is
                // reported below.
                const std::string& row = documented[component];
                // A row that says "every parameter" accepts any field, as animator parameters are
                // named by their controller and cannot be listed. Other fields are looked up with
                // their backticks, so `speed` is not found inside a longer name.
                if (row.find("every parameter") == std::string::npos &&
                    row.find("`" + key.substr(dot + 1) + "`") == std::string::npos) {
                    missing.insert(key);
                }
            }
        }
    }
    EXPECT_TRUE(missing.empty()) << "add to the table of docs/headless.md: "
                                 << ::testing::PrintToString(missing);
}

} // namespace
