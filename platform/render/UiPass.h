#pragma once

#include "platform/UiDrawList.h"
#include "platform/render/GlProgram.h"

#include <vector>

namespace eng {

class TextureCache;

// Draws the user interface's quads over the window, back to front, in as few calls as their
// order allows: neighbours that share a source, a texture and a clip rectangle go together.
class UiPass {
public:
    explicit UiPass(bool gles);
    ~UiPass();
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    bool ready() const { return ready_; }
    // Returns the number of draw calls.
    int draw(const UiDrawList& list, Vec2 window, TextureCache& textures);

private:
    struct Vertex {
        Vec2 position;
        Vec2 uv;
        Vec4 color;
        Vec2 local; // offset from the shape's centre, in pixels
        Vec4 shape; // half size, corner radius, border (> 0) or softness (< 0)
        Vec4 borderColor;
    };
    GlProgram program_;
    GLuint vao_ = 0, buffer_ = 0;
    GLuint clampSampler_ = 0; // pictures repeat on meshes, but a quad's edge must not wrap
    bool ready_ = false;
    std::vector<Vertex> vertices_;
};

} // namespace eng
