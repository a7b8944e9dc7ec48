#include "platform/image/PictureDecoder.h"
#include "platform/image/JpegCodec.h"
#include "platform/image/PngCodec.h"

#include "tests/platform/WorldFixture.h"
#include "tests/platform/image/PictureBytes.h"

namespace {

using namespace picture_bytes;

// How many log lines name the source; a refusal says why in exactly one.
int linesNaming(const std::string& source, const std::string& why) {
    int n = 0;
    for (const std::string& line : eng::Log::lines()) {
        n += line.find("picture " + source + " ") != std::string::npos &&
             line.find(why) != std::string::npos;
    }
    return n;
}

class PictureDecoder : public ::testing::Test {
protected:
    PictureDecoder() { eng::Log::setEcho(false); }
    ~PictureDecoder() override { eng::Log::setEcho(true); }

    // 16 x 8, the PNG's pixels all different, the JPEG one flat orange.
    const eng::RgbaImage picture = [] {
        eng::RgbaImage image{16, 8, {}};
        for (int i = 0; i < 16 * 8 * 4; ++i) {
            image.pixels.push_back(static_cast<std::uint8_t>(i * 7));
        }
        return image;
    }();
    const Bytes png = eng::encodePng(picture);
    const Bytes jpeg = flatJpeg(16, 8, 240, 120, 20);
};

TEST_F(PictureDecoder, RefusesHostileBuffersWithOneLineSayingWhy) {
    Bytes gif{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0};
    struct Case {
        const char* source;
        Bytes bytes;
        const char* why;
    };
    const Case cases[] = {
        {"empty", {}, "is empty"},
        {"gif", gif, "is neither PNG nor JPEG"},
        {"two-bytes", {0xFF, 0xD8}, "is neither PNG nor JPEG"},
        {"png-signature-only", cut(png, 8), "cannot be read"},
        {"png-cut-in-its-rows", cut(png, png.size() - 20), "is damaged"},
        {"jpeg-markers-only", cut(jpeg, 4), "is a damaged JPEG"},
        {"jpeg-cut-in-its-scan", cut(jpeg, jpeg.size() / 2), "is a damaged JPEG"},
        // Sides past 16384, or within it but past the pixel budget, refused from the header.
        {"png-too-wide", pngClaiming(png, 16385, 1), "is too large"},
        {"png-too-tall", pngClaiming(png, 1, 16385), "is too large"},
        {"png-over-budget", pngClaiming(png, 5000, 5000), "is too large"},
        {"jpeg-too-wide", jpegClaiming(jpeg, 60000, 8), "is too large"},
        {"jpeg-over-budget", jpegClaiming(jpeg, 16384, 1100), "is too large"},
        // Exactly 16384 wide is allowed: this one only lacks its rows.
        {"png-widest-allowed", pngClaiming(png, 16384, 1), "is damaged"},
    };
    for (const Case& c : cases) {
        eng::Log::clearLines();
        EXPECT_FALSE(eng::decodePicture(c.bytes, c.source)) << c.source;
        EXPECT_EQ(linesNaming(c.source, c.why), 1) << c.source;
        EXPECT_EQ(eng::Log::lines().size(), 1u) << c.source;
    }
}

TEST_F(PictureDecoder, TellsFormatsApartByTheirSignatureAlone) {
    EXPECT_EQ(eng::pictureFormat(png), eng::PictureFormat::Png);
    EXPECT_EQ(eng::pictureFormat(jpeg), eng::PictureFormat::Jpeg);
    EXPECT_EQ(eng::pictureFormat(cut(png, 7)), eng::PictureFormat::Unknown);

    // A source named for the other format decodes all the same: the name is only for the log.
    const auto fromPng = eng::decodePicture(png, "https://example.org/photo.jpg");
    ASSERT_TRUE(fromPng);
    EXPECT_EQ(fromPng->pixels, picture.pixels);
    const auto fromJpeg = eng::decodePicture(jpeg, "icon.png");
    ASSERT_TRUE(fromJpeg);
    EXPECT_EQ(fromJpeg->width, 16);
    EXPECT_EQ(fromJpeg->height, 8);
    EXPECT_NEAR(fromJpeg->pixels[0], 240, 6);

    // Bytes held as text (a web response) decode the same way.
    const std::string body(png.begin(), png.end());
    EXPECT_EQ(eng::decodePicture(body, "body")->pixels, picture.pixels);

    // Each format's own decoder refuses the other's bytes.
    eng::Log::clearLines();
    EXPECT_FALSE(eng::decodePng(jpeg, "jpeg-as-png"));
    EXPECT_FALSE(eng::decodeJpeg(png, "png-as-jpeg"));
    EXPECT_EQ(linesNaming("jpeg-as-png", "cannot be read"), 1);
    EXPECT_EQ(linesNaming("png-as-jpeg", "is a damaged JPEG"), 1);
}

TEST_F(PictureDecoder, TighterLimitsRefuseWhatTheDefaultsTake) {
    struct Case {
        eng::PictureLimits limits;
        bool decodes;
    };
    for (const Case& c : {Case{{16, 128}, true}, Case{{15, 128}, false}, Case{{16, 127}, false}}) {
        for (const Bytes* bytes : {&png, &jpeg}) {
            EXPECT_EQ(eng::decodePicture(*bytes, "limited", c.limits).has_value(), c.decodes)
                << c.limits.maxSide << " " << c.limits.maxPixels;
        }
    }
}

// Pictures from outside are decoded scaled to the square they are shown in: a JPEG by the
// decoder itself at a fraction of its size, a PNG whole and then shrunk.
TEST_F(PictureDecoder, AFitSideScalesLargerPicturesDownAndLeavesSmallerOnesAsTheyAre) {
    const Bytes bigJpeg = flatJpeg(2048, 1024, 240, 120, 20);
    const Bytes bigPng = eng::encodePng({1000, 600, std::vector<std::uint8_t>(1000 * 600 * 4, 90)});
    struct Case {
        const char* name;
        const Bytes* bytes;
        int fitSide;
        int width, height;
    };
    const Case cases[] = {
        {"jpeg 2048 x 1024", &bigJpeg, 256, 256, 128},
        {"jpeg 2048 x 1024, odd square", &bigJpeg, 300, 300, 150},
        {"png 1000 x 600", &bigPng, 256, 256, 154},
        {"jpeg that fits", &jpeg, 256, 16, 8},
        {"png that fits", &png, 16, 16, 8},
    };
    for (const Case& c : cases) {
        const auto image = eng::decodePicture(*c.bytes, c.name, {}, c.fitSide);
        ASSERT_TRUE(image) << c.name;
        EXPECT_TRUE(image->valid()) << c.name;
        EXPECT_EQ(image->width, c.width) << c.name;
        EXPECT_EQ(image->height, c.height) << c.name;
    }
    // Scaling keeps the colour; one that fits is the very picture the plain decode gives.
    const auto orange = eng::decodePicture(bigJpeg, "orange", {}, 256);
    EXPECT_NEAR(orange->pixels[0], 240, 3);
    EXPECT_NEAR(orange->pixels[1], 120, 3);
    EXPECT_NEAR(orange->pixels[2], 20, 3);
    EXPECT_EQ(eng::decodePicture(png, "same", {}, 256)->pixels, picture.pixels);
    EXPECT_EQ(eng::decodePicture(jpeg, "same", {}, 256)->pixels,
              eng::decodePicture(jpeg, "same")->pixels);
}

// What the decoder may hold on the way: a JPEG scaled while it decodes needs little of it, a PNG
// must be held whole.
TEST_F(PictureDecoder, APictureScaledToFitIsRefusedOnlyWhenWhatItHoldsPassesTheLimit) {
    const Bytes bigJpeg = flatJpeg(2048, 2048, 10, 20, 30);
    const Bytes bigPng = eng::encodePng({600, 600, std::vector<std::uint8_t>(600 * 600 * 4, 90)});
    eng::PictureLimits limits;
    limits.maxPixelsHeld = 512 * 512;
    EXPECT_TRUE(eng::decodePicture(bigJpeg, "jpeg", limits, 256)); // held at 1/8: 256 x 256
    EXPECT_FALSE(eng::decodePicture(bigPng, "png", limits, 256));
    EXPECT_EQ(linesNaming("png", "is too large"), 1);
    // Unscaled, the limit on what is held is the picture itself.
    EXPECT_TRUE(eng::decodePicture(bigPng, "png unscaled", limits));
}

} // namespace
