#pragma once

#include "platform/image/JpegCodec.h"
#include "platform/image/RgbaImage.h"

#include <filesystem>
#include <optional>

namespace eng {

// Reads a file's bytes and decodes them (decodePicture): a PNG or a JPEG told apart by its first
// bytes, whatever its name says; nullopt with a log line when the file cannot be read or its
// bytes do not decode.
std::optional<RgbaImage> readPicture(const std::filesystem::path& file,
                                     const PictureLimits& limits = {});

// Write the picture as PNG or as JPEG. The bytes go to a temporary file beside the target,
// reach the disk and are then renamed over it, so a reader (or a later run after a crash) finds
// the old file or the whole new one, never a part. false with a log line when they cannot (the
// target is then as it was).
bool writePng(const std::filesystem::path& file, const RgbaImage& image);
bool writeJpeg(const std::filesystem::path& file, const RgbaImage& image,
               const JpegOptions& options = {});

} // namespace eng
