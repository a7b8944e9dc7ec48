// The user interface's draw list: what each laid-out element shows, back to front.
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/render/Camera.h"
#include "platform/render/MapPicture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/MiniMap.h"
#include "platform/ui/MiniMapMarker.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiSystem.h"

#include <cmath>

namespace eng {
namespace {

class Painter {
public:
    Painter(World& world, UiDrawList& list, FontLibrary& fonts, float scale)
        : world_(world), list_(list), fonts_(fonts), scale_(scale) {}

    bool drewText() const { return drewText_; }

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
    UiQuad& quad(const UiNode& node, UiRect rect, Vec4 color) {
        UiQuad& q = list_.quads.emplace_back();
        q.min = rect.min;
        q.max = rect.max;
        q.color = color;
        q.clipMin = node.clip.min;
        q.clipMax = node.clip.max;
        return q;
    }
    void picture(UiQuad& q, const std::string& name) {
        if (!name.empty()) {
            q.source = UiQuad::Source::Picture;
            q.resource = name;
        }
    }

    void paintImage(const UiNode& node, const Image& image) {
        Vec4 color = image.color;
        if (const Button* b = image.gameObject().getComponent<Button>()) {
            if (!b->pressable()) {
                color *= b->disabledTint;
            } else if (b->held()) {
                color *= b->pressedTint;
            }
        }
        const float fill = image.fillAmount();
        if (fill <= 0.0f || color.a <= 0.0f) {
            return;
        }
        UiRect r = node.rect;
        Vec2 uvMin{0.0f}, uvMax{1.0f};
        if (image.fillMethod == FillMethod::Horizontal) {
            r.max.x = r.min.x + r.size().x * fill;
            uvMax.x = fill;
        } else {
            r.min.y = r.max.y - r.size().y * fill; // fills from the bottom up
            uvMin.y = 1.0f - fill;
        }
        UiQuad& q = quad(node, r, color);
        q.uvMin = uvMin;
        q.uvMax = uvMax;
        picture(q, image.picture);
    }

    void paintText(const UiNode& node, const Text& text) {
        if (text.text.empty() || text.color.a <= 0.0f) {
            return;
        }
        drewText_ = true;
        TextStyle style;
        style.pixelSize = std::max(1, int(std::lround(text.fontSize * scale_)));
        style.align = text.align;
        style.verticalAlign = text.verticalAlign;
        style.wrap = text.wrap;
        const TextLayoutResult laid =
            layoutText(fonts_, text.text, node.rect.min, node.rect.max, style);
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
        h.min.x = node.rect.min.x + bar.value() * (width - handle);
        h.max.x = h.min.x + handle;
        quad(node, h, bar.handleColor);
    }

    void paintJoystick(const UiNode& node, const Joystick& stick) {
        picture(quad(node, node.rect, stick.baseColor), stick.basePicture);
        const float radius = std::min(node.rect.size().x, node.rect.size().y) * 0.5f;
        const float knob = radius * std::clamp(stick.knobSize, 0.0f, 1.0f);
        const Vec2 axes = stick.axes();
        const Vec2 centre = node.rect.center() + Vec2(axes.x, -axes.y) * (radius - knob);
        picture(quad(node, {centre - Vec2(knob), centre + Vec2(knob)}, stick.knobColor),
                stick.knobPicture);
    }

    void paintMiniMap(const UiNode& node, MiniMap& map) {
        const Vec2 size = node.rect.size();
        const MiniMap::View& view = map.view(size);
        const Camera* camera = map.camera.get();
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
        inside.clip = node.clip.intersect(node.rect);
        for (const auto& [marker, at] : view.markers) {
            const Vec2 point = node.rect.min + at;
            const float half = marker->size * scale_ * 0.5f;
            const UiRect r{point - Vec2(half), point + Vec2(half)};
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

const UiDrawList& UiSystem::drawList(World& world, Vec2 windowPixels) {
    bool drewText = false;
    // A full glyph atlas starts again mid-list; the second pass finds every glyph in place.
    for (int pass = 0; pass < 2; ++pass) {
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
    if (drewText && fonts_->ready()) {
        const GlyphAtlas& atlas = fonts_->atlas();
        const Vec2 atlasSize{float(atlas.width), float(atlas.height)};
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
