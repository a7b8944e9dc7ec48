/*
 * Works out the size a picture takes within a square and shrinks pixels to a given size. The two
 * are separate steps: a caller can learn the target size from fittedSize before it has any pixels,
 * then pass it to shrunkTo. Shrinking is a box average in whole source pixels, done in integers.
 */
#include "platform/image/PictureScale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace eng {

PictureSize fittedSize(int width, int height, int side) {
    const int longest = std::max(width, height);
    if (side <= 0 || longest <= side) {
        return {width, height};
    }
    // The longer side sets the scale for both: 4000 by 3000 in a square of 1000 gives 0.25, so
    // 1000 by 750.
    const double scale = static_cast<double>(side) / longest;
    const auto scaled = [scale, side](int length) {
        // The lower bound keeps thin pictures alive: 1000 by 1 fitted to 100 would round its
        // height of 0.1 down to 0.
        return std::clamp(static_cast<int>(std::lround(length * scale)), 1, side);
    };
    return {scaled(width), scaled(height)};
}

RgbaImage shrunkTo(RgbaImage image, PictureSize size) {
    // Past this test no target side exceeds its source side, so each span below holds at least one
    // pixel and the division by `count` never meets zero.
    if ((size.width == image.width && size.height == image.height) || size.width <= 0 ||
        size.height <= 0 || size.width > image.width || size.height > image.height) {
        return image;
    }
    // Each target pixel averages the whole source pixels whose start falls in its span, so
    // every source pixel counts once and no row or column is skipped.
    const auto spans = [](int from, int to) {
        std::vector<int> starts(static_cast<std::size_t>(to) + 1);
        for (int i = 0; i <= to; ++i) {
            // Shrinking 5 to 2 gives starts 0, 2, 5: spans of two and three pixels. The last start
            // equals `from`, so the spans cover the whole side. The product is made in 64 bits
            // because it can outgrow an int.
            starts[static_cast<std::size_t>(i)] =
                static_cast<int>(static_cast<std::int64_t>(i) * from / to);
        }
        return starts;
    };
    const std::vector<int> xs = spans(image.width, size.width);
    const std::vector<int> ys = spans(image.height, size.height);
    RgbaImage out{size.width, size.height,
                  std::vector<std::uint8_t>(static_cast<std::size_t>(size.width) *
                                            static_cast<std::size_t>(size.height) * 4)};
    const auto stride = static_cast<std::size_t>(image.width) * 4;
    // Sums for one target row, four channels a pixel, cleared and used again for each row.
    std::vector<std::uint64_t> sums(static_cast<std::size_t>(size.width) * 4);
    for (int ty = 0; ty < size.height; ++ty) {
        std::fill(sums.begin(), sums.end(), 0u);
        const int y0 = ys[static_cast<std::size_t>(ty)], y1 = ys[static_cast<std::size_t>(ty) + 1];
        for (int y = y0; y < y1; ++y) {
            const std::uint8_t* row = image.pixels.data() + static_cast<std::size_t>(y) * stride;
            for (int tx = 0; tx < size.width; ++tx) {
                std::uint64_t* sum = &sums[static_cast<std::size_t>(tx) * 4];
                for (int x = xs[static_cast<std::size_t>(tx)];
                     x < xs[static_cast<std::size_t>(tx) + 1]; ++x) {
                    const std::uint8_t* p = row + static_cast<std::size_t>(x) * 4;
                    sum[0] += p[0];
                    sum[1] += p[1];
                    sum[2] += p[2];
                    sum[3] += p[3];
                }
            }
        }
        std::uint8_t* target = out.pixels.data() + static_cast<std::size_t>(ty) *
                                                       static_cast<std::size_t>(size.width) * 4;
        for (int tx = 0; tx < size.width; ++tx) {
            const auto count = static_cast<std::uint64_t>(
                (xs[static_cast<std::size_t>(tx) + 1] - xs[static_cast<std::size_t>(tx)]) *
                (y1 - y0));
            for (std::size_t c = 0; c < 4; ++c) {
                // Adding half the count rounds to nearest: a sum of 10 over 4 pixels gives 12 / 4
                // = 3, where plain division would give 2.
                target[static_cast<std::size_t>(tx) * 4 + c] = static_cast<std::uint8_t>(
                    (sums[static_cast<std::size_t>(tx) * 4 + c] + count / 2) / count);
            }
        }
    }
    return out;
}

} // namespace eng
