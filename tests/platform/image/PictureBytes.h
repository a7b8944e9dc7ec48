#pragma once

// Pictures as bytes for the decoder's tests: JPEGs made by libjpeg itself (so the decoder is not
// checked against our own encoder alone), and headers rewritten to claim another size.
#include <turbojpeg.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace picture_bytes {

using Bytes = std::vector<std::uint8_t>;

// A JPEG of one flat colour.
inline Bytes flatJpeg(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::vector<unsigned char> rgb;
    for (int i = 0; i < width * height; ++i) {
        rgb.insert(rgb.end(), {r, g, b});
    }
    tjhandle encoder = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    Bytes out;
    if (tjCompress2(encoder, rgb.data(), width, 0, height, TJPF_RGB, &jpeg, &size, TJSAMP_444, 95,
                    0) == 0) {
        out.assign(jpeg, jpeg + size);
    }
    tjFree(jpeg);
    tjDestroy(encoder);
    return out;
}

inline std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

inline void putBigEndian(Bytes& bytes, std::size_t at, std::uint32_t value, int length) {
    for (int i = 0; i < length; ++i) {
        bytes[at + std::size_t(i)] = std::uint8_t((value >> (8 * (length - 1 - i))) & 0xFF);
    }
}

// The PNG with its header claiming width × height (its checksum made to match), its rows as
// they were.
inline Bytes pngClaiming(Bytes png, std::uint32_t width, std::uint32_t height) {
    // The signature (8), then IHDR's length (4), its type (4) and width and height (4 each).
    putBigEndian(png, 16, width, 4);
    putBigEndian(png, 20, height, 4);
    putBigEndian(png, 29, crc32(png.data() + 12, 17), 4);
    return png;
}

// The JPEG with its (baseline) frame header claiming width × height.
inline Bytes jpegClaiming(Bytes jpeg, std::uint16_t width, std::uint16_t height) {
    for (std::size_t i = 0; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            putBigEndian(jpeg, i + 5, height, 2);
            putBigEndian(jpeg, i + 7, width, 2);
            break;
        }
    }
    return jpeg;
}

inline Bytes cut(Bytes bytes, std::size_t keep) {
    bytes.resize(std::min(keep, bytes.size()));
    return bytes;
}

inline Bytes slurp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void spit(const std::filesystem::path& file, const Bytes& bytes) {
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

} // namespace picture_bytes
