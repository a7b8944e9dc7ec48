/*
 * Checks what ENG_ASSERT does when its condition fails: with the default handler it logs place and
 * message, and with a replaced handler it reports the failure there instead.
 */
#include "tests/platform/CheckRecorder.h"
#include "tests/platform/WorldFixture.h"

using ::testing::ElementsAre;
using ::testing::MatchesRegex;

namespace {

using AssertTest = WorldTest;

TEST_F(AssertTest, AFailedCheckLogsItsPlaceAndMessage) {
#ifdef NDEBUG
    // With NDEBUG the program goes on after a failed check, so the log can be read afterwards.
    ENG_ASSERT(1 + 1 == 3, "sums hold");
    EXPECT_TRUE(logged(std::string("check failed at ") + __FILE__ + ":"));
    EXPECT_TRUE(logged(": sums hold"));
#else
    // Debug and sanitizer builds stop at the check, after the line is out.
    EXPECT_DEATH(
        {
            eng::Log::setEcho(true);
            ENG_ASSERT(1 + 1 == 3, "sums hold");
        },
        "check failed at .*AssertTest.cpp:[0-9]+: sums hold");
#endif
}

TEST_F(AssertTest, AReplacedHandlerSeesFailuresOnlyAndTheMessageIsBuiltOnlyThen) {
    // Counts how often the message expression is evaluated: the passing check must leave it at 0
    // and the failing one raise it to 1.
    int built = 0;
    auto message = [&] {
        ++built;
        return std::string("built");
    };
    CheckRecorder recorder;
    ENG_ASSERT(true, message());
    ENG_ASSERT(false, message());
    EXPECT_EQ(built, 1);
    EXPECT_THAT(CheckRecorder::failures(),
                ElementsAre(MatchesRegex(".*AssertTest.cpp:[0-9]+: built")));
}

} // namespace
