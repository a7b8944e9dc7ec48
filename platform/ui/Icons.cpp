/*
 * Draws the built-in icons from shapes, at whatever size is asked for. Each icon is a function
 * that fills and cuts shapes on a PathRaster, with coordinates from 0 to 1 and y pointing down.
 * Order matters within an icon: a cut removes what was filled before it, and a later fill can put
 * something back inside the hole. The table kIcons ties names to these functions, and names(),
 * isIcon() and draw() all work from it.
 */
#include "platform/ui/Icons.h"

#include "platform/image/PathRaster.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace eng::icons {
namespace {

using path::bar;
using path::circle;
using path::rect;
using path::roundedRect;

// A line through the points with round joints and ends.
void stroke(PathRaster& r, const std::vector<Vec2>& points, float width) {
    // Written as i + 1 < size() because size() - 1 would wrap round for an empty list.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        r.fill(bar(points[i], points[i + 1], width));
    }
    for (const Vec2 p : points) {
        r.fill(circle(p, width * 0.5f, 16));
    }
}

// The cut clears everything inside the inner circle, so a ring has to come before whatever is
// drawn within it.
void ring(PathRaster& r, Vec2 centre, float outer, float inner) {
    r.fill(circle(centre, outer));
    r.cut(circle(centre, inner));
}

// A coin with a bold S cut through it, crossed by a bar.
void cash(PathRaster& r) {
    // Three concentric steps leave a rim 0.07 wide (0.46 to 0.39), a gap of 0.05 and a solid disc
    // of radius 0.34 to carve the S from.
    r.fill(circle({0.5f, 0.5f}, 0.46f));
    r.cut(circle({0.5f, 0.5f}, 0.39f));
    r.fill(circle({0.5f, 0.5f}, 0.34f));
    constexpr float kDegree = 3.14159265f / 180.0f;
    std::vector<Vec2> s;
    // The upper bowl from its end at the right round the top and left, then the lower bowl
    // round the right and the bottom to its end at the left (angles with y down).
    for (int a = -30; a >= -270; a -= 15) {
        s.push_back(Vec2(0.5f, 0.405f) +
                    0.095f * Vec2(std::cos(a * kDegree), std::sin(a * kDegree)));
    }
    // The bowls join in the middle of the coin: the upper one ends at -270 degrees, y = 0.405 +
    // 0.095 = 0.5, and this one starts at -90 degrees, y = 0.595 - 0.095 = 0.5.
    for (int a = -90; a <= 150; a += 15) {
        s.push_back(Vec2(0.5f, 0.595f) +
                    0.095f * Vec2(std::cos(a * kDegree), std::sin(a * kDegree)));
    }
    // The same round-jointed line as stroke() makes, but cut instead of filled. The loop rounds
    // the start of each segment, so the last point needs its own circle.
    for (std::size_t i = 0; i + 1 < s.size(); ++i) {
        r.cut(bar(s[i], s[i + 1], 0.07f));
        r.cut(circle(s[i], 0.035f, 12));
    }
    r.cut(circle(s.back(), 0.035f, 12));
    r.cut(bar({0.5f, 0.22f}, {0.5f, 0.78f}, 0.05f));
}

// Cross hairs: a ring, a centre dot and four ticks.
void target(PathRaster& r) {
    ring(r, {0.5f, 0.5f}, 0.37f, 0.28f);
    r.fill(circle({0.5f, 0.5f}, 0.08f));
    // Each tick crosses the ring and stops 0.2 from the centre, clear of the dot's radius of 0.08.
    for (const auto& [a, b] : {std::pair<Vec2, Vec2>{{0.5f, 0.02f}, {0.5f, 0.3f}},
                               {{0.5f, 0.7f}, {0.5f, 0.98f}},
                               {{0.02f, 0.5f}, {0.3f, 0.5f}},
                               {{0.7f, 0.5f}, {0.98f, 0.5f}}}) {
        r.fill(bar(a, b, 0.08f));
    }
}

void clock(PathRaster& r) {
    ring(r, {0.5f, 0.5f}, 0.46f, 0.37f);
    stroke(r, {{0.5f, 0.22f}, {0.5f, 0.5f}, {0.7f, 0.62f}}, 0.08f);
}

void health(PathRaster& r) {
    r.fill(circle({0.31f, 0.36f}, 0.22f));
    r.fill(circle({0.69f, 0.36f}, 0.22f));
    // The top corner at y = 0.3 reaches up between the two discs and closes the space below the
    // notch; the lower corner makes the tip.
    r.fill({{0.1f, 0.44f}, {0.5f, 0.9f}, {0.9f, 0.44f}, {0.5f, 0.3f}});
}

void pause(PathRaster& r) {
    r.fill(roundedRect({0.22f, 0.16f}, {0.42f, 0.84f}, 0.05f));
    r.fill(roundedRect({0.58f, 0.16f}, {0.78f, 0.84f}, 0.05f));
}

// A robot's head and shoulders with a visor slit and an antenna.
void robot(PathRaster& r) {
    r.fill(roundedRect({0.22f, 0.18f}, {0.78f, 0.6f}, 0.1f));
    r.cut(roundedRect({0.3f, 0.3f}, {0.7f, 0.44f}, 0.06f));
    r.fill(roundedRect({0.38f, 0.34f}, {0.62f, 0.4f}, 0.03f)); // the lit eye strip
    stroke(r, {{0.5f, 0.18f}, {0.5f, 0.07f}}, 0.06f);
    r.fill(circle({0.5f, 0.06f}, 0.05f));
    r.fill(rect({0.42f, 0.6f}, {0.58f, 0.68f}));
    r.fill(roundedRect({0.12f, 0.68f}, {0.88f, 0.96f}, 0.1f));
}

void bike(PathRaster& r) {
    // The wheels come first: the frame ends at both hubs, and a ring's cut would erase those ends.
    ring(r, {0.2f, 0.68f}, 0.17f, 0.1f);
    ring(r, {0.8f, 0.68f}, 0.17f, 0.1f);
    stroke(r, {{0.2f, 0.68f}, {0.42f, 0.46f}, {0.66f, 0.46f}, {0.8f, 0.68f}}, 0.07f);
    stroke(r, {{0.34f, 0.4f}, {0.5f, 0.4f}}, 0.07f);
    stroke(r, {{0.66f, 0.46f}, {0.72f, 0.28f}, {0.82f, 0.28f}}, 0.06f);
}

void car(PathRaster& r) {
    r.fill(roundedRect({0.04f, 0.46f}, {0.96f, 0.74f}, 0.08f));
    r.fill({{0.22f, 0.47f}, {0.34f, 0.24f}, {0.66f, 0.24f}, {0.8f, 0.47f}});
    // Two windows, with the strip from x = 0.48 to 0.53 left standing as the pillar between them.
    r.cut({{0.3f, 0.45f}, {0.38f, 0.3f}, {0.48f, 0.3f}, {0.48f, 0.45f}});
    r.cut({{0.53f, 0.45f}, {0.53f, 0.3f}, {0.63f, 0.3f}, {0.72f, 0.45f}});
    for (const float x : {0.26f, 0.74f}) {
        // Cutting 0.15 and filling 0.11 leaves a gap of 0.04 between wheel and body, so the body
        // must already be drawn.
        r.cut(circle({x, 0.74f}, 0.15f));
        r.fill(circle({x, 0.74f}, 0.11f));
    }
}

void heli(PathRaster& r) {
    r.fill(roundedRect({0.1f, 0.36f}, {0.58f, 0.7f}, 0.17f));
    r.cut(roundedRect({0.16f, 0.42f}, {0.32f, 0.56f}, 0.05f));
    r.fill(bar({0.5f, 0.5f}, {0.9f, 0.45f}, 0.08f));
    r.fill(bar({0.89f, 0.32f}, {0.89f, 0.54f}, 0.06f));
    r.fill(bar({0.04f, 0.22f}, {0.8f, 0.22f}, 0.05f));
    r.fill(bar({0.34f, 0.22f}, {0.34f, 0.38f}, 0.06f));
    r.fill(bar({0.1f, 0.86f}, {0.6f, 0.86f}, 0.05f));
    r.fill(bar({0.22f, 0.68f}, {0.22f, 0.86f}, 0.05f));
    r.fill(bar({0.46f, 0.68f}, {0.46f, 0.86f}, 0.05f));
}

// A muzzle burst: an eight-pointed star round a ring.
void fire(PathRaster& r) {
    std::vector<Vec2> star;
    // Sixteen corners 22.5 degrees apart, alternating between tip and notch: corner 0 is at (0.98,
    // 0.5), corner 1 only 0.22 from the centre.
    for (int i = 0; i < 16; ++i) {
        const float a = 3.14159265f * static_cast<float>(i) / 8.0f;
        const float radius = i % 2 == 0 ? 0.48f : 0.22f;
        star.push_back(Vec2(0.5f) + radius * Vec2(std::cos(a), std::sin(a)));
    }
    r.fill(star);
    r.cut(circle({0.5f, 0.5f}, 0.15f));
    r.fill(circle({0.5f, 0.5f}, 0.09f));
}

// The title's emblem: a hexagonal badge round a robot's visor and a chevron.
void logo(PathRaster& r) {
    auto hexagon = [](float radius) {
        std::vector<Vec2> h;
        for (int i = 0; i < 6; ++i) {
            // The added 0.5 turns the hexagon by 90 degrees, so corners point straight up and
            // down: with radius 0.49 the first is at (0.5, 0.99), the bottom.
            const float a = 3.14159265f * (static_cast<float>(i) / 3.0f + 0.5f);
            h.push_back(Vec2(0.5f) + radius * Vec2(std::cos(a), std::sin(a)));
        }
        return h;
    };
    r.fill(hexagon(0.49f));
    r.cut(hexagon(0.41f));
    r.fill(hexagon(0.35f));
    r.cut(roundedRect({0.26f, 0.36f}, {0.74f, 0.5f}, 0.07f));
    r.cut(bar({0.32f, 0.6f}, {0.5f, 0.7f}, 0.07f));
    r.cut(bar({0.5f, 0.7f}, {0.68f, 0.6f}, 0.07f));
    // Rounds the joint where the chevron's two bars meet.
    r.cut(circle({0.5f, 0.7f}, 0.035f, 16));
}

struct Entry {
    std::string_view name;
    void (*draw)(PathRaster&);
};
// A new icon needs its function and a row here; names() lists them in this order. The names are
// string literals, so views of them stay valid for the whole run.
constexpr Entry kIcons[] = {{"icon/cash", cash},     {"icon/target", target}, {"icon/clock", clock},
                            {"icon/health", health}, {"icon/pause", pause},   {"icon/robot", robot},
                            {"icon/bike", bike},     {"icon/car", car},       {"icon/heli", heli},
                            {"icon/fire", fire},     {"icon/logo", logo}};

// Matches the whole name, case and "icon/" prefix included; null when there is no such icon.
const Entry* find(std::string_view name) {
    for (const Entry& e : kIcons) {
        if (e.name == name) {
            return &e;
        }
    }
    return nullptr;
}

} // namespace

const std::vector<std::string_view>& names() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::vector<std::string_view> all = [] {
        std::vector<std::string_view> out;
        for (const Entry& e : kIcons) {
            out.push_back(e.name);
        }
        return out;
    }();
    return all;
}

bool isIcon(std::string_view pictureName) {
    return find(pictureName) != nullptr;
}

// An unknown name gives an empty result. The side is clamped to 8..1024 before rasterising: 4
// becomes 8 and 5000 becomes 1024, so callers should not count on the size they asked for.
std::optional<RgbaImage> draw(std::string_view pictureName, int side) {
    const Entry* e = find(pictureName);
    if (!e) {
        return std::nullopt;
    }
    PathRaster raster(std::clamp(side, 8, 1024));
    e->draw(raster);
    return raster.image();
}

} // namespace eng::icons
