#include "frontend/MissionStory.h"

#include "tests/frontend/FrontendFixture.h"

namespace {

// A bare story: the story object with its sound player, pictures and text objects as plain
// objects, clips of known lengths, and a hidden "MainCamera". Frames are 1/100 s so the
// clip lengths fall on frame boundaries.
class MissionStoryTest : public FrontendTest {
protected:
    static constexpr double kFrame = 0.01;

    MissionStoryTest() {
        tone("line1", 0.5);
        tone("line2", 0.3);
        tone("line3", 0.2);
    }
    // pictures[i] lists the clip names of picture i.
    void open(const std::vector<std::vector<std::string>>& pictures) {
        scenes({{"story", [this, pictures](eng::World& w) { build(w, pictures); }}});
        world.loadSceneNow(0);
        step(1);
    }
    void build(eng::World& w, const std::vector<std::vector<std::string>>& pictures) {
        camera = w.createObject("MainCamera");
        camera->setActive(false);
        eng::GameObject* o = w.createObject("MissionStory");
        o->addComponent<eng::SoundPlayer>();
        story = o->addComponent<MissionStory>();
        story->MainCamera = camera;
        std::vector<std::string>* clips[] = {&story->audioClip1, &story->audioClip2,
                                             &story->audioClip3, &story->audioClip4};
        std::vector<eng::ObjectRef>* texts[] = {&story->text1, &story->text2, &story->text3,
                                                &story->text4};
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            eng::GameObject* picture = w.createObject("Images" + std::to_string(i + 1), o);
            story->Images.emplace_back(picture);
            for (std::size_t j = 0; j < pictures[i].size(); ++j) {
                clips[i]->push_back(pictures[i][j]);
                eng::GameObject* text = w.createObject(
                    "text" + std::to_string(i + 1) + "_" + std::to_string(j + 1), picture);
                text->setActive(false);
                texts[i]->emplace_back(text);
            }
        }
    }
    void step(int n) { frames(n, kFrame); }
    // Which of the named objects show, as a string of 1 and 0.
    std::string showing(std::initializer_list<const char*> names) const {
        std::string s;
        for (const char* name : names) {
            s += world.find(name) ? '1' : '0';
        }
        return s;
    }
    std::string playing() const {
        return story->audioSource ? story->audioSource->clipName() : std::string();
    }

    eng::GameObject* camera = nullptr;
    MissionStory* story = nullptr;
};

TEST_F(MissionStoryTest, OnePictureTwoLinesPlaysEachForItsClipThenEnds) {
    open({{"line1", "line2"}});
    EXPECT_EQ(showing({"Images1", "text1_1", "text1_2"}), "110");
    EXPECT_EQ(playing(), "line1");
    EXPECT_FALSE(MissionStory::GameStarted);

    step(49); // 0.5 s after the first line started: still the first line
    EXPECT_EQ(playing(), "line1");
    step(2);
    EXPECT_EQ(playing(), "line2");
    EXPECT_EQ(showing({"text1_1", "text1_2"}), "01");

    step(29);
    EXPECT_EQ(showing({"MainCamera"}), "0");
    step(3);
    EXPECT_EQ(showing({"MainCamera", "MissionStory"}), "10");
    EXPECT_TRUE(MissionStory::GameStarted);
    EXPECT_EQ(countLogged("Complete"), 1);
    EXPECT_GE(countLogged("AudioCount1"), 1);
    EXPECT_GE(countLogged("Image Count0"), 1);
}

TEST_F(MissionStoryTest, SecondPictureStartsOnTheFrameAfterTheFirstEnds) {
    open({{"line3"}, {"line1"}});
    EXPECT_EQ(showing({"Images1", "Images2"}), "10");
    // The line timer ends in the frame that passes 0.2 s; the next frame shows picture 2.
    while (story->imageCount == 0) {
        step(1);
    }
    EXPECT_EQ(story->audioCount, 0);
    EXPECT_EQ(playing(), "line3");
    step(1);
    EXPECT_EQ(showing({"Images1", "Images2", "text2_1"}), "011");
    EXPECT_EQ(playing(), "line1");
    EXPECT_FALSE(MissionStory::GameStarted);
}

TEST_F(MissionStoryTest, LastPictureWithoutLinesEndsOnReachingIt) {
    open({{"line3"}, {}});
    step(25);
    EXPECT_EQ(showing({"MainCamera", "MissionStory"}), "10");
    EXPECT_TRUE(MissionStory::GameStarted);
}

TEST_F(MissionStoryTest, SkipEndsTheStoryAtOnceFromAnyLine) {
    for (int framesIn : {0, 30, 60}) {
        open({{"line1", "line2"}, {"line3"}});
        step(framesIn);
        story->SkipBtn();
        EXPECT_TRUE(MissionStory::GameStarted) << framesIn;
        EXPECT_EQ(showing({"MainCamera", "MissionStory"}), "10") << framesIn;
        const int image = story->imageCount, line = story->audioCount;
        step(100); // hidden: its line timer stands still
        EXPECT_EQ(story->imageCount, image);
        EXPECT_EQ(story->audioCount, line);
    }
}

} // namespace
