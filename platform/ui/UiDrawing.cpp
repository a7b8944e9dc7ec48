// The user interface's draw list: what each laid-out element shows, back to front.
#include "platform/GameObject.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "platform/render/Camera.h"
#include "platform/render/MapPicture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/MiniMap.h"
#include "platform/ui/MiniMapMarker.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiSystem.h"

#include <cmath>
#include <memory>

namespace eng {
namespace {

// Turns laid-out nodes into quads appended to the list. A later quad lies over an earlier one, so
// the order of the quad calls in a paint method is its stacking: shadow, face, gloss, focus ring.
// Node rectangles are already in window pixels; only style lengths such as radii, borders and font
// sizes are multiplied by scale_.
class Painter {
public:
    Painter(World& world, UiDrawList& list, FontLibrary& fonts, float scale)
        : world_(world), list_(list), fonts_(fonts), scale_(scale) {}

    // True once a text that is neither empty nor clear was painted; drawList attaches the glyph
    // atlas only then.
    bool drewText() const { return drewText_; }

    // The first matching type decides, and an element of none of these types adds no quad. A
    // Button has no branch here: its tints and focus ring come from paintImage, through the Image
    // on the same object.
    void paint(const UiNode& node) {
        UiElement* e = node.element;
        if (!e->enabled()) {
            return;
        }
        if (auto* image = dynamic_cast<Image*>(e)) {
            paintImage(node, *image);
        } else if (auto* text = dynamic_cast<Text*>(e)) {
            paintText(node, *text);
        } else if (auto* bar = dynamic_cast<Scrollbar*>(e)) {
            paintScrollbar(node, *bar);
        } else if (auto* stick = dynamic_cast<Joystick*>(e)) {
            paintJoystick(node, *stick);
        } else if (auto* map = dynamic_cast<MiniMap*>(e)) {
            paintMiniMap(node, *map);
        }
    }

private:
    // The reference points into the growing vector, so the next call may invalidate it: set
    // everything on one quad before asking for another.
    UiQuad& quad(const UiNode& node, UiRect rect, Vec4 color) {
        UiQuad& q = list_.quads.emplace_back();
        q.min = rect.min;
        q.max = rect.max;
        q.color = color;
        q.clipMin = node.clip.min;
        q.clipMax = node.clip.max;
        return q;
    }
    // An empty name leaves the quad a plain colour. An icon that cannot be drawn is not held, so
    // drawing it is tried again at the next paint.
    void picture(UiQuad& q, const std::string& name) {
        if (!name.empty()) {
            q.source = UiQuad::Source::Picture;
            q.resource = name;
            // An icon is drawn from its paths the first time it is shown and held for the run,
            // where the renderer finds pictures that no file holds.
            PictureRegistry& held = world_.services().pictures;
            if (icons::isIcon(name) && !held.contains(name)) {
                if (auto image = icons::draw(name)) {
                    held.put(name, std::make_shared<const RgbaImage>(std::move(*image)));
                }
            }
        }
    }

    // A rounded rectangle's shadow: a quad that reaches past the shape as far as it fades.
    void shadow(const UiNode& node, UiRect r, const UiShape& shape, float alphaScale) {
        const float size = shape.shadowSize * scale_;
        if (size <= 0.0f || shape.shadowColor.a * alphaScale <= 0.0f) {
            return;
        }
        // Pixel y runs down, so a positive y offset moves the shadow down the screen.
        const Vec2 offset = shape.shadowOffset * scale_;
        const UiRect cast{r.min + offset, r.max + offset};
        Vec4 color = shape.shadowColor;
        color.a *= alphaScale;
        UiQuad& q = quad(node, {cast.min - Vec2(size), cast.max + Vec2(size)}, color);
        // The quad is larger than the shape that casts the shadow, so the shape travels
        // separately. With shadowSize 8 at scale 1.5 the quad reaches 12 pixels past it on each
        // side.
        q.shapeMin = cast.min;
        q.shapeMax = cast.max;
        q.radius = shape.cornerRadius * scale_ + size * 0.5f;
        q.softness = size;
    }

    void paintImage(const UiNode& node, const Image& image) {
        Vec4 color = image.color;
        // How much of the shape's shadow and outline shows: a disabled button fades as a whole.
        float fade = 1.0f;
        const Button* b = image.gameObject().getComponent<Button>();
        // Being held counts only while the button can be pressed, so one disabled under a finger
        // shows its disabled tint and not the pressed one.
        const bool held = b && b->pressable() && b->held();
        if (b) {
            if (!b->pressable()) {
                color *= b->disabledTint;
                fade = std::clamp(b->disabledTint.a, 0.0f, 1.0f);
            } else if (held) {
                color *= b->pressedTint;
            }
        }
        const UiShape& shape = image.shape;
        const bool outlined = shape.borderWidth > 0.0f && shape.borderColor.a * fade > 0.0f;
        const float fill = image.fillAmount();
        // An outline alone is enough to go on with a clear face. Returning here also leaves out
        // the focus ring.
        if (fill <= 0.0f || (color.a <= 0.0f && !outlined)) {
            return;
        }
        UiRect r = node.rect;
        Vec2 uvMin{0.0f}, uvMax{1.0f};
        if (image.fillMethod == FillMethod::Horizontal) {
            // The rectangle and the picture coordinates are cut by the same fraction, so the
            // picture is cropped and not squeezed: a fill of 0.25 on 200 pixels draws 50 pixels
            // with the left quarter of the picture.
            r.max.x = r.min.x + r.size().x * fill;
            uvMax.x = fill;
        } else {
            // The bottom edge is max.y and stays put. A fill of 0.3 on 100 pixels keeps the lowest
            // 30, and uvMin.y becomes 0.7 to match.
            r.min.y = r.max.y - r.size().y * fill; // fills from the bottom up
            uvMin.y = 1.0f - fill;
        }
        const float radius = shape.cornerRadius * scale_;
        if (color.a > 0.0f) {
            // A held button sits lower: its shadow draws in close and faint.
            shadow(node, r, shape, held ? 0.4f * fade : fade);
        }
        // The face and its outline are one quad; a clear face draws the outline alone.
        UiQuad& q = quad(node, r, color.a > 0.0f ? color : Vec4(0.0f));
        q.uvMin = uvMin;
        q.uvMax = uvMax;
        q.radius = radius;
        if (color.a > 0.0f) {
            picture(q, image.picture);
        }
        // The outline takes only the fade, not the tint's colour: a border alpha of 0.8 under a
        // disabled tint with alpha 0.5 shows at 0.4.
        if (outlined) {
            q.border = shape.borderWidth * scale_;
            q.borderColor = shape.borderColor;
            q.borderColor.a *= fade;
        }
        if (color.a > 0.0f && shape.gloss > 0.0f && !held && image.picture.empty()) {
            // The top half, rounded as the whole: the shape is the full rectangle.
            UiQuad& g = quad(node, {r.min, {r.max.x, r.center().y}},
                             Vec4(1.0f, 1.0f, 1.0f, shape.gloss * color.a));
            g.shapeMin = r.min;
            g.shapeMax = r.max;
            g.radius = radius;
        }
        // Built from node.rect and not the cut r, so a partly filled button is still ringed as a
        // whole. At scale 1 the quad reaches 6 pixels out: 3 of gap and 3 of ring.
        if (b && b->focused() && b->pressable()) {
            const float gap = 3.0f * scale_;
            const float width = 3.0f * scale_;
            UiQuad& f =
                quad(node, {node.rect.min - Vec2(gap + width), node.rect.max + Vec2(gap + width)},
                     Vec4(0.0f));
            // Growing the radius by the same distance keeps the ring's corners concentric with the
            // button's: 8 becomes 14 at scale 1.
            f.radius = radius + gap + width;
            f.border = width;
            f.borderColor = b->focusColor;
        }
    }

    void paintText(const UiNode& node, const Text& text) {
        if (text.text.empty() || text.color.a <= 0.0f) {
            return;
        }
        drewText_ = true;
        TextStyle style;
        // Glyph sizes are whole pixels and at least 1: a font size of 28 at scale 0.75 gives 21,
        // and a tiny window cannot round it down to 0.
        style.pixelSize = std::max(1, int(std::lround(text.fontSize * scale_)));
        style.align = text.align;
        style.verticalAlign = text.verticalAlign;
        style.wrap = text.wrap;
        // The painter uses the font library only here, so this is the call during which the atlas
        // may start again; drawList checks for that after each pass.
        const TextLayoutResult laid =
            layoutText(fonts_, text.text, node.rect.min, node.rect.max, style);
        // All shadows go in before the first glyph of the text itself, or one letter's shadow
        // would fall on its neighbour.
        if (text.shadowColor.a > 0.0f) {
            const Vec2 offset = text.shadowOffset * scale_;
            for (const PlacedGlyph& g : laid.glyphs) {
                UiQuad& q = quad(node, {g.min + offset, g.max + offset}, text.shadowColor);
                q.source = UiQuad::Source::Glyphs;
                q.uvMin = g.atlasMin;
                q.uvMax = g.atlasMax;
            }
        }
        for (const PlacedGlyph& g : laid.glyphs) {
            UiQuad& q = quad(node, {g.min, g.max}, text.color);
            q.source = UiQuad::Source::Glyphs;
            q.uvMin = g.atlasMin; // atlas pixels until the list is complete
            q.uvMax = g.atlasMax;
        }
    }

    void paintScrollbar(const UiNode& node, const Scrollbar& bar) {
        quad(node, node.rect, bar.trackColor);
        const float width = node.rect.size().x;
        const float handle = std::clamp(bar.handleSize, 0.0f, 1.0f) * width;
        UiRect h = node.rect;
        // The handle travels only the width it does not cover, so value 1 puts its right end on
        // the track's end. A 400 pixel track with handleSize 0.25 has a 100 pixel handle, which
        // starts at 150 for value 0.5.
        h.min.x = node.rect.min.x + bar.value() * (width - handle);
        h.max.x = h.min.x + handle;
        quad(node, h, bar.handleColor);
    }

    void paintJoystick(const UiNode& node, const Joystick& stick) {
        // Without pictures: discs with a rim of the opposite shade (a light one round the
        // base, a dark one round the knob), so the stick shows over a bright sky as well as a
        // dark street.
        const float radius = std::min(node.rect.size().x, node.rect.size().y) * 0.5f;
        const UiRect base{node.rect.center() - Vec2(radius), node.rect.center() + Vec2(radius)};
        UiQuad& b = quad(node, base, stick.baseColor);
        picture(b, stick.basePicture);
        if (stick.basePicture.empty()) {
            b.radius = radius;
            b.border = 2.0f * scale_;
            b.borderColor = {1.0f, 1.0f, 1.0f, 0.7f};
        }
        const float knob = radius * std::clamp(stick.knobSize, 0.0f, 1.0f);
        const Vec2 axes = stick.axes();
        // Axes count up as positive while pixels count down, hence the minus. The travel is radius
        // less knob, so a fully pushed knob touches the rim from inside: radius 100 and knobSize
        // 0.4 give a knob of 40 that moves 60.
        const Vec2 centre = node.rect.center() + Vec2(axes.x, -axes.y) * (radius - knob);
        UiQuad& k = quad(node, {centre - Vec2(knob), centre + Vec2(knob)}, stick.knobColor);
        picture(k, stick.knobPicture);
        if (stick.knobPicture.empty()) {
            k.radius = knob;
            k.border = 2.0f * scale_;
            k.borderColor = {0.0f, 0.0f, 0.0f, 0.35f};
        }
    }

    void paintMiniMap(const UiNode& node, MiniMap& map) {
        const Vec2 size = node.rect.size();
        const MiniMap::View& view = map.view(size);
        const Camera* camera = map.camera.get();
        // A map picture needs corners to be shown. One that is set but has none falls through to
        // the plain background, as the camera branch asks for no map picture at all.
        if (const MapPicture* picture = map.picture.get(); picture && view.corners) {
            UiQuad& q = quad(node, node.rect, Vec4(1.0f));
            q.source = UiQuad::Source::Camera; // a texture the renderer draws
            q.resource = picture->targetTexture;
            q.uvCorners = view.corners;
        } else if (camera && !map.picture && !camera->targetTexture.empty()) {
            UiQuad& q = quad(node, node.rect, Vec4(1.0f));
            q.source = UiQuad::Source::Camera;
            q.resource = camera->targetTexture;
        } else {
            quad(node, node.rect, map.background);
        }
        UiNode inside = node;
        // Markers get a copy of the node with a tighter clip, so one at the edge is cut off at the
        // panel.
        inside.clip = node.clip.intersect(node.rect);
        for (const auto& [marker, at] : view.markers) {
            const Vec2 point = node.rect.min + at;
            const float half = marker->size * scale_ * 0.5f;
            const UiRect r{point - Vec2(half), point + Vec2(half)};
            // intersect collapses to zero size when the two do not meet, so a marker wholly
            // outside adds no quad and draws no icon.
            const Vec2 shown = r.intersect(inside.clip).size();
            if (shown.x <= 0.0f || shown.y <= 0.0f) {
                continue;
            }
            picture(quad(inside, r, marker->color), marker->picture);
        }
    }

    World& world_;
    UiDrawList& list_;
    FontLibrary& fonts_;
    float scale_;
    bool drewText_ = false;
};

} // namespace

// Uses drawLayout_, a layout of its own. The result refers to a member that the next call
// overwrites.
const UiDrawList& UiSystem::drawList(World& world, Vec2 windowPixels) {
    bool drewText = false;
    // A full glyph atlas starts again mid-list; the second pass finds every glyph in place.
    for (int pass = 0; pass < 2; ++pass) {
        // An unchanged count after painting means that all glyph coordinates in the list belong to
        // the same atlas contents.
        const std::uint64_t resets = fonts_->resets();
        drawLayout_.build(world, windowPixels);
        drawList_.quads.clear();
        Painter painter(world, drawList_, *fonts_, drawLayout_.scale());
        for (const UiNode& node : drawLayout_.nodes()) {
            painter.paint(node);
        }
        drewText = painter.drewText();
        if (fonts_->resets() == resets) {
            break;
        }
    }
    drawList_.atlas = nullptr;
    drawList_.cover = fade_.cover(world.time().unscaledTime);
    if (drewText && fonts_->ready()) {
        const GlyphAtlas& atlas = fonts_->atlas();
        const Vec2 atlasSize{float(atlas.width), float(atlas.height)};
        // Done once the list is final, with the atlas size as it then stands: pixel 128 of a 512
        // wide atlas becomes 0.25. The quads are made anew on each call, so none is divided twice.
        for (UiQuad& q : drawList_.quads) {
            if (q.source == UiQuad::Source::Glyphs) {
                q.uvMin /= atlasSize;
                q.uvMax /= atlasSize;
            }
        }
        drawList_.atlas = &atlas;
    }
    return drawList_;
}

} // namespace eng
