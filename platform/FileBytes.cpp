/*
 * Reads whole files into strings and replaces files in one step, reporting file errors by a false
 * result and a reason. Writing keeps a strict order: create a temporary file, write, flush, close,
 * rename. After the creation, the first step that fails sets the error and skips the later ones
 * except the close, and the temporary file is removed.
 */
#include "platform/FileBytes.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace eng {
namespace {

std::string lastError() {
    return std::strerror(errno);
}

} // namespace

bool readFileText(const std::filesystem::path& file, std::string& text, std::string& why,
                  std::size_t limit) {
    std::error_code ec;
    // Asked first because opening a folder for reading can succeed on POSIX systems. A missing
    // file counts as no folder here, and the open below gives the reason.
    if (std::filesystem::is_directory(file, ec)) {
        why = "it is a folder";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        why = std::error_code(errno, std::generic_category()).message();
        return false;
    }
    if (const auto size = std::filesystem::file_size(file, ec); !ec && size <= limit) {
        text.reserve(size);
    }
    char buffer[1 << 16];
    // The last read is usually short and fails, yet gcount() still holds its bytes: 70000 bytes
    // come as 65536 and then 4464.
    while (text.size() <= limit && (in.read(buffer, sizeof buffer) || in.gcount() > 0)) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) {
        why = "a read error";
        return false;
    }
    return true;
}

bool writeFileAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                         std::string& error) {
    static std::atomic<unsigned> serial{0};
    // Not named after the target, whose name may be as long as the file system allows: at most
    // 33 bytes, unique by process and write.
    const std::filesystem::path temp =
        file.parent_path() /
        (".write-" + std::to_string(::getpid()) + "-" + std::to_string(serial++) + ".part");
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = "cannot create " + temp.string() + ": " + lastError();
        return false;
    }
    bool ok = true;
    for (std::size_t done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // write() may take only part of the bytes, so the next turn goes on from done.
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (errno != EINTR) {
            error = "cannot write " + temp.string() + ": " + lastError();
            ok = false;
        }
    }
    // Flushed before the rename, or a crash could leave the target's name on data that never
    // reached the disk.
    if (ok && ::fsync(fd) != 0) {
        error = "cannot flush " + temp.string() + ": " + lastError();
        ok = false;
    }
    // Closed even after a failure, so the descriptor does not leak; testing ok keeps the earlier
    // error.
    if (::close(fd) != 0 && ok) {
        error = "cannot close " + temp.string() + ": " + lastError();
        ok = false;
    }
    if (ok && ::rename(temp.c_str(), file.c_str()) != 0) {
        error = "cannot rename " + temp.string() + ": " + lastError();
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
    }
    return ok;
}

} // namespace eng
