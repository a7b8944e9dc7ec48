#include "platform/outside/SystemOpener.h"

#include "platform/Log.h"

#include <array>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace eng {

bool launchSystemOpener(const std::string& url) {
    // xdg-open gets the address as its one argument; no shell ever sees it.
    std::string program = "xdg-open";
    std::array<char*, 3> argv = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        logWarning("open url: xdg-open could not be started");
        return false;
    }
    // The opener may take a while to hand the address over; reap it off the main thread so
    // the frame never waits on it.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

} // namespace eng
