#include "platform/LogFile.h"

#include "platform/PrintableText.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/stat.h>

namespace eng {

std::filesystem::path LogFile::previousOf(const std::filesystem::path& file) {
    std::filesystem::path previous = file;
    previous += ".1";
    return previous;
}

bool LogFile::open(const std::filesystem::path& file) {
    close();
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    stream_ = std::fopen(file.c_str(), "a");
    if (!stream_) {
        const std::string why = std::strerror(errno);
        std::fprintf(stderr, "[warning] cannot open the log file %s (%s), logging to stderr only\n",
                     printable(file.string()).c_str(), why.c_str());
        return false;
    }
    path_ = file;
    reported_ = false;
    struct stat info {};
    size_ = ::fstat(::fileno(stream_), &info) == 0 ? static_cast<std::uintmax_t>(info.st_size) : 0;
    return true;
}

void LogFile::close() {
    if (stream_) {
        std::fclose(stream_);
        stream_ = nullptr;
    }
    path_.clear();
    size_ = 0;
}

bool LogFile::write(std::string_view text) {
    if (!stream_ || text.empty()) {
        return true;
    }
    if (size_ > 0 && size_ + text.size() > kMaxBytes) {
        startAgain();
        if (!stream_) {
            return false;
        }
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), stream_) == text.size() &&
                         std::fflush(stream_) == 0;
    if (!written) {
        reportOnce("write", errno);
        // What reached the disk is not known; the next write measures from the file's end.
        struct stat info {};
        if (::fstat(::fileno(stream_), &info) == 0) {
            size_ = static_cast<std::uintmax_t>(info.st_size);
        }
        return false;
    }
    size_ += text.size();
    return true;
}

// The file moves to its previous name and a new one starts. When it cannot move (the previous
// name is a folder, say), the file starts again empty in place: the cap holds either way.
void LogFile::startAgain() {
    std::fclose(stream_);
    stream_ = nullptr;
    std::error_code error;
    std::filesystem::rename(path_, previousOf(path_), error);
    const char* mode = "a";
    if (error) {
        reportOnce("move aside", error.value());
        mode = "w";
    }
    stream_ = std::fopen(path_.c_str(), mode);
    if (!stream_) {
        reportOnce("start again", errno);
        path_.clear();
    }
    size_ = 0;
}

void LogFile::reportOnce(const char* what, int error) {
    if (reported_) {
        return;
    }
    reported_ = true;
    std::fprintf(stderr, "[warning] cannot %s the log file %s: %s\n", what,
                 printable(path_.string()).c_str(), std::strerror(error));
}

} // namespace eng
