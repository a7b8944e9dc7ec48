/*
 * Writes two texts in turn to a file whose name is 255 bytes long, reads each one back, and checks
 * that the directory then holds a single entry.
 */
#include "platform/FileBytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The temporary file a write goes through must fit beside any name the file system takes.
TEST(FileBytes, ATargetNamedAtTheFileSystemsLongestIsWrittenAndReplacedLeavingNothingElse) {
    const fs::path dir =
        fs::temp_directory_path() / ("kolvaran-file-bytes-" + std::to_string(::getpid()));
    // A directory left by an earlier process with the same id would spoil the entry count at the
    // end.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path target = dir / (std::string(251, 'n') + ".jpg"); // 255 bytes
    for (const std::string text : {"first", "second"}) {
        std::string error;
        ASSERT_TRUE(eng::writeFileAtomically(
            target, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, error))
            << error;
        std::string read, why;
        ASSERT_TRUE(eng::readFileText(target, read, why)) << why;
        EXPECT_EQ(read, text);
    }
    // The iterator skips "." and "..", so a leftover temporary file would make this 2.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    fs::remove_all(dir);
}

} // namespace
