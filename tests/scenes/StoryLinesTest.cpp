/*
 * Checks loadStoryLines on the game's own table, where each of four missions needs a few pictures
 * with a sound file for every line, and on a small temporary file with broken rows. The loader
 * gives one list of lines for each picture, picture 1 at index 0, and reports bad rows through the
 * log. The second test therefore clears the log before loading and counts the warnings before it
 * loads again.
 */
#include "scenes/StoryLines.h"

#include "platform/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const fs::path kAssets = fs::path(KOLVARAN_SOURCE_DIR) / "assets";

TEST(StoryLinesTest, EveryMissionHasVoicedPicturesWithTwoOrThreeLinesEach) {
    for (int mission = 1; mission <= 4; ++mission) {
        SCOPED_TRACE(mission);
        const auto pictures = loadStoryLines(kAssets / "story" / "lines.tsv", mission);
        EXPECT_GE(pictures.size(), 3u);
        EXPECT_LE(pictures.size(), 4u);
        for (const StoryPictureLines& lines : pictures) {
            EXPECT_GE(lines.size(), 2u);
            EXPECT_LE(lines.size(), 3u);
            for (const StoryLine& line : lines) {
                EXPECT_FALSE(line.text.empty());
                // tools/make_story_voices.sh was run after the words last changed.
                EXPECT_TRUE(fs::exists(kAssets / "sounds" / (line.clip + ".wav"))) << line.clip;
            }
        }
    }
}

TEST(StoryLinesTest, MalformedRowsAreSkippedWithALogLineAndAMissingFileGivesNothing) {
    eng::Log::setEcho(false);
    eng::Log::clearLines();
    // The process id in the name keeps test runs side by side from sharing the file.
    const fs::path file =
        fs::temp_directory_path() / ("kolvaran-story-lines-" + std::to_string(::getpid()));
    // Three rows are malformed: the line number x, the picture 0 and the row that ends before its
    // text. The comment, the blank line and the row of mission 1 are passed over without a
    // warning.
    std::ofstream(file) << "# words\n"
                           "\n"
                           "2\t1\t1\tFirst.\n"
                           "2\t1\tx\tNo line number.\n"
                           "2\t0\t1\tNo picture 0.\n"
                           "2\t2\t1\n"
                           "1\t1\t1\tAnother mission.\n"
                           "2\t3\t1\tThird picture.\n";
    const auto pictures = loadStoryLines(file, 2);
    ASSERT_EQ(pictures.size(), 3u);
    ASSERT_EQ(pictures[0].size(), 1u);
    EXPECT_EQ(pictures[0][0].clip, "story2_1_1");
    EXPECT_EQ(pictures[0][0].text, "First.");
    // The only row of picture 2 was malformed, so its list stays empty and picture 3 keeps index
    // 2.
    EXPECT_TRUE(pictures[1].empty());
    EXPECT_EQ(pictures[2][0].clip, "story2_3_1");
    int warnings = 0;
    for (const auto& line : eng::Log::lines()) {
        warnings += line.find("is not mission, picture, line, text") != std::string::npos;
    }
    EXPECT_EQ(warnings, 3);

    fs::remove(file);
    EXPECT_TRUE(loadStoryLines(file, 2).empty());
    EXPECT_NE(eng::Log::lines().back().find("cannot read"), std::string::npos);
    // The echo setting outlives this test, so it is turned back on.
    eng::Log::setEcho(true);
}

} // namespace
