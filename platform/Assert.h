#pragma once

#include <string_view>

namespace eng {

// Checked assumptions: a programmer's mistake (a null handle dereferenced, an object made the
// child of its own descendant), never bad data from outside, which gets a log line and a safe
// path instead. `ENG_ASSERT(condition, message)` calls the handler when the condition is false;
// the message is only built then. The default handler logs "check failed at FILE:LINE: MESSAGE"
// as an error and, in debug and sanitizer builds, stops the program there; release builds log
// and carry on with the code that follows the check.
using AssertHandler = void (*)(const char* file, int line, std::string_view message);

// What every build does with a failed check: the error line above. A replacing handler may call
// it to keep the line.
void logFailedCheck(const char* file, int line, std::string_view message);

// Replaces the handler (tests record the failure instead of stopping); returns the previous
// one. nullptr restores the default.
AssertHandler setAssertHandler(AssertHandler handler);

namespace detail {
void assertFailed(const char* file, int line, std::string_view message);
} // namespace detail

} // namespace eng

#define ENG_ASSERT(condition, message)                                                             \
    ((condition) ? static_cast<void>(0)                                                            \
                 : ::eng::detail::assertFailed(__FILE__, __LINE__, (message)))
