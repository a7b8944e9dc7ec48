#pragma once

#include "platform/Geometry.h"

#include <optional>
#include <vector>

namespace eng::nav {

// The exact height of the walkable triangles under a point. The navigation mesh stands up to
// one cell height above the surface it was built from (its heights are the tops of voxels), so
// agents read their height here and keep their feet on the real ground.
class SurfaceHeight {
public:
    SurfaceHeight() = default;
    // Keeps the triangles facing up within `maxSlope` degrees, in a grid of `cell` units.
    SurfaceHeight(const TriangleMesh& walkable, float maxSlope, float cell = 4.0f);

    // The highest surface between `p.y - below` and `p.y + above` straight under `p`.
    std::optional<float> heightAt(Vec3 p, float above, float below) const;

private:
    struct Triangle {
        Vec3 a, b, c;
    };
    int cellIndex(int x, int z) const { return z * width_ + x; }

    std::vector<Triangle> triangles_;
    std::vector<std::vector<int>> cells_;
    Vec2 origin_{0.0f};
    float cell_ = 4.0f;
    int width_ = 0;
    int depth_ = 0;
};

} // namespace eng::nav
