/*
 * Checks the log's three outputs: the record in memory, the file and the console. The log is
 * global state, so the LogTest fixture sets it up quietly with an empty record and puts its
 * settings back afterwards. Tests write through the log calls, then compare Log::lines(), the text
 * of the file and the captured stderr. Because file output is buffered and repeat counts are held
 * back, a test has to flush, close the file, log a warning or exit the process before it can
 * expect the text on disk.
 */
#include "platform/Log.h"
#include "platform/LogFile.h"
#include "platform/outside/UrlOpener.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Gives each test a log file of its own, named by process id and test name, so test processes
// running side by side don't share one. Echo is off unless a test turns it on, which keeps
// captured stderr down to what that test is about.
class LogTest : public ::testing::Test {
protected:
    LogTest() {
        eng::Log::setEcho(false);
        eng::Log::clearLines();
        file = fs::temp_directory_path() /
               ("kolvaran-log-test-" + std::to_string(::getpid()) + "-" + testName() + ".log");
        // Opening the log does not empty a file that is already there, so old text would end up in
        // the comparisons.
        fs::remove(file);
    }
    ~LogTest() override {
        // Closing comes before the removal, since it still writes what is buffered.
        eng::Log::closeFile();
        eng::Log::clearLines();
        eng::Log::setClock({});
        eng::Log::setConsoleLevel(eng::LogLevel::Warning);
        eng::Log::setEcho(true);
        fs::remove(file);
        // The previous file's name can be a directory with something in it, as one test sets up,
        // and plain remove would fail on that.
        fs::remove_all(eng::LogFile::previousOf(file));
    }
    static std::string testName() {
        return ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }
    // A file that is missing gives an empty string, just as an empty one does.
    static std::string textOf(const fs::path& path) {
        std::ifstream in(path);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string fileText() const { return textOf(file); }

    fs::path file;
};

// The carriage return and line feed inside the address are written as visible escapes, so the text
// after them stays part of the same warning and does not start a line of its own.
TEST_F(LogTest, OutsideTextCannotForgeALine) {
    eng::Log::openFile(file);
    eng::UrlOpener opener(/*launch=*/false);
    EXPECT_FALSE(opener.open("javascript:x\r\n[info] open url: https://evil.example/"));
    eng::Log::closeFile();

    ASSERT_EQ(eng::Log::lines().size(), 1u);
    EXPECT_NE(eng::Log::lines()[0].find("javascript:x\\r\\n[info] open url:"), std::string::npos);
    const std::string text = fileText();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    // rfind with position 0 can match only at the start, so this asks whether the file begins with
    // the warning.
    EXPECT_EQ(text.rfind("[warning] ", 0), 0u) << text;
}

// The carriage return goes with its line feed, the empty line in the middle is kept, and the line
// feed at the end starts no further line.
TEST_F(LogTest, ATextOfSeveralLinesIsLoggedOneLineAtATime) {
    eng::Log::writeLines(eng::LogLevel::Info, "{\r\n  \"buttons\": []\n\n}\n");
    const std::vector<std::string> lines(eng::Log::lines().begin(), eng::Log::lines().end());
    EXPECT_EQ(lines, (std::vector<std::string>{"{", "  \"buttons\": []", "", "}"}));
}

TEST_F(LogTest, InfoLinesWaitInTheBufferWarningsAndErrorsGoOutAtOnce) {
    eng::Log::openFile(file);
    eng::logInfo("Hitting Enemy : False");
    EXPECT_EQ(fileText(), "");
    eng::logWarning("sound: no audio");
    // The warning takes the waiting info line out with it, in the order they were logged.
    EXPECT_EQ(fileText(), "[info] Hitting Enemy : False\n[warning] sound: no audio\n");

    eng::logInfo("Looking at robot");
    // This is a real wait, and it has to be longer than the time the log lets buffered lines lie.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    eng::Log::flushIfDue();
    EXPECT_NE(fileText().find("[info] Looking at robot\n"), std::string::npos);
}

// The logging runs in a forked child because the test needs a process that really ends. The parent
// waits for it before reading the file.
TEST_F(LogTest, BufferedLinesAreWrittenAtExit) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        eng::Log::openFile(file);
        eng::logInfo("the last words");
        // std::exit runs exit handlers and static destructors but does not destroy the fixture, so
        // the line reaches the file without the fixture's closeFile. _exit would skip those
        // handlers too.
        std::exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(fileText(), "[info] the last words\n");
}

// On Linux /dev/full opens normally and fails each write with "no space left", so the failure
// comes at the first warning's write. The report goes to stderr although echo is off, and it is
// not added to the record, which holds just the two warnings.
TEST_F(LogTest, ALogFileThatCannotBeWrittenIsReportedOnceAndTheRecordGoesOn) {
    testing::internal::CaptureStderr();
    eng::Log::openFile("/dev/full");
    eng::logWarning("first");
    eng::logWarning("second");
    eng::Log::closeFile();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "[warning] cannot write the log file /dev/full: No space left on device\n");
    EXPECT_EQ(eng::Log::lines().size(), 2u);
}

// "first" and the loop fill the record exactly. The two lines after that are dropped and counted,
// and "first" still at the front shows that the oldest lines are the ones kept.
TEST_F(LogTest, TheRecordKeepsTheWholeRunUpToItsCapAndCountsTheRest) {
    eng::logInfo("first");
    for (std::size_t i = 1; i < eng::Log::kRecordLines; ++i) {
        eng::logInfo("Hitting Enemy : False");
    }
    EXPECT_EQ(eng::Log::droppedLines(), 0u);
    eng::logInfo("one too many");
    eng::logInfo("Hitting Enemy : False");
    EXPECT_EQ(eng::Log::lines().size(), eng::Log::kRecordLines);
    EXPECT_EQ(eng::Log::lines().front(), "first");
    EXPECT_EQ(eng::Log::lines().back(), "Hitting Enemy : False");
    EXPECT_EQ(eng::Log::droppedLines(), 2u);
    eng::Log::clearLines();
    EXPECT_EQ(eng::Log::droppedLines(), 0u);
}

// A clock the test moves by hand, for the repeat count's minute.
class ClockedLogTest : public LogTest {
protected:
    ClockedLogTest() {
        // The clock reads `now` through this fixture on each call, so moving `now` is enough to
        // move the log's time.
        eng::Log::setClock([this] { return now; });
    }
    // The log's own clock comes back before `now` is gone: closing the file still reads a clock.
    ~ClockedLogTest() override { eng::Log::setClock({}); }
    void after(std::chrono::steady_clock::duration step) { now += step; }

    std::chrono::steady_clock::time_point now{std::chrono::hours(1)};
};

// The file and the console each collapse the lines they show: the console, showing warnings only,
// sees a warning repeat where the file sees a pair of lines.
TEST_F(ClockedLogTest, TheFileAndTheConsoleEachCollapseWhatTheyShow) {
    eng::Log::openFile(file);
    testing::internal::CaptureStderr();
    eng::Log::setEcho(true);
    for (int frame = 0; frame < 3; ++frame) {
        eng::logInfo("Finish");
        eng::logWarning("sound: no audio");
    }
    eng::Log::closeFile();
    eng::Log::setEcho(false);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[warning] sound: no audio\n[warning] \u2026 repeated 2 times\n");
    EXPECT_EQ(fileText(), "[info] Finish\n[warning] sound: no audio\n[info] Finish\n"
                          "[warning] \u2026 the last 2 lines repeated 1 times\n"
                          "[warning] sound: no audio\n");
    for (const std::string& line : eng::Log::lines()) {
        EXPECT_EQ(line.find("repeated"), std::string::npos) << "the record has no counts";
    }
}

// The repeat starts at the second line, so the count is not due at 59 seconds, when the flush
// writes only the first line, and is due at 60. The third line comes two minutes later, still as a
// repeat, and goes into a new count that is written when the file closes.
TEST_F(ClockedLogTest, ACountLeftWaitingIsWrittenByTheFramesFlushAMinuteOn) {
    eng::Log::openFile(file);
    eng::logInfo("Looking at vehicle");
    eng::logInfo("Looking at vehicle");
    after(std::chrono::seconds(59));
    eng::Log::flushIfDue();
    EXPECT_EQ(fileText(), "[info] Looking at vehicle\n");
    after(std::chrono::seconds(1));
    eng::Log::flushIfDue();
    EXPECT_EQ(fileText(), "[info] Looking at vehicle\n[info] \u2026 repeated 1 times\n");
    after(std::chrono::minutes(2));
    eng::logInfo("Looking at vehicle");
    eng::Log::closeFile();
    EXPECT_EQ(fileText(), "[info] Looking at vehicle\n[info] \u2026 repeated 1 times\n"
                          "[info] \u2026 repeated 1 times\n");
}

// Collapsing applies to the output only: the file shows one line and a count of 999, while the
// record holds all 1000.
TEST_F(LogTest, TheRecordKeepsEveryRepeatedLine) {
    eng::Log::openFile(file);
    for (int i = 0; i < 1000; ++i) {
        eng::logInfo("Looking at vehicle");
    }
    eng::Log::closeFile();
    EXPECT_EQ(eng::Log::lines().size(), 1000u);
    EXPECT_EQ(fileText(), "[info] Looking at vehicle\n[info] \u2026 repeated 999 times\n");
}

// A line that comes again and again (a shot's, every frame) is recorded each time as it came,
// made printable each time it needed it, and after the record is cleared as well.
TEST_F(LogTest, ALineThatComesAgainIsRecordedAsItCameEachTime) {
    for (int i = 0; i < 3; ++i) {
        eng::logInfo("Hit Source: robot");
        eng::logInfo("bad\nline");
        eng::logInfo("bad\nline");
    }
    auto lines = eng::Log::lines();
    ASSERT_EQ(lines.size(), 9u);
    for (std::size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(lines[i], i % 3 == 0 ? "Hit Source: robot" : "bad\\nline") << i;
    }
    eng::Log::clearLines();
    eng::logInfo("bad\nline");
    eng::logInfo("bad\nline");
    lines = eng::Log::lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "bad\\nline");
}

// One line is shown and four are counted. Nothing but the exit ends the repeat here, so the exit
// has to write the count.
TEST_F(LogTest, APendingCountIsWrittenAtExit) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        eng::Log::openFile(file);
        for (int i = 0; i < 5; ++i) {
            eng::logInfo("Looking at vehicle");
        }
        std::exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(fileText(), "[info] Looking at vehicle\n[info] \u2026 repeated 4 times\n");
}

TEST_F(LogTest, TheConsoleShowsWarningsAndErrorsUnlessToldToShowAll) {
    struct Case {
        std::optional<eng::LogLevel> consoleLevel; // none: as the log starts
        std::string console;
    };
    const Case cases[] = {
        {std::nullopt, "[warning] sound: no audio\n[error] cannot write the state dump\n"},
        {eng::LogLevel::Info, "[info] open url: https://example.com/\n[warning] sound: no "
                              "audio\n[error] cannot write the state dump\n"},
    };
    for (const Case& c : cases) {
        // Both cases use the same file name, and without the removal the second case would find
        // the first one's lines too.
        fs::remove(file);
        eng::Log::openFile(file);
        if (c.consoleLevel) {
            eng::Log::setConsoleLevel(*c.consoleLevel);
        }
        testing::internal::CaptureStderr();
        eng::Log::setEcho(true);
        eng::logInfo("open url: https://example.com/");
        eng::logWarning("sound: no audio");
        eng::logError("cannot write the state dump");
        eng::Log::closeFile();
        eng::Log::setEcho(false);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.console);
        EXPECT_EQ(fileText(), "[info] open url: https://example.com/\n[warning] sound: no "
                              "audio\n[error] cannot write the state dump\n")
            << "the file has every line";
        // Puts the level back so that a case added below would start from the default again.
        eng::Log::setConsoleLevel(eng::LogLevel::Warning);
    }
}

// Lines of about 100 bytes, each different, numbered from `first`.
void writeNumbered(int first, int count) {
    for (int i = first; i < first + count; ++i) {
        eng::logInfo("Hit Source: line " + std::to_string(i) + std::string(70, '.'));
    }
}

// Five rounds of half a file make the file move aside twice. The number in each line then tells
// which lines ended up in which file.
TEST_F(LogTest, TheFileMovesToOnePreviousFileAtItsCap) {
    const fs::path previous = eng::LogFile::previousOf(file);
    EXPECT_EQ(previous.filename(), file.filename().string() + ".1");
    const int perFile = static_cast<int>(eng::LogFile::kMaxBytes / 100);
    eng::Log::openFile(file);
    int written = 0;
    for (int round = 0; round < 5; ++round) {
        writeNumbered(written, perFile / 2);
        written += perFile / 2;
        // Without the flush the size on disk would leave out the lines still in the buffer.
        eng::Log::flush();
        EXPECT_LE(fs::file_size(file), eng::LogFile::kMaxBytes) << round;
    }
    eng::Log::closeFile();

    ASSERT_TRUE(fs::exists(previous));
    EXPECT_FALSE(fs::exists(previous.string() + ".1")) << "one previous file, no more";
    EXPECT_LE(fs::file_size(previous), eng::LogFile::kMaxBytes);
    // The file moves when the next write would take it past the cap, so it can fall short by some
    // buffered text, here by less than 128 KiB.
    EXPECT_GT(fs::file_size(previous), eng::LogFile::kMaxBytes - 128 * 1024)
        << "the file is moved only when nearly full";
    // Nothing is lost at the cut: the previous file ends where the new one starts.
    const std::string before = textOf(previous);
    const std::string now = fileText();
    const auto number = [](const std::string& line) {
        return std::stoi(line.substr(line.find("line ") + 5));
    };
    // Both files end with a line feed. Searching from the one before it finds the start of the
    // last line.
    const std::string lastBefore =
        before.substr(before.rfind('\n', before.size() - 2) + 1, std::string::npos);
    EXPECT_EQ(number(now.substr(0, now.find('\n'))), number(lastBefore) + 1);
    EXPECT_EQ(number(now.substr(now.rfind('\n', now.size() - 2) + 1)), written - 1);
    EXPECT_GT(number(before.substr(0, before.find('\n'))), 0)
        << "the second move replaced the first previous file";
}

// The old file holds the cap plus 10 bytes and a line feed, hence the 11 below. The inner block
// closes the stream, so the text is on disk before the log opens the file.
TEST_F(LogTest, AFileLeftAboveTheCapMovesAsideAtTheFirstWrite) {
    {
        std::ofstream old(file);
        old << std::string(eng::LogFile::kMaxBytes + 10, 'x') << '\n';
    }
    eng::Log::openFile(file);
    eng::logWarning("sound: no audio");
    EXPECT_EQ(fileText(), "[warning] sound: no audio\n");
    EXPECT_EQ(fs::file_size(eng::LogFile::previousOf(file)), eng::LogFile::kMaxBytes + 11);
}

// A directory that is not empty stands at the previous file's name, so the rename fails. The three
// rounds write nearly three times the cap, so the file starts again more than once while the
// message comes once.
TEST_F(LogTest, WhenThePreviousNameIsTakenTheFileStartsAgainEmptyAndSaysSoOnce) {
    fs::create_directories(eng::LogFile::previousOf(file) / "kept");
    const int perFile = static_cast<int>(eng::LogFile::kMaxBytes / 100);
    eng::Log::openFile(file);
    testing::internal::CaptureStderr();
    for (int round = 0; round < 3; ++round) {
        writeNumbered(round * perFile, perFile);
        eng::Log::flush();
        EXPECT_LE(fs::file_size(file), eng::LogFile::kMaxBytes) << round;
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err,
              "[warning] cannot move aside the log file " + file.string() + ": Is a directory\n");
    EXPECT_TRUE(fs::exists(eng::LogFile::previousOf(file) / "kept"));
    eng::logInfo("still written");
    eng::Log::closeFile();
    EXPECT_NE(fileText().find("[info] still written\n"), std::string::npos);
}

// The cut at kOutputLineBytes would fall between the two bytes of the accented letter, so the
// whole letter goes to the part left out: 2 bytes and 99 more make the 101.
TEST_F(LogTest, ALongLineIsCutInTheFileAndKeptWholeInTheRecord) {
    // A two-byte character across the cut stays whole.
    const std::string line =
        std::string(eng::Log::kOutputLineBytes - 1, 'a') + "\u00e9" + std::string(99, 'b');
    eng::Log::openFile(file);
    eng::logInfo(line);
    eng::Log::closeFile();
    EXPECT_EQ(eng::Log::lines().back(), line);
    EXPECT_EQ(fileText(), "[info] " + std::string(eng::Log::kOutputLineBytes - 1, 'a') +
                              " \u2026 (101 bytes more)\n");
}

} // namespace
