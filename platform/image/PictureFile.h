#pragma once

#include "platform/image/JpegCodec.h"
#include "platform/image/RgbaImage.h"

#include <filesystem>
#include <optional>
#include <string>

namespace eng {

// Reads a file's bytes and decodes them (decodePicture): a PNG or a JPEG told apart by its first
// bytes, whatever its name says; nullopt with a log line when the file cannot be read, is
// larger than kMaxPictureBytes (refused before a byte is read) or its bytes do not decode.
std::optional<RgbaImage> readPicture(const std::filesystem::path& file,
                                     const PictureLimits& limits = {});

// Write the picture as PNG or as JPEG, through writeFileAtomically (platform/FileBytes.h): a
// reader finds the old file or the whole new one, never a part. false with a log line when
// they cannot (the target is then as it was).
bool writePng(const std::filesystem::path& file, const RgbaImage& image);
bool writeJpeg(const std::filesystem::path& file, const RgbaImage& image,
               const JpegOptions& options = {});

} // namespace eng
