// Counts how often the game opens each stored promotion picture in a run, from outside: the
// kernel reports every open of a file in the data folder (inotify), whoever opens it.
#include "tests/app/HeadlessRunFixture.h"
#include "tests/platform/XvfbRerun.h"

#include <map>
#include <sys/inotify.h>

namespace {

// The opens of each file directly in `folder` while `run` goes.
template <class Run> std::map<std::string, int> opensDuring(const fs::path& folder, Run run) {
    const int watcher = inotify_init1(IN_NONBLOCK);
    EXPECT_GE(watcher, 0);
    EXPECT_GE(inotify_add_watch(watcher, folder.c_str(), IN_OPEN), 0);
    run();
    std::map<std::string, int> opens;
    alignas(inotify_event) char buffer[1 << 16];
    for (ssize_t n; (n = ::read(watcher, buffer, sizeof buffer)) > 0;) {
        for (char* at = buffer; at < buffer + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            if (event->len > 0) {
                ++opens[event->name];
            }
            at += sizeof(inotify_event) + event->len;
        }
    }
    ::close(watcher);
    return opens;
}

class StoredPictureOpens : public HeadlessRun {};

// The loader decodes a stored picture and hands it to the drawing side, which then draws it
// without reading its file again: one open per picture in a window run, as in a headless one,
// however many lists show it.
TEST_F(StoredPictureOpens, AWindowRunOpensEachStoredPictureOnceAsAHeadlessRunDoes) {
    if (!xvfb::installed()) {
        GTEST_SKIP() << "xvfb-run is not installed (tools/setup.sh installs it)";
    }
    ASSERT_EQ(run("--frames 30").exitCode, 0); // stores the bundled feed's pictures
    std::vector<std::string> pictures;
    for (const auto& file : fs::directory_iterator(dir / "data")) {
        const std::string name = file.path().filename().string();
        if (name.starts_with("velmora_")) {
            pictures.push_back(name);
        }
    }
    ASSERT_EQ(pictures.size(), 6u);

    RunResult headless, window;
    const auto headlessOpens = opensDuring(dir / "data", [&] { headless = run("--frames 60"); });
    const auto windowOpens = opensDuring(dir / "data", [&] {
        window =
            runCommand(xvfb::command("1280x720x24") + std::string(KOLVARAN_EXE) + " --data-dir " +
                       (dir / "data").string() + " --frames 60 --width 1280 --height 720");
    });
    ASSERT_EQ(headless.exitCode, 0) << headless.output.substr(0, 2000);
    ASSERT_EQ(window.exitCode, 0) << window.output.substr(0, 2000);
    for (const std::string& name : pictures) {
        const auto count = [&name](const std::map<std::string, int>& opens) {
            const auto it = opens.find(name);
            return it == opens.end() ? 0 : it->second;
        };
        EXPECT_EQ(count(headlessOpens), 1) << name;
        EXPECT_EQ(count(windowOpens), 1) << name;
    }
}

} // namespace
