#include "frontend/TextTyping.h"

#include "tests/frontend/FrontendFixture.h"
#include "tests/platform/FrameSteps.h"

namespace {

// A bare briefing scene of a given name: the typing component on its own object with a sound
// player, and the label it types into. Frames are 1/100 s.
class TextTypingTest : public FrontendTest {
protected:
    static constexpr double kFrame = 0.01;

    TextTypingTest() { tone("typing", 0.02); }

    void open(const std::string& sceneName, const std::string& sceneText = "",
              const std::string& labelText = "", double firstFrame = kFrame) {
        scenes({{sceneName, [=, this](eng::World& w) {
                     eng::GameObject* o = w.createObject("TextTyping");
                     typing = o->addComponent<TextTyping>();
                     typing->audioSource = o->addComponent<eng::SoundPlayer>();
                     typing->StoryText = sceneText;
                     eng::GameObject* board = w.createObject("StoryBoard", o);
                     board->setActive(false);
                     typing->StoryBoard = board->addComponent<eng::Text>();
                     typing->StoryBoard->text = labelText;
                 }}});
        world.loadSceneNow(0);
        frames(1, firstFrame);
    }
    int typed() const { return sound->playCount("typing"); }
    bool shown() const { return world.find("TextTyping") != nullptr; }
    const std::string& board() const { return typing->StoryBoard->text; }
    // Runs until the object hides; the frames it took.
    int framesUntilHidden(int limit = 10000) {
        int n = 0;
        while (shown() && n < limit) {
            frames(1, kFrame);
            ++n;
        }
        return n;
    }

    TextTyping* typing = nullptr;
};

TEST_F(TextTypingTest, SceneNineTypesItsLineOneUnitPerTenthWithAClickEach) {
    const std::string text = "Mr. RB's brother is arrested";
    ASSERT_EQ(text.size(), 28u);
    open("brief9");
    EXPECT_TRUE(world.find("StoryBoard"));
    EXPECT_EQ(board(), "");
    // Each step waits 0.1 s from the one before; frame boundaries make it one frame later.
    for (std::size_t k = 1; k <= text.size(); ++k) {
        int n = 0;
        while (board().size() < k && n < 20) {
            frames(1, kFrame);
            ++n;
        }
        ASSERT_EQ(board(), text.substr(0, k));
        EXPECT_EQ(typed(), static_cast<int>(k));
        EXPECT_FALSE(typing->isMissionTyping);
    }
    EXPECT_EQ(typing->l, 28);
    // One more step, one more click, and the text is found complete.
    int n = 0;
    while (!typing->isMissionTyping && n < 20) {
        frames(1, kFrame);
        ++n;
    }
    EXPECT_GE(n, 9);
    EXPECT_LE(n, 11);
    EXPECT_EQ(typed(), 29);
    EXPECT_EQ(board(), text);
    // Hidden one second after that click.
    const int hideFrames = framesUntilHidden();
    EXPECT_GE(hideFrames, 100);
    EXPECT_LE(hideFrames, 102);
    EXPECT_EQ(typed(), 29);
}

TEST_F(TextTypingTest, TypesOnTheFrameEachTenthOfASecondIsReachedAtEveryFrameStep) {
    // Scene 9's 28 units: a click every tenth from the start, the 29th finds the text complete,
    // and the delayed hide started on the next frame ends one second after that.
    for (const FrameStep step : kFrameSteps) {
        SCOPED_TRACE(step.dt);
        const int clicksBefore = typed();
        open("brief9", "", "", step.dt);
        const int n = step.framesPerTenth;
        std::vector<int> clickFrames;
        int frame = 0;
        while (shown() && frame < 60 * n) {
            frames(1, step.dt);
            ++frame;
            if (typed() - clicksBefore > static_cast<int>(clickFrames.size())) {
                clickFrames.push_back(frame);
            }
        }
        ASSERT_EQ(clickFrames.size(), 29u);
        for (std::size_t k = 0; k < clickFrames.size(); ++k) {
            EXPECT_EQ(clickFrames[k], static_cast<int>(k + 1) * n) << "click " << k + 1;
        }
        EXPECT_EQ(board(), "Mr. RB's brother is arrested");
        EXPECT_EQ(frame, 29 * n + 1 + 10 * n) << "the frame it hid on";
    }
}

TEST_F(TextTypingTest, WholeBriefingTakesLengthPlusOneStepsThenOneSecond) {
    struct Case {
        const char* scene;
        const char* sceneText;
        std::size_t units;
    };
    // Scenes 1 and 6 have their own texts (the scene's is replaced); 3 has none and types the
    // scene's; an empty text completes on its first step.
    for (const Case c : {Case{"brief1", "ignored", 75}, Case{"brief6", "", 122},
                         Case{"brief3", "Go.", 3}, Case{"brief3", "", 0}}) {
        SCOPED_TRACE(c.scene + std::string(" ") + c.sceneText);
        const int clicksBefore = typed();
        open(c.scene, c.sceneText);
        const int total = framesUntilHidden();
        EXPECT_EQ(typed() - clicksBefore, static_cast<int>(c.units) + 1);
        EXPECT_EQ(typing->l, static_cast<int>(c.units));
        // About 0.1 s a step and one second after the last.
        const double seconds = total * kFrame;
        EXPECT_NEAR(seconds, 0.1 * double(c.units + 1) + 1.0, 0.02 * double(c.units + 2));
    }
}

TEST_F(TextTypingTest, TableTextReplacesTheScenesOwnAndAppendsToTheLabel) {
    open("brief2", "scene text", "> ");
    framesUntilHidden();
    EXPECT_EQ(board(), "> Cop: Mr. RB finally you are busted.");
    EXPECT_EQ(typing->StoryText, "Cop: Mr. RB finally you are busted.");
}

TEST_F(TextTypingTest, SceneNameWithoutANumberTypesTheScenesOwnTextWithALogLine) {
    for (const char* scene : {"brief", "briefing", "brief9x", "ab"}) {
        eng::Log::clearLines();
        open(scene, "Own");
        EXPECT_TRUE(logged("carries no briefing number")) << scene;
        framesUntilHidden();
        EXPECT_EQ(board(), "Own") << scene;
    }
}

TEST_F(TextTypingTest, TypesUtf16UnitsAndShowsAPairOnceComplete) {
    // "é" is one unit, the robot face two (a surrogate pair).
    open("brief3", "é\xF0\x9F\xA4\x96!");
    auto stepOnce = [&] {
        const int before = typing->l;
        while (typing->l == before) {
            frames(1, kFrame);
        }
    };
    stepOnce();
    EXPECT_EQ(board(), "é");
    stepOnce();
    EXPECT_EQ(board(), "é"); // half a pair shows nothing yet
    stepOnce();
    EXPECT_EQ(board(), "é\xF0\x9F\xA4\x96");
    stepOnce();
    EXPECT_EQ(board(), "é\xF0\x9F\xA4\x96!");
    EXPECT_EQ(typing->l, 4);
}

TEST_F(TextTypingTest, SkipHidesAtOnceAndTypingNeverRestarts) {
    open("brief9");
    frames(35, kFrame);
    typing->Skip();
    EXPECT_FALSE(shown());
    const std::string sofar = board();
    typing->gameObject().setActive(true);
    frames(1, kFrame);
    EXPECT_EQ(board(), sofar); // shown again, it does not start over
}

TEST_F(TextTypingTest, StartingAMessageAgainStopsTheRunningOne) {
    open("brief3", "abcdef");
    frames(25, kFrame);
    typing->StartMissionMessage(0.1f, "abcdef");
    frames(200, kFrame);
    // One typing sequence only: every unit once, the label exactly the text.
    EXPECT_EQ(board(), "abcdef");
}

} // namespace
