#include "platform/image/PictureFile.h"

#include "platform/Log.h"
#include "platform/image/PictureDecoder.h"
#include "platform/image/PngCodec.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <unistd.h>
#include <vector>

namespace eng {
namespace {

std::string lastError() {
    return std::strerror(errno);
}

bool writeEncoded(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty()) {
        logError("picture " + file.string() + " not written: it could not be encoded");
        return false;
    }
    std::string error;
    if (!writeFileAtomically(file, bytes, error)) {
        logError("picture " + file.string() + " not written: " + error);
        return false;
    }
    return true;
}

} // namespace

bool writeFileAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                         std::string& error) {
    static std::atomic<unsigned> serial{0};
    const std::filesystem::path temp =
        file.parent_path() / ("." + file.filename().string() + "." + std::to_string(::getpid()) +
                              "-" + std::to_string(serial++) + ".part");
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = "cannot create " + temp.string() + ": " + lastError();
        return false;
    }
    bool ok = true;
    for (std::size_t done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (errno != EINTR) {
            error = "cannot write " + temp.string() + ": " + lastError();
            ok = false;
        }
    }
    if (ok && ::fsync(fd) != 0) {
        error = "cannot flush " + temp.string() + ": " + lastError();
        ok = false;
    }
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

std::optional<RgbaImage> readPicture(const std::filesystem::path& file,
                                     const PictureLimits& limits) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        logError("picture " + file.string() + " cannot be opened");
        return std::nullopt;
    }
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    if (in.bad()) {
        logError("picture " + file.string() + " cannot be read");
        return std::nullopt;
    }
    return decodePicture(bytes, file.string(), limits);
}

bool writePng(const std::filesystem::path& file, const RgbaImage& image) {
    return writeEncoded(file, encodePng(image));
}

bool writeJpeg(const std::filesystem::path& file, const RgbaImage& image,
               const JpegOptions& options) {
    return writeEncoded(file, encodeJpeg(image, options));
}

} // namespace eng
