/*
 * Moves pictures between files and memory. Reading loads the whole file and leaves the choice of
 * format to decodePicture; both writers encode fully in memory and share one helper for storing
 * the result, so a picture that cannot be encoded never touches the target file.
 */
#include "platform/image/PictureFile.h"

#include "platform/FileBytes.h"
#include "platform/Log.h"
#include "platform/image/PictureDecoder.h"
#include "platform/image/PngCodec.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace eng {
namespace {

// An empty vector is the encoders' sign of failure. They log the reason without knowing the file,
// so the line here adds its name.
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

std::optional<RgbaImage> readPicture(const std::filesystem::path& file,
                                     const PictureLimits& limits) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    // If the size cannot be told, the check is passed over and opening the file decides.
    if (!error && size > kMaxPictureBytes) {
        logError("picture " + file.string() + " is larger than " +
                 std::to_string(kMaxPictureBytes) + " bytes: not read");
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        logError("picture " + file.string() + " cannot be opened");
        return std::nullopt;
    }
    // Stream buffer iterators copy raw characters, so bytes that look like whitespace are kept.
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
