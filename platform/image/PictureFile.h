#pragma once

#include "platform/image/JpegCodec.h"
#include "platform/image/RgbaImage.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>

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

// Writes bytes the same way: into a new hidden file in the target's folder (a rename only
// replaces atomically within one file system; the file is created afresh, so a link planted
// under its name is not followed), flushed to the disk, then renamed over the target. false
// with the reason in `error` when it cannot; the target is then as it was.
bool writeFileAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                         std::string& error);

} // namespace eng
