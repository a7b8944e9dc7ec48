#pragma once

#include "platform/Assert.h"

#include <string>
#include <vector>

// For its lifetime failed checks are logged and recorded ("FILE:LINE: MESSAGE") instead of
// stopping the test: what a release build does, so a test can show what the code does after the
// check.
class CheckRecorder {
public:
    CheckRecorder() : previous_(eng::setAssertHandler(&record)) { failures().clear(); }
    ~CheckRecorder() { eng::setAssertHandler(previous_); }
    CheckRecorder(const CheckRecorder&) = delete;
    CheckRecorder& operator=(const CheckRecorder&) = delete;

    static std::vector<std::string>& failures() {
        static std::vector<std::string> list;
        return list;
    }

private:
    static void record(const char* file, int line, std::string_view message) {
        eng::logFailedCheck(file, line, message);
        failures().push_back(std::string(file) + ":" + std::to_string(line) + ": " +
                             std::string(message));
    }

    eng::AssertHandler previous_;
};
