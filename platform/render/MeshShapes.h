#pragma once

#include "platform/render/Mesh.h"

namespace eng {

// Shapes for machines and street furniture, centred on the origin like the primitives of
// Mesh.h and wound the same way.

// A box whose twelve edges are cut off at 45 degrees by `bevel` (clamped to a little under
// half the smallest side), every face flat-shaded: the cut edges catch the light the way a
// pressed metal plate does.
Mesh bevelBoxMesh(Vec3 size, float bevel);

// A box standing on the origin (its bottom at y = 0) without its bottom face, for things that
// stand on the ground and are never seen from below: ten triangles, not twelve.
Mesh standingBoxMesh(Vec3 size);

// A flat quad of `size` (x, y) in the z = 0 plane facing +Z: signs, lights and letters on a
// panel's front, two triangles where a box would take twelve.
Mesh frontQuadMesh(Vec2 size);

// A wheel lying on its side, its axle along x: a tyre of `radius` and `width`, a rim of
// `rimColor` inset into it and a hub with `spokes` spokes, so a turning wheel shows its spin.
Mesh wheelMesh(float radius, float width, Vec4 tyreColor, Vec4 rimColor, int spokes = 5,
               int segments = 16);

} // namespace eng
