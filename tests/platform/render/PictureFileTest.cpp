/*
 * Checks picture files on disk: the PNG round trip, choosing a decoder by content, finding a file
 * for a name, and refusing oversized headers. The tests work in temporary folders of their own and
 * remove them at the end. Tests that provoke read failures switch the log's echo off first and on
 * again afterwards; the size test also reads the kept log lines to learn why a file was refused.
 */
#include "platform/render/PngFile.h"

#include "tests/platform/WorldFixture.h"

#include <filesystem>
#include <fstream>

namespace {

TEST(PngFile, RoundTripsPixelsAndRefusesBadFiles) {
    eng::Log::setEcho(false);
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto dir =
        std::filesystem::temp_directory_path() / ("kolvaran-png-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    eng::RgbaImage image{3, 2, {}};
    // The 24 bytes run from 0 to 230 in steps of 10, all different, so swapped channels, rows or a
    // lost alpha would show.
    for (int i = 0; i < 3 * 2 * 4; ++i) {
        image.pixels.push_back(static_cast<std::uint8_t>(i * 10));
    }
    ASSERT_TRUE(eng::writePng(dir / "a.png", image));
    const auto back = eng::readPng(dir / "a.png");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 3);
    EXPECT_EQ(back->height, 2);
    EXPECT_EQ(back->pixels, image.pixels);

    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // read.
    std::ofstream(dir / "bad.png") << "not a picture";
    EXPECT_FALSE(eng::readPng(dir / "bad.png"));
    EXPECT_FALSE(eng::readPng(dir / "missing.png"));
    EXPECT_FALSE(eng::writePng(dir / "empty.png", eng::RgbaImage{}));
    std::filesystem::remove_all(dir);
    eng::Log::setEcho(true);
}

} // namespace

#include "platform/render/PictureFile.h"
#include "platform/render/TextureCache.h"

#include <turbojpeg.h>

namespace {

TEST(PictureFile, ReadsJpegAndPngByTheirBytesNotTheirNames) {
    eng::Log::setEcho(false);
    const auto dir =
        std::filesystem::temp_directory_path() / ("kolvaran-picture-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // An orange 16 x 8 JPEG, as a downloaded picture would be.
    std::vector<unsigned char> rgb;
    for (int i = 0; i < 16 * 8; ++i) {
        rgb.insert(rgb.end(), {240, 120, 20});
    }
    tjhandle encoder = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    // A null buffer with size 0 makes the library allocate the output, which is why tjFree
    // releases it. The pitch of 0 means tightly packed rows.
    ASSERT_EQ(tjCompress2(encoder, rgb.data(), 16, 0, 8, TJPF_RGB, &jpeg, &size, TJSAMP_444, 95, 0),
              0);
    std::ofstream(dir / "photo.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(jpeg), static_cast<std::streamsize>(size));
    tjFree(jpeg);
    tjDestroy(encoder);

    const auto photo = eng::readPicture(dir / "photo.dat");
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->width, 16);
    EXPECT_EQ(photo->height, 8);
    // JPEG is lossy, so colours may drift a little. It carries no alpha, which must therefore come
    // back opaque.
    EXPECT_NEAR(photo->pixels[0], 240, 6);
    EXPECT_NEAR(photo->pixels[1], 120, 6);
    EXPECT_NEAR(photo->pixels[2], 20, 6);
    EXPECT_EQ(photo->pixels[3], 255);

    // The opposite mismatch: PNG bytes under a JPEG name, which must come back exactly, alpha
    // included.
    eng::RgbaImage png{1, 1, {1, 2, 3, 4}};
    ASSERT_TRUE(eng::writePng(dir / "named.jpg", png));
    const auto named = eng::readPicture(dir / "named.jpg");
    ASSERT_TRUE(named);
    EXPECT_EQ(named->pixels, png.pixels);

    std::ofstream(dir / "text.png") << "hello";
    // These bytes begin like a real JPEG, so recognising the type is not enough and the decoder
    // itself has to report the failure.
    std::ofstream(dir / "cut.jpg", std::ios::binary) << "\xFF\xD8\xFF\xE0 cut short";
    EXPECT_FALSE(eng::readPicture(dir / "text.png"));
    EXPECT_FALSE(eng::readPicture(dir / "cut.jpg"));
    EXPECT_FALSE(eng::readPicture(dir / "missing.png"));
    std::filesystem::remove_all(dir);
    eng::Log::setEcho(true);
}

TEST(PictureFile, NamesResolveUnderTheAssetsFolderInOrder) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("kolvaran-resolve-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "pictures");
    for (const char* file : {"pictures/photo.jpg", "pictures/icon.png", "icon.png", "logo.png",
                             "pictures/both.png", "pictures/both.jpg"}) {
        // The content is no picture at all, because resolving a name looks for files without
        // decoding them.
        std::ofstream(dir / file) << "x";
    }
    struct Case {
        std::string name;
        std::filesystem::path found; // empty: none
    };
    // The cases fix the precedence: "icon" exists in both folders and the pictures folder wins,
    // and "both" exists in two formats and the PNG wins. A relative path with its extension is
    // found as it stands, and an absolute path comes back unchanged.
    for (const Case& c :
         {Case{"photo", dir / "pictures/photo.jpg"}, Case{"icon", dir / "pictures/icon.png"},
          Case{"logo", dir / "logo.png"}, Case{"both", dir / "pictures/both.png"},
          Case{"pictures/photo.jpg", dir / "pictures/photo.jpg"},
          Case{(dir / "logo.png").string(), dir / "logo.png"}, Case{"nothing", {}}}) {
        EXPECT_EQ(eng::TextureCache::resolve(dir, c.name), c.found) << c.name;
    }
    std::filesystem::remove_all(dir);
}

// The CRC-32 that PNG chunks use, one bit at a time. Subtracting the low bit from zero gives a
// mask of all ones or all zeros, so the polynomial is applied only when a set bit is shifted out.
std::uint32_t crc32(const unsigned char* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// Overwrites bytes in place, highest first, and never grows the string, so the range must already
// exist. For example 60000 is 0xEA60, and a length of 2 writes EA and then 60.
void putBigEndian(std::string& bytes, std::size_t at, std::uint32_t value, int length) {
    for (int i = 0; i < length; ++i) {
        bytes[at + std::size_t(i)] = char((value >> (8 * (length - 1 - i))) & 0xFF);
    }
}

// Searches whatever lines the log has kept, so the caller must clear them before the read it wants
// to judge.
bool loggedTooLarge() {
    for (const std::string& line : eng::Log::lines()) {
        if (line.find("is too large") != std::string::npos) {
            return true;
        }
    }
    return false;
}

TEST(PictureFile, RefusesAHeaderThatClaimsAHugePictureBeforeMakingRoomForIt) {
    eng::Log::setEcho(false);
    const auto dir =
        std::filesystem::temp_directory_path() / ("kolvaran-huge-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto slurp = [](const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    auto spit = [](const std::filesystem::path& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    };

    // A PNG whose header says 100000 x 2 (its checksum made to match), without those rows.
    ASSERT_TRUE(eng::writePng(dir / "wide.png", eng::RgbaImage{1, 1, {1, 2, 3, 4}}));
    std::string png = slurp(dir / "wide.png");
    // The PNG signature takes 8 bytes and the chunk length 4, which puts the type at 12, the width
    // at 16, the height at 20 and the checksum at 29.
    ASSERT_EQ(png.substr(12, 4), "IHDR");
    putBigEndian(png, 16, 100000, 4);
    putBigEndian(png, 20, 2, 4);
    // The checksum covers the 4 type bytes and 13 data bytes. Left stale, it could get the file
    // refused for damage and not for its size.
    putBigEndian(png, 29, crc32(reinterpret_cast<const unsigned char*>(png.data()) + 12, 17), 4);
    spit(dir / "wide.png", png);

    // A JPEG whose frame says 60000 x 60000: 14 GB of pixels.
    std::vector<unsigned char> rgb(8 * 8 * 3, 128);
    tjhandle encoder = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    ASSERT_EQ(tjCompress2(encoder, rgb.data(), 8, 0, 8, TJPF_RGB, &jpeg, &size, TJSAMP_444, 90, 0),
              0);
    std::string huge(reinterpret_cast<const char*>(jpeg), size);
    tjFree(jpeg);
    tjDestroy(encoder);
    // FF C0 marks a baseline frame. Two length bytes and one precision byte follow it, so the
    // height starts 5 bytes after the marker and the width 7.
    const std::size_t frame = huge.find("\xFF\xC0");
    ASSERT_NE(frame, std::string::npos);
    putBigEndian(huge, frame + 5, 60000, 2); // height
    putBigEndian(huge, frame + 7, 60000, 2); // width
    spit(dir / "huge.jpg", huge);

    for (const char* file : {"wide.png", "huge.jpg"}) {
        // Both files also lack the pixels they promise and could fail for that alone, so the log
        // line must prove the reason. Clearing here stops the first file's line from counting for
        // the second.
        eng::Log::clearLines();
        EXPECT_FALSE(eng::readPicture(dir / file)) << file;
        EXPECT_TRUE(loggedTooLarge()) << file;
    }
    std::filesystem::remove_all(dir);
    eng::Log::setEcho(true);
}

} // namespace
