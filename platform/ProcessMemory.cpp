#include "platform/ProcessMemory.h"

#include <fstream>
#include <string>
#include <string_view>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace eng {

namespace {

// A field of the kernel's account of this process, "VmRSS:" for one, in kilobytes.
std::optional<long> statusKilobytes(std::string_view field) {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == field) {
            long kilobytes = 0;
            if (status >> kilobytes) {
                return kilobytes;
            }
            return std::nullopt;
        }
        status.ignore(4096, '\n');
    }
    return std::nullopt;
}

} // namespace

std::optional<long> residentKilobytes() {
    return statusKilobytes("VmRSS:");
}

std::optional<long> peakResidentKilobytes() {
    return statusKilobytes("VmHWM:");
}

void releaseFreeHeap() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace eng
