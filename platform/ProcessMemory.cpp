#include "platform/ProcessMemory.h"

#include <fstream>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace eng {

std::optional<long> residentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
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

void releaseFreeHeap() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace eng
