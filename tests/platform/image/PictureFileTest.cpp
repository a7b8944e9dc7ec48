#include "platform/image/PictureFile.h"
#include "platform/image/PictureDecoder.h"
#include "platform/image/PngCodec.h"

#include "tests/platform/WorldFixture.h"
#include "tests/platform/image/PictureBytes.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

using namespace picture_bytes;
namespace fs = std::filesystem;

// A folder of its own per test, and a log kept off the test's output.
class PictureFolder : public ::testing::Test {
protected:
    PictureFolder() {
        eng::Log::setEcho(false);
        eng::Log::clearLines();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() /
              ("kolvaran-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    ~PictureFolder() override {
        fs::remove_all(dir);
        eng::Log::setEcho(true);
    }
    bool logged(const std::string& part) const {
        for (const std::string& line : eng::Log::lines()) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    std::vector<std::string> filesInDir() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path dir;
};
using PngFile = PictureFolder;
using PictureFile = PictureFolder;
using JpegFile = PictureFolder;

TEST_F(PngFile, RoundTripsPixelsAndRefusesBadFiles) {
    eng::RgbaImage image{3, 2, {}};
    for (int i = 0; i < 3 * 2 * 4; ++i) {
        image.pixels.push_back(static_cast<std::uint8_t>(i * 10));
    }
    ASSERT_TRUE(eng::writePng(dir / "a.png", image));
    const auto back = eng::readPicture(dir / "a.png");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 3);
    EXPECT_EQ(back->height, 2);
    EXPECT_EQ(back->pixels, image.pixels);

    std::ofstream(dir / "bad.png") << "not a picture";
    EXPECT_FALSE(eng::readPicture(dir / "bad.png"));
    EXPECT_FALSE(eng::readPicture(dir / "missing.png"));
    EXPECT_FALSE(eng::writePng(dir / "empty.png", eng::RgbaImage{}));
    EXPECT_FALSE(fs::exists(dir / "empty.png"));
}

TEST_F(PictureFile, ReadsJpegAndPngByTheirBytesNotTheirNames) {
    // An orange 16 x 8 JPEG, as a downloaded picture would be, under three names.
    const Bytes jpeg = flatJpeg(16, 8, 240, 120, 20);
    for (const char* name : {"photo.dat", "photo.png", "photo.jpg"}) {
        spit(dir / name, jpeg);
        const auto photo = eng::readPicture(dir / name);
        ASSERT_TRUE(photo) << name;
        EXPECT_EQ(photo->width, 16);
        EXPECT_EQ(photo->height, 8);
        EXPECT_NEAR(photo->pixels[0], 240, 6);
        EXPECT_NEAR(photo->pixels[1], 120, 6);
        EXPECT_NEAR(photo->pixels[2], 20, 6);
        EXPECT_EQ(photo->pixels[3], 255);
    }

    eng::RgbaImage png{1, 1, {1, 2, 3, 4}};
    ASSERT_TRUE(eng::writePng(dir / "named.jpg", png));
    const auto named = eng::readPicture(dir / "named.jpg");
    ASSERT_TRUE(named);
    EXPECT_EQ(named->pixels, png.pixels);

    std::ofstream(dir / "text.png") << "hello";
    std::ofstream(dir / "cut.jpg", std::ios::binary) << "\xFF\xD8\xFF\xE0 cut short";
    EXPECT_FALSE(eng::readPicture(dir / "text.png"));
    EXPECT_FALSE(eng::readPicture(dir / "cut.jpg"));
    EXPECT_FALSE(eng::readPicture(dir / "missing.png"));
}

TEST_F(PictureFile, RefusesAHeaderThatClaimsAHugePictureBeforeMakingRoomForIt) {
    // A PNG whose header says 100000 x 2, without those rows; a JPEG whose frame says
    // 60000 x 60000: 14 GB of pixels.
    spit(dir / "wide.png", pngClaiming(eng::encodePng({1, 1, {1, 2, 3, 4}}), 100000, 2));
    spit(dir / "huge.jpg", jpegClaiming(flatJpeg(8, 8, 128, 128, 128), 60000, 60000));
    for (const char* file : {"wide.png", "huge.jpg"}) {
        eng::Log::clearLines();
        EXPECT_FALSE(eng::readPicture(dir / file)) << file;
        EXPECT_TRUE(logged("is too large")) << file;
    }
}

// A file under a picture's name may be of any size (a planted one of gigabytes): its size is
// checked before a byte is read.
TEST_F(PictureFile, AFileAboveThePictureCapIsRefusedBeforeItIsRead) {
    const Bytes jpeg = flatJpeg(8, 8, 1, 2, 3);
    spit(dir / "big.jpg", jpeg);
    fs::resize_file(dir / "big.jpg", eng::kMaxPictureBytes + 1); // sparse: nothing is written
    spit(dir / "at-cap.jpg", jpeg);
    fs::resize_file(dir / "at-cap.jpg", eng::kMaxPictureBytes); // a JPEG with trailing bytes
    EXPECT_FALSE(eng::readPicture(dir / "big.jpg"));
    EXPECT_TRUE(logged("big.jpg is larger than 8388608 bytes"));
    EXPECT_TRUE(eng::readPicture(dir / "at-cap.jpg"));
}

// What the promotion cache does with a downloaded PNG: stored as JPEG, read back later.
TEST_F(JpegFile, APngWithAlphaStoredAsJpegReadsBackFlattened) {
    eng::RgbaImage icon{16, 16, {}};
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Left half opaque green, right half see-through with black hidden under it.
            const bool left = x < 8;
            icon.pixels.insert(icon.pixels.end(),
                               {0, std::uint8_t(left ? 200 : 0), 0, std::uint8_t(left ? 255 : 0)});
        }
    }
    const auto downloaded = eng::decodePng(eng::encodePng(icon), "download");
    ASSERT_TRUE(downloaded);
    ASSERT_TRUE(eng::writeJpeg(dir / "icon", *downloaded));
    const auto stored = eng::readPicture(dir / "icon");
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->width, 16);
    ASSERT_EQ(stored->height, 16);
    const auto at = [&](int x, int y, int c) { return stored->pixels[(y * 16 + x) * 4 + c]; };
    EXPECT_NEAR(at(3, 8, 1), 200, 10);
    EXPECT_NEAR(at(3, 8, 0), 0, 10);
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(at(12, 8, c), 255, 10) << "see-through shows the white background";
    }
    EXPECT_EQ(at(12, 8, 3), 255);
}

TEST_F(JpegFile, ReplacesAnOldFileWholeOrNotAtAll) {
    const fs::path file = dir / "cached.jpg";
    spit(file, Bytes{'o', 'l', 'd'});
    ASSERT_TRUE(eng::writeJpeg(file, {2, 2, Bytes(16, 90)}));
    EXPECT_EQ(eng::pictureFormat(slurp(file)), eng::PictureFormat::Jpeg);
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"cached.jpg"}) << "no temporary file left";

    // A picture that cannot be encoded leaves the stored one as it was.
    const Bytes before = slurp(file);
    EXPECT_FALSE(eng::writeJpeg(file, {2, 2, Bytes(3, 0)}));
    EXPECT_EQ(slurp(file), before);
    EXPECT_TRUE(logged("not written"));

    // Places that cannot take the file: a missing folder, a folder in the file's place.
    fs::create_directories(dir / "taken.jpg");
    for (const fs::path& target : {dir / "missing" / "a.jpg", dir / "taken.jpg"}) {
        eng::Log::clearLines();
        EXPECT_FALSE(eng::writeJpeg(target, {1, 1, Bytes(4, 255)})) << target;
        EXPECT_TRUE(logged("picture " + target.string() + " not written")) << target;
    }
    EXPECT_TRUE(fs::is_directory(dir / "taken.jpg"));
    EXPECT_EQ(filesInDir(), (std::vector<std::string>{"cached.jpg", "taken.jpg"}));
}

} // namespace
