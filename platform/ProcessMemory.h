#pragma once

#include <optional>

namespace eng {

// The process's memory as the operating system counts it.

// The resident set (VmRSS) in kilobytes; empty where the system does not tell it.
std::optional<long> residentKilobytes();
// Its peak over the run so far (VmHWM), the same way.
std::optional<long> peakResidentKilobytes();

// Hands the heap's free pages back to the system (glibc's malloc_trim; nothing elsewhere). The
// allocator keeps what a scene frees for the next one and returns it only from the top of its
// heap, so on a phone the memory of a level played long ago would stay counted against the game.
void releaseFreeHeap();

} // namespace eng
