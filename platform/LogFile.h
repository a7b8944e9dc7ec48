#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string_view>

namespace eng {

// The log file on disk, appended to and kept at most kMaxBytes long: a write that would take it
// past that moves it to the previous file (the same name with ".1" added, replacing an older
// one) and starts a new file. A write never exceeds kMaxBytes on its own (the log cuts long lines
// and writes its buffer in pieces far below it), so the file stays under the cap.
//
// Trouble is reported on stderr, once until the file is opened again: the log cannot log it.
class LogFile {
public:
    static constexpr std::uintmax_t kMaxBytes = std::uintmax_t{4} << 20;

    LogFile() = default;
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;
    ~LogFile() { close(); }

    static std::filesystem::path previousOf(const std::filesystem::path& file);

    // Opens `file` for appending (its parent folder made if need be); false, reported, when it
    // cannot be opened.
    bool open(const std::filesystem::path& file);
    void close();
    bool isOpen() const { return stream_ != nullptr; }
    // Empty when no file is open.
    const std::filesystem::path& path() const { return path_; }
    // How long the open file is.
    std::uintmax_t size() const { return size_; }

    // Writes `text` whole, first moving the file aside if `text` would take it past kMaxBytes.
    // False when it was not written (a full disk): the text is dropped.
    bool write(std::string_view text);

private:
    void startAgain();
    void reportOnce(const char* what, int error);

    std::FILE* stream_ = nullptr;
    std::filesystem::path path_;
    std::uintmax_t size_ = 0;
    bool reported_ = false;
};

} // namespace eng
