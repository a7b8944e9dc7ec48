#include "scenes/StreetFurniture.h"

#include "platform/render/MeshShapes.h"

#include <array>
#include <map>
#include <string_view>
#include <utility>

namespace street_furniture {
namespace {

using eng::Mat4;
using eng::Vec3;
using eng::Vec4;
using Kind = CityDressing::Kind;

const Vec4 kPoleGrey{0.24f, 0.27f, 0.27f, 1.0f};
const Vec4 kConcrete{0.62f, 0.6f, 0.56f, 1.0f};
const Vec4 kLampGlow{1.0f, 0.93f, 0.7f, 1.0f};
const Vec4 kTyre{0.07f, 0.07f, 0.08f, 1.0f};
const Vec4 kSteel{0.7f, 0.71f, 0.74f, 1.0f};
const Vec4 kGlass{0.16f, 0.22f, 0.3f, 1.0f};
const Vec4 kWood{0.5f, 0.33f, 0.18f, 1.0f};
const Vec4 kBark{0.33f, 0.23f, 0.14f, 1.0f};
const Vec4 kWhite{0.95f, 0.95f, 0.93f, 1.0f};

Mat4 at(Vec3 p, Vec3 euler = Vec3(0.0f)) {
    Mat4 m = glm::translate(Mat4(1.0f), p);
    return m * glm::mat4_cast(eng::fromEuler(euler));
}

// Everything here is seen by the hundred across the city, so it is made of few triangles:
// boxes without bottoms, quads for what is flat, crowns of a dozen faces.
eng::Mesh post(float width, float height) {
    return eng::standingBoxMesh({width, height, width});
}

// A street lamp leaning its arm out over the street; its lit head is its glow mesh.
eng::Mesh streetLamp() {
    eng::Mesh m;
    m.append(post(0.16f, 5.8f), at(Vec3(0.0f)), kPoleGrey);
    m.append(eng::boxMesh({0.08f, 0.08f, 1.3f}), at({0, 5.75f, 0.7f}), kPoleGrey);
    return m;
}

eng::Mesh lampHead() {
    eng::Mesh m;
    m.append(eng::boxMesh({0.32f, 0.14f, 0.56f}), at({0, 5.68f, 1.35f}), kLampGlow);
    return m;
}

// A pole with three lights facing the crossing, the red one lit.
eng::Mesh trafficLight() {
    eng::Mesh m;
    m.append(post(0.14f, 3.5f), at(Vec3(0.0f)), kPoleGrey);
    m.append(eng::boxMesh({0.36f, 1.0f, 0.3f}), at({0, 3.0f, 0}), {0.1f, 0.1f, 0.1f, 1});
    const Vec4 lights[3] = {{1.0f, 0.15f, 0.1f, 1}, {0.5f, 0.38f, 0.05f, 1}, {0.1f, 0.4f, 0.2f, 1}};
    for (int k = 0; k < 3; ++k) {
        m.append(eng::frontQuadMesh({0.2f, 0.2f}), at({0, 3.3f - 0.3f * float(k), 0.155f}),
                 lights[k]);
    }
    return m;
}

eng::Mesh bench() {
    eng::Mesh m;
    m.append(eng::standingBoxMesh({1.4f, 0.4f, 0.3f}), at(Vec3(0.0f)), kPoleGrey);
    m.append(eng::boxMesh({1.8f, 0.08f, 0.55f}), at({0, 0.44f, 0}), kWood);
    m.append(eng::boxMesh({1.8f, 0.36f, 0.06f}), at({0, 0.76f, -0.26f}, {-10, 0, 0}), kWood);
    return m;
}

// A tree in a concrete planter: round crowns in four greens, the last a pointed one.
eng::Mesh planter(int variant) {
    const Vec4 greens[4] = {{0.2f, 0.45f, 0.18f, 1},
                            {0.3f, 0.52f, 0.2f, 1},
                            {0.17f, 0.38f, 0.22f, 1},
                            {0.14f, 0.34f, 0.16f, 1}};
    const Vec4 leaf = greens[variant % 4];
    eng::Mesh m;
    m.append(eng::standingBoxMesh({1.2f, 0.55f, 1.2f}), at(Vec3(0.0f)), kConcrete);
    m.append(eng::frontQuadMesh({1.02f, 1.02f}), at({0, 0.56f, 0}, {-90, 0, 0}),
             {0.25f, 0.18f, 0.12f, 1});
    m.append(post(0.18f, 2.4f), at({0, 0.55f, 0}), kBark);
    if (variant % 4 == 3) {
        m.append(eng::coneMesh(1.0f, 2.6f, 6), at({0, 3.0f, 0}), leaf);
    } else {
        m.append(eng::sphereMesh(1.15f, 6, 3), at({0, 3.1f, 0}, Vec3(0.0f)), leaf);
    }
    return m;
}

// A plain town car in one of five everyday paints (the enemies' cars are red and black).
eng::Mesh parkedCar(int variant) {
    const Vec4 paints[5] = {{0.9f, 0.9f, 0.88f, 1},
                            {0.62f, 0.64f, 0.68f, 1},
                            {0.35f, 0.55f, 0.75f, 1},
                            {0.2f, 0.38f, 0.3f, 1},
                            {0.78f, 0.7f, 0.55f, 1}};
    const Vec4 paint = paints[variant % 5];
    eng::Mesh m;
    m.append(eng::bevelBoxMesh({1.8f, 0.6f, 4.0f}, 0.12f), at({0, 0.68f, 0}), paint);
    m.append(eng::boxMesh({1.62f, 0.4f, 2.0f}), at({0, 1.18f, -0.25f}), kGlass);
    m.append(eng::boxMesh({1.56f, 0.08f, 1.8f}), at({0, 1.42f, -0.3f}), paint);
    // Each pair of wheels as one dark block reaching out of both sides.
    for (const float z : {-1.3f, 1.3f}) {
        m.append(eng::standingBoxMesh({1.86f, 0.66f, 0.66f}), at({0, 0.0f, z}), kTyre);
    }
    for (const float x : {-0.6f, 0.6f}) {
        m.append(eng::frontQuadMesh({0.36f, 0.14f}), at({x, 0.75f, 2.005f}), kLampGlow);
        m.append(eng::frontQuadMesh({0.36f, 0.12f}), at({x, 0.78f, -2.005f}, {0, 180, 0}),
                 {0.7f, 0.05f, 0.05f, 1});
    }
    return m;
}

// A sign on a post: a blue square with an arrow, a no-entry disc or a yellow warning diamond.
eng::Mesh roadSign(int variant) {
    eng::Mesh m;
    m.append(post(0.08f, 2.7f), at(Vec3(0.0f)), kSteel);
    const Vec3 face{0, 2.45f, 0.05f}, onFace{0, 2.45f, 0.06f};
    switch (variant % 3) {
    case 0:
        m.append(eng::boxMesh({0.62f, 0.62f, 0.04f}), at({0, 2.45f, 0.03f}), {0.1f, 0.3f, 0.7f, 1});
        m.append(eng::frontQuadMesh({0.1f, 0.36f}), at(onFace - Vec3(0, 0.04f, 0)), kWhite);
        m.append(eng::frontQuadMesh({0.26f, 0.1f}), at(onFace + Vec3(0, 0.1f, 0), {0, 0, 45}),
                 kWhite);
        break;
    case 1:
        m.append(eng::cylinderMesh(0.34f, 0.04f, 10), at(face - Vec3(0, 0, 0.02f), {90, 0, 0}),
                 {0.8f, 0.08f, 0.08f, 1});
        m.append(eng::frontQuadMesh({0.44f, 0.1f}), at(onFace), kWhite);
        break;
    default:
        m.append(eng::boxMesh({0.48f, 0.48f, 0.04f}), at({0, 2.45f, 0.03f}, {0, 0, 45}),
                 {0.95f, 0.78f, 0.1f, 1});
        m.append(eng::frontQuadMesh({0.06f, 0.22f}), at(onFace + Vec3(0, 0.03f, 0)),
                 {0.1f, 0.1f, 0.1f, 1});
        break;
    }
    return m;
}

// Letters three squares wide and five high, enough for the brands below.
const std::map<char, std::array<std::string_view, 5>>& font() {
    static const std::map<char, std::array<std::string_view, 5>> glyphs = {
        {'A', {".#.", "#.#", "###", "#.#", "#.#"}}, {'E', {"###", "#..", "##.", "#..", "###"}},
        {'I', {"###", ".#.", ".#.", ".#.", "###"}}, {'L', {"#..", "#..", "#..", "#..", "###"}},
        {'M', {"#.#", "###", "###", "#.#", "#.#"}}, {'O', {"###", "#.#", "#.#", "#.#", "###"}},
        {'P', {"##.", "#.#", "##.", "#..", "#.."}}, {'R', {"##.", "#.#", "##.", "#.#", "#.#"}},
        {'T', {"###", ".#.", ".#.", ".#.", ".#."}}, {'U', {"#.#", "#.#", "#.#", "#.#", "###"}},
        {'V', {"#.#", "#.#", "#.#", "#.#", ".#."}}, {'X', {"#.#", "#.#", ".#.", "#.#", "#.#"}},
        {'Z', {"###", "..#", ".#.", "#..", "###"}},
    };
    return glyphs;
}

// `text` in squares of `cell`, its middle at `centre` on the front of a panel facing +Z; each
// row's run of squares is one quad. Seen from the front, +X is on the left: the text runs
// towards -X.
void letters(eng::Mesh& m, std::string_view text, Vec3 centre, float cell, Vec4 colour) {
    const float advance = cell * 4.0f;
    const float width = advance * float(text.size()) - cell;
    for (std::size_t k = 0; k < text.size(); ++k) {
        const auto glyph = font().find(text[k]);
        if (glyph == font().end()) {
            continue;
        }
        const float left = centre.x + width * 0.5f - advance * float(k);
        for (int row = 0; row < 5; ++row) {
            const std::string_view line = glyph->second[static_cast<std::size_t>(row)];
            for (std::size_t c = 0; c < line.size();) {
                if (line[c] != '#') {
                    ++c;
                    continue;
                }
                std::size_t end = c;
                while (end < line.size() && line[end] == '#') {
                    ++end;
                }
                const float run = float(end - c) * cell;
                const Vec3 p{left - float(c) * cell - run * 0.5f,
                             centre.y + (2.0f - float(row)) * cell, centre.z};
                m.append(eng::frontQuadMesh({run, cell}), at(p), colour);
                c = end;
            }
        }
    }
}

// The maker's own brands: a cola, a phone and a noodle bar, each its colours and its mark.
struct Brand {
    std::string_view name;
    Vec4 ground, ink, mark;
};
constexpr Brand kBrands[CityDressing::kBrandCount] = {
    {"ZEPRI", {0.78f, 0.1f, 0.12f, 1}, {1.0f, 0.97f, 0.92f, 1}, {1.0f, 0.8f, 0.2f, 1}},
    {"TAVIX", {0.1f, 0.22f, 0.5f, 1}, {0.92f, 0.96f, 1.0f, 1}, {0.3f, 0.85f, 0.95f, 1}},
    {"MOLU", {0.98f, 0.8f, 0.2f, 1}, {0.25f, 0.12f, 0.06f, 1}, {0.85f, 0.25f, 0.1f, 1}},
};

eng::Mesh billboard(int variant) {
    const Brand& brand = kBrands[variant % CityDressing::kBrandCount];
    eng::Mesh m;
    for (const float x : {-2.2f, 2.2f}) {
        m.append(post(0.2f, 3.0f), at({x, 0.0f, -0.2f}), kPoleGrey);
    }
    m.append(eng::boxMesh({6.6f, 3.2f, 0.3f}), at({0, 4.6f, 0}), kPoleGrey);
    m.append(eng::frontQuadMesh({6.2f, 2.8f}), at({0, 4.6f, 0.155f}), brand.ground);
    m.append(eng::cylinderMesh(0.85f, 0.04f, 12), at({2.1f, 4.6f, 0.17f}, {90, 0, 0}), brand.mark);
    m.append(eng::frontQuadMesh({0.6f, 0.6f}), at({2.1f, 4.6f, 0.2f}, {0, 0, 45}), brand.ground);
    letters(m, brand.name, {-0.85f, 4.75f, 0.16f}, 0.22f, brand.ink);
    m.append(eng::frontQuadMesh({4.2f, 0.1f}), at({-0.85f, 3.85f, 0.16f}), brand.mark);
    return m;
}

eng::Mesh build(Kind kind, int variant) {
    switch (kind) {
    case Kind::StreetLamp:
        return streetLamp();
    case Kind::TrafficLight:
        return trafficLight();
    case Kind::Bench:
        return bench();
    case Kind::Planter:
        return planter(variant);
    case Kind::ParkedCar:
        return parkedCar(variant);
    case Kind::RoadSign:
        return roadSign(variant);
    case Kind::Billboard:
        return billboard(variant);
    }
    return {};
}

} // namespace

const eng::Mesh& mesh(Kind kind, int variant) {
    static std::map<std::pair<Kind, int>, eng::Mesh> made;
    const auto key = std::make_pair(kind, variant);
    auto found = made.find(key);
    if (found == made.end()) {
        found = made.emplace(key, build(kind, variant)).first;
    }
    return found->second;
}

const eng::Mesh& glowMesh(Kind kind) {
    static const eng::Mesh head = lampHead();
    static const eng::Mesh none;
    return kind == Kind::StreetLamp ? head : none;
}

eng::TriangleMesh collider(Kind kind) {
    auto box = [](Vec3 size, Vec3 centre) {
        eng::TriangleMesh t;
        t.append(eng::boxTriangles(size), glm::translate(Mat4(1.0f), centre));
        return t;
    };
    switch (kind) {
    case Kind::StreetLamp:
        return box({0.2f, 5.8f, 0.2f}, {0, 2.9f, 0});
    case Kind::TrafficLight:
        return box({0.3f, 3.6f, 0.3f}, {0, 1.8f, 0});
    case Kind::Bench:
        return box({1.8f, 0.95f, 0.7f}, {0, 0.475f, 0});
    case Kind::Planter:
        return box({1.2f, 0.55f, 1.2f}, {0, 0.275f, 0});
    case Kind::ParkedCar:
        return box({1.8f, 1.5f, 4.0f}, {0, 0.75f, 0});
    case Kind::RoadSign:
        return box({0.3f, 2.8f, 0.3f}, {0, 1.4f, 0});
    case Kind::Billboard:
        break;
    }
    return {};
}

Mat4 placement(const CityDressing::Item& item) {
    return at(item.position, {0.0f, item.heading, 0.0f});
}

} // namespace street_furniture
