#pragma once

#include "platform/UiDrawList.h"
#include "platform/image/PictureRegistry.h"
#include "platform/image/RgbaImage.h"
#include "platform/render/GlApi.h"
#include "platform/render/Material.h"

#include <filesystem>
#include <string>
#include <unordered_map>

namespace eng {

// Where a camera with a target texture draws.
struct RenderTarget {
    GLuint framebuffer = 0, color = 0, depth = 0;
    int width = 0, height = 0;
};

// The renderer's textures: pictures by name from the assets folder (loaded once; a missing one
// is logged once and drawn white), handed over already decoded or painted from a material of
// that name, the user interface's glyph atlas, and the cameras' targets.
class TextureCache {
public:
    explicit TextureCache(std::filesystem::path assetsDir);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Pictures held in memory are asked first, then materials (painted on first use), then files.
    GLuint picture(const std::string& name);
    // The picture as a surface of the world: repeating, with mip-maps so that far and slanted
    // surfaces do not shimmer.
    GLuint surface(const std::string& name);
    // Pictures held in memory, asked before the files (null: none).
    void setRegistry(const PictureRegistry* registry) { registry_ = registry; }
    // Whether surfaces blend between mip-map levels (trilinear) or take the nearer level; for
    // those made already and those to come.
    void setBlendMipMaps(bool blend);
    // Materials whose pictures are painted when first asked for (null: none).
    void setMaterials(const MaterialLibrary* materials) { materials_ = materials; }
    // Shows `image` as the picture of that name from now on, in place of its file or of an
    // earlier image (a picture decoded from downloaded bytes needs no file). An image without
    // pixels is refused with a log line and the name keeps what it showed.
    bool replacePicture(const std::string& name, const RgbaImage& image);
    // Forgets the picture of that name, and that it was missing: its next use reads the file
    // again (one written since, or rewritten).
    void dropPicture(const std::string& name);
    GLuint white() const { return white_; }
    // The atlas as a single-channel texture, uploaded again when its revision changed.
    GLuint glyphs(const GlyphAtlas& atlas);
    // The target of that name at that size (made, or remade when the size changed).
    const RenderTarget& target(const std::string& name, int width, int height);
    // The colour texture of a target drawn before, or 0.
    GLuint targetTexture(const std::string& name) const;

    // The file a picture name stands for: an absolute path as it is (a picture downloaded to
    // the data folder); else the name under the assets folder, else pictures/NAME.png, else
    // pictures/NAME.jpg, else NAME.png; empty when none exists. PNG or JPEG.
    static std::filesystem::path resolve(const std::filesystem::path& assetsDir,
                                         const std::string& name);

private:
    std::filesystem::path assetsDir_;
    const PictureRegistry* registry_ = nullptr;
    const MaterialLibrary* materials_ = nullptr;
    GLuint white_ = 0;
    GLuint glyphs_ = 0;
    std::uint64_t glyphRevision_ = 0;
    int glyphWidth_ = 0, glyphHeight_ = 0;
    std::unordered_map<std::string, GLuint> pictures_; // 0: missing, already logged
    std::unordered_map<GLuint, bool> mipmapped_;
    bool blendMipMaps_ = true;
    std::unordered_map<std::string, RenderTarget> targets_;
};

} // namespace eng
