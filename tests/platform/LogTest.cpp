#include "platform/Log.h"
#include "platform/outside/UrlOpener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class LogTest : public ::testing::Test {
protected:
    LogTest() {
        eng::Log::setEcho(false);
        eng::Log::clearLines();
        file = fs::temp_directory_path() /
               ("kolvaran-log-test-" + std::to_string(::getpid()) + "-" + testName() + ".log");
        fs::remove(file);
    }
    ~LogTest() override {
        eng::Log::closeFile();
        eng::Log::clearLines();
        eng::Log::setEcho(true);
        fs::remove(file);
    }
    static std::string testName() {
        return ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }
    std::string fileText() const {
        std::ifstream in(file);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path file;
};

TEST_F(LogTest, OutsideTextCannotForgeALine) {
    eng::Log::openFile(file);
    eng::UrlOpener opener(/*launch=*/false);
    EXPECT_FALSE(opener.open("javascript:x\r\n[info] open url: https://evil.example/"));
    eng::Log::closeFile();

    ASSERT_EQ(eng::Log::lines().size(), 1u);
    EXPECT_NE(eng::Log::lines()[0].find("javascript:x\\r\\n[info] open url:"), std::string::npos);
    const std::string text = fileText();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_EQ(text.rfind("[warning] ", 0), 0u) << text;
}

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
    EXPECT_EQ(fileText(), "[info] Hitting Enemy : False\n[warning] sound: no audio\n");

    eng::logInfo("Looking at robot");
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    eng::Log::flushIfDue();
    EXPECT_NE(fileText().find("[info] Looking at robot\n"), std::string::npos);
}

TEST_F(LogTest, BufferedLinesAreWrittenAtExit) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        eng::Log::openFile(file);
        eng::logInfo("the last words");
        std::exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(fileText(), "[info] the last words\n");
}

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

} // namespace
