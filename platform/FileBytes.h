#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <span>
#include <string>

namespace eng {

// Reads the whole file into `text`, or false with the reason in `why` ("it is a folder", the
// system's word for why it cannot be opened, "a read error"): a folder is never read as empty
// text. Reading stops one byte past `limit`, so a device that never ends stops there too; the
// caller tells a file that was too long by `text.size() > limit`.
bool readFileText(const std::filesystem::path& file, std::string& text, std::string& why,
                  std::size_t limit = std::numeric_limits<std::size_t>::max() - 1);

// Writes bytes into a new hidden file in the target's folder (a rename only replaces
// atomically within one file system; the file is created afresh, so a link planted under its
// name is not followed), flushed to the disk, then renamed over the target: a reader, or a
// later run after a crash, finds the old file or the whole new one, never a part. The hidden
// file is ".write-PID-N.part" whatever the target is called, so any name the file system takes
// can be written. false with the reason in `error` when it cannot; the target is then as it was.
bool writeFileAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                         std::string& error);

} // namespace eng
