/*
 * Encodes small pictures made in memory as JPEG, decodes them again and compares the pixels within
 * a tolerance, since the format is lossy. Besides colours it checks how alpha is flattened, how
 * quality affects size and error, and that both the JPEG and PNG encoders turn down a picture
 * whose size and pixel data do not fit.
 */
#include "platform/image/JpegCodec.h"
#include "platform/image/PngCodec.h"

#include "tests/platform/WorldFixture.h"

#include <cstdlib>

namespace {

struct Rgb {
    int r, g, b;
};

// 32 x 32 in four flat quarters, the lower right half see-through blue.
eng::RgbaImage quarters() {
    eng::RgbaImage image{32, 32, {}};
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // Numbers the quarters in reading order: x = 20, y = 5 gives 0 * 2 + 1 = 1, the green
            // one.
            const int q = (y / 16) * 2 + x / 16;
            const std::uint8_t px[4][4] = {
                {220, 30, 30, 255}, {30, 200, 30, 255}, {250, 250, 250, 255}, {0, 0, 255, 128}};
            image.pixels.insert(image.pixels.end(), px[q], px[q] + 4);
        }
    }
    return image;
}

Rgb at(const eng::RgbaImage& image, int x, int y) {
    // Four bytes a pixel, rows packed without padding.
    const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
    return {p[0], p[1], p[2]};
}

void expectNear(Rgb got, Rgb want, const char* where) {
    EXPECT_NEAR(got.r, want.r, 8) << where;
    EXPECT_NEAR(got.g, want.g, 8) << where;
    EXPECT_NEAR(got.b, want.b, 8) << where;
}

TEST(JpegCodec, RoundTripsAPictureFlatteningItsAlphaOverTheBackground) {
    struct Case {
        std::array<std::uint8_t, 3> background;
        Rgb halfBlue; // blue at alpha 128 over that background
    };
    // Alpha 128 keeps about half of each colour: over white, red and green are 255 * 127 / 255 =
    // 127 and blue stays 255, while over black blue falls to 128.
    for (const Case& c : {Case{{255, 255, 255}, {127, 127, 255}}, Case{{0, 0, 0}, {0, 0, 128}}}) {
        eng::JpegOptions options;
        options.background = c.background;
        const auto back = eng::decodeJpeg(eng::encodeJpeg(quarters(), options), "round trip");
        ASSERT_TRUE(back);
        ASSERT_EQ(back->width, 32);
        ASSERT_EQ(back->height, 32);
        // Centres of the quarters, away from the blur of their edges.
        expectNear(at(*back, 8, 8), {220, 30, 30}, "red");
        expectNear(at(*back, 24, 8), {30, 200, 30}, "green");
        expectNear(at(*back, 8, 24), {250, 250, 250}, "white");
        expectNear(at(*back, 24, 24), c.halfBlue, "half see-through blue");
        // JPEG stores no alpha, so the decoded picture must be opaque even where the source was
        // not.
        EXPECT_EQ(back->pixels[(24 * 32 + 24) * 4 + 3], 255);
    }
}

TEST(JpegCodec, QualityTradesSizeForLikeness) {
    // A picture with detail everywhere, where quality shows.
    eng::RgbaImage noise{64, 64, {}};
    std::srand(7);
    for (int i = 0; i < 64 * 64; ++i) {
        const auto v = static_cast<std::uint8_t>(std::rand() % 256);
        noise.pixels.insert(noise.pixels.end(), {v, v, v, 255});
    }
    // Sums the differences over all bytes; a larger sum means a poorer likeness.
    auto error = [&](const std::vector<std::uint8_t>& bytes) {
        const auto back = eng::decodeJpeg(bytes, "noise");
        long sum = 0;
        for (std::size_t i = 0; i < noise.pixels.size(); ++i) {
            sum += std::abs(int(back->pixels[i]) - int(noise.pixels[i]));
        }
        return sum;
    };
    const auto rough = eng::encodeJpeg(noise, {20, {255, 255, 255}});
    const auto usual = eng::encodeJpeg(noise);
    const auto fine = eng::encodeJpeg(noise, {95, {255, 255, 255}});
    EXPECT_LT(rough.size(), usual.size());
    EXPECT_LT(usual.size(), fine.size());
    EXPECT_GT(error(rough), error(usual));
    EXPECT_GT(error(usual), error(fine));
}

TEST(JpegCodec, EncodersRefusePicturesWithoutTheirPixels) {
    eng::Log::setEcho(false);
    // In turn: nothing at all, one byte short of the 16 that 2 x 2 needs, no width, and two
    // negative sides whose product, -1 * -4 * 4 = 16, matches the buffer, so a check of the byte
    // count alone would let it through.
    for (const eng::RgbaImage& bad :
         {eng::RgbaImage{}, eng::RgbaImage{2, 2, std::vector<std::uint8_t>(15, 0)},
          eng::RgbaImage{0, 4, {}}, eng::RgbaImage{-1, -4, std::vector<std::uint8_t>(16, 0)}}) {
        eng::Log::clearLines();
        EXPECT_TRUE(eng::encodeJpeg(bad).empty()) << bad.width << " x " << bad.height;
        EXPECT_TRUE(eng::encodePng(bad).empty()) << bad.width << " x " << bad.height;
        // Cleared for each picture, the log holds one line from each encoder.
        EXPECT_EQ(eng::Log::lines().size(), 2u);
    }
    eng::Log::setEcho(true);
}

} // namespace
