#pragma once

#include "platform/Math.h"
#include "platform/image/RgbaImage.h"

#include <vector>

namespace eng {

// Vector shapes drawn into a coverage mask: the user interface's icons and emblems, made at
// run time from our own paths instead of picture files. Coordinates are in a unit square
// ((0,0) top left, (1,1) bottom right) scaled to the mask's side, so one path serves every size.
//
// Each shape is closed and filled by the non-zero rule, so overlapping shapes of one `fill` add
// up (a body and its wheels); `cut` clears what it covers from everything drawn before it (the
// hole of a ring, the gap between two pause bars). Edges are smoothed: coverage is exact across
// a row and sampled four times down each pixel.
class PathRaster {
public:
    explicit PathRaster(int side);

    int side() const { return side_; }

    // A closed polygon.
    void fill(const std::vector<Vec2>& points);
    void cut(const std::vector<Vec2>& points);

    // The mask as white pixels whose alpha is the coverage, to be tinted where it is drawn.
    RgbaImage image() const;
    // Coverage of one pixel, 0 to 1.
    float coverage(int x, int y) const {
        return mask_[std::size_t(y) * std::size_t(side_) + std::size_t(x)];
    }

private:
    void draw(const std::vector<Vec2>& points, bool erase);

    int side_;
    std::vector<float> mask_;
};

// Outlines for the paths: each returns a closed polygon in the unit square.
namespace path {
std::vector<Vec2> circle(Vec2 centre, float radius, int segments = 48);
std::vector<Vec2> rect(Vec2 min, Vec2 max);
std::vector<Vec2> roundedRect(Vec2 min, Vec2 max, float radius, int segmentsPerCorner = 8);
// A band of `width` along the segment from `a` to `b`, with square ends.
std::vector<Vec2> bar(Vec2 a, Vec2 b, float width);
// A quadratic curve from `from` through the control point to `to`, without its first point,
// to append to a polygon.
std::vector<Vec2> curve(Vec2 from, Vec2 control, Vec2 to, int segments = 12);
} // namespace path

} // namespace eng
