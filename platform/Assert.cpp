#include "platform/Assert.h"

#include "platform/Log.h"

#include <cstdlib>
#include <string>

namespace eng {
namespace {

void logAndStop(const char* file, int line, std::string_view message) {
    logFailedCheck(file, line, message);
#ifndef NDEBUG
    // Stopping here leaves the failing call on the stack for the debugger or the core dump.
    std::abort();
#endif
}

AssertHandler& handler() {
    static AssertHandler current = &logAndStop;
    return current;
}

} // namespace

void logFailedCheck(const char* file, int line, std::string_view message) {
    logError("check failed at " + std::string(file) + ":" + std::to_string(line) + ": " +
             std::string(message));
}

AssertHandler setAssertHandler(AssertHandler next) {
    AssertHandler previous = handler();
    handler() = next ? next : &logAndStop;
    return previous;
}

namespace detail {
void assertFailed(const char* file, int line, std::string_view message) {
    handler()(file, line, message);
}
} // namespace detail

} // namespace eng
