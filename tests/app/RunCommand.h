#pragma once

// Runs a shell command line as a test's subprocess and keeps what it printed.
#include <cstdio>
#include <string>
#include <sys/wait.h>

struct RunResult {
    int exitCode = -1;  // -1 when the command did not exit normally
    std::string output; // stdout and stderr
};

inline RunResult runCommand(const std::string& command) {
    RunResult result;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) {
        return result;
    }
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) {
        result.output.append(buffer, n);
    }
    const int status = ::pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}
