/*
 * Turns closed polygons into a smoothed coverage mask, and the mask into a white RGBA picture.
 * `fill` and `cut` share `draw`, which sums one polygon's coverage in a scratch buffer and then
 * blends that buffer into the mask kept by the object. The blend works on what the mask holds by
 * then, so the order of calls matters. The `path` functions only build point lists in unit
 * coordinates; `draw` scales them to pixels.
 */
#include "platform/image/PathRaster.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// Each sample line adds at most 1/4 to a pixel, so four fully covered lines make 1.
constexpr int kRowSamples = 4;
constexpr float kPi = 3.14159265358979f;

// Where an edge meets a sample line: x in pixels, winding +1 for an edge running towards greater y
// and -1 for the other way.
struct Crossing {
    float x;
    int winding;
};

} // namespace

// side_ is declared before mask_, so the mask is sized from the clamped side and has at least one
// pixel.
PathRaster::PathRaster(int side)
    : side_(std::max(side, 1)), mask_(std::size_t(side_) * std::size_t(side_), 0.0f) {}

void PathRaster::fill(const std::vector<Vec2>& points) {
    draw(points, false);
}
void PathRaster::cut(const std::vector<Vec2>& points) {
    draw(points, true);
}

void PathRaster::draw(const std::vector<Vec2>& points, bool erase) {
    if (points.size() < 3) {
        return;
    }
    const float scale = static_cast<float>(side_);
    // One polygon's spans are summed here before a single blend. Two spans that each cover half a
    // pixel add up to 1 this way; blended one by one they would give only 0.75.
    std::vector<float> shape(std::size_t(side_) * std::size_t(side_), 0.0f);
    std::vector<Crossing> crossings;
    for (int y = 0; y < side_; ++y) {
        float* row = &shape[std::size_t(y) * std::size_t(side_)];
        for (int s = 0; s < kRowSamples; ++s) {
            // The lines lie at the middle of each quarter: for row 0 at 0.125, 0.375, 0.625 and
            // 0.875.
            const float sy = (static_cast<float>(y) + (static_cast<float>(s) + 0.5f) / kRowSamples);
            crossings.clear();
            for (std::size_t i = 0; i < points.size(); ++i) {
                const Vec2 a = points[i] * scale;
                // The modulo joins the last point to the first, so callers need not repeat it.
                const Vec2 b = points[(i + 1) % points.size()] * scale;
                // Half-open in y, so a vertex on the sample line counts once.
                if ((a.y <= sy) == (b.y <= sy)) {
                    continue;
                }
                // The ends lie on different sides of the sample line, so the divisor is not zero:
                // horizontal edges were skipped above.
                const float t = (sy - a.y) / (b.y - a.y);
                crossings.push_back({a.x + t * (b.x - a.x), b.y > a.y ? 1 : -1});
            }
            std::sort(crossings.begin(), crossings.end(),
                      [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
            int winding = 0;
            for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
                // A span is inside while the running sum is not zero. Crossings +1, +1, -1, -1
                // give 1, 2, 1 over the three spans, so the overlap stays filled.
                winding += crossings[i].winding;
                if (winding == 0) {
                    continue;
                }
                // The span from this crossing to the next, spread over the pixels it covers.
                const float x0 = std::clamp(crossings[i].x, 0.0f, scale);
                const float x1 = std::clamp(crossings[i + 1].x, 0.0f, scale);
                for (int x = static_cast<int>(x0); x < side_ && static_cast<float>(x) < x1; ++x) {
                    // A span from 1.25 to 3.5 covers 0.75 of pixel 1, all of pixel 2 and 0.5 of
                    // pixel 3, each then weighted by 1/4.
                    const float covered = std::min(x1, static_cast<float>(x + 1)) -
                                          std::max(x0, static_cast<float>(x));
                    row[x] += std::max(covered, 0.0f) / kRowSamples;
                }
            }
        }
    }
    for (std::size_t i = 0; i < mask_.size(); ++i) {
        const float c = std::min(shape[i], 1.0f);
        // Both formulas keep the mask within 0 to 1: filling 0.5 over 0.5 gives 0.75, and cutting
        // 0.5 from 1 leaves 0.5.
        mask_[i] = erase ? mask_[i] * (1.0f - c) : mask_[i] + c * (1.0f - mask_[i]);
    }
}

RgbaImage PathRaster::image() const {
    RgbaImage out;
    out.width = out.height = side_;
    out.pixels.resize(mask_.size() * 4);
    // Colour is white even where alpha is 0, so blending neighbouring pixels when the picture is
    // scaled brings in no dark fringe.
    for (std::size_t i = 0; i < mask_.size(); ++i) {
        out.pixels[i * 4 + 0] = 255;
        out.pixels[i * 4 + 1] = 255;
        out.pixels[i * 4 + 2] = 255;
        out.pixels[i * 4 + 3] =
            static_cast<std::uint8_t>(std::lround(std::clamp(mask_[i], 0.0f, 1.0f) * 255.0f));
    }
    return out;
}

namespace path {

std::vector<Vec2> circle(Vec2 centre, float radius, int segments) {
    std::vector<Vec2> out;
    out.reserve(std::size_t(segments));
    for (int i = 0; i < segments; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        out.push_back(centre + radius * Vec2(std::cos(a), std::sin(a)));
    }
    return out;
}

std::vector<Vec2> rect(Vec2 min, Vec2 max) {
    return {min, {max.x, min.y}, max, {min.x, max.y}};
}

std::vector<Vec2> roundedRect(Vec2 min, Vec2 max, float radius, int segmentsPerCorner) {
    // Capped at half the shorter side, so that the arcs never overlap: a 0.8 by 0.2 box asked for
    // radius 0.5 gets 0.1, and its short ends become half circles.
    radius = std::min({radius, (max.x - min.x) * 0.5f, (max.y - min.y) * 0.5f});
    const Vec2 centres[4] = {{max.x - radius, min.y + radius},
                             {max.x - radius, max.y - radius},
                             {min.x + radius, max.y - radius},
                             {min.x + radius, min.y + radius}};
    std::vector<Vec2> out;
    for (int c = 0; c < 4; ++c) {
        // Corners in the order of increasing angle, the same way round as `circle`.
        const float start = kPi * (static_cast<float>(c) * 0.5f - 0.5f);
        // Both ends of the quarter turn are included; the straight sides come from joining one
        // corner's last point to the next corner's first. Eight segments give nine points a
        // corner.
        for (int i = 0; i <= segmentsPerCorner; ++i) {
            const float a =
                start + 0.5f * kPi * static_cast<float>(i) / static_cast<float>(segmentsPerCorner);
            out.push_back(centres[c] + radius * Vec2(std::cos(a), std::sin(a)));
        }
    }
    return out;
}

std::vector<Vec2> bar(Vec2 a, Vec2 b, float width) {
    const Vec2 along = b - a;
    // The floor avoids a division by zero: when both ends coincide, all four points fall together
    // and cover nothing.
    const float length = std::max(glm::length(along), 1e-6f);
    const Vec2 across = Vec2(-along.y, along.x) / length * (width * 0.5f);
    return {a - across, b - across, b + across, a + across};
}

std::vector<Vec2> curve(Vec2 from, Vec2 control, Vec2 to, int segments) {
    std::vector<Vec2> out;
    // Starting at 1 leaves out `from`. At the last step t is 1 and u is 0, so the curve ends
    // exactly on `to`.
    for (int i = 1; i <= segments; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(segments);
        const float u = 1.0f - t;
        out.push_back(u * u * from + 2.0f * u * t * control + t * t * to);
    }
    return out;
}

} // namespace path
} // namespace eng
