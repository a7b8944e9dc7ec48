/*
 * Makes and owns the renderer's textures, keyed by name, and hands out GL texture numbers. A
 * picture is looked up once and its result kept, even a failure, stored as 0 and shown as the
 * white pixel; surface adds mip-maps to that same texture later. Replacing, dropping or resizing
 * deletes the old texture, so callers should ask again by name rather than keep a number. A GL
 * context must be current from construction to destruction.
 */
#include "platform/render/TextureCache.h"

#include "platform/Log.h"
#include "platform/image/PictureFile.h"

namespace eng {
namespace {

GLuint makeTexture(int width, int height, GLenum internal, GLenum format, const void* pixels,
                   bool repeat) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // Rows are tightly packed; GL's default alignment of 4 would misread a one-byte glyph atlas
    // whose width is not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), width, height, 0, format,
                 GL_UNSIGNED_BYTE, pixels);
    // GL's default minifying filter expects mip-maps, and without them the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return t;
}

// GL ignores deletes of 0, so a target that was never made can be passed too.
void releaseTarget(RenderTarget& t) {
    glDeleteFramebuffers(1, &t.framebuffer);
    glDeleteTextures(1, &t.color);
    glDeleteRenderbuffers(1, &t.depth);
    t = {};
}

} // namespace

TextureCache::TextureCache(std::filesystem::path assetsDir) : assetsDir_(std::move(assetsDir)) {
    // White leaves a multiplied colour unchanged, and its full alpha keeps the scene shader's glow
    // at 0 for vertex alphas up to 1.
    const std::uint8_t pixel[4] = {255, 255, 255, 255};
    white_ = makeTexture(1, 1, GL_RGBA8, GL_RGBA, pixel, true);
}

TextureCache::~TextureCache() {
    glDeleteTextures(1, &white_);
    glDeleteTextures(1, &glyphs_);
    for (auto& [name, t] : pictures_) {
        glDeleteTextures(1, &t);
    }
    for (auto& [name, t] : targets_) {
        releaseTarget(t);
    }
}

std::filesystem::path TextureCache::resolve(const std::filesystem::path& assetsDir,
                                            const std::string& name) {
    std::error_code ec;
    // Joining an absolute name to the folder yields the absolute name itself, so the first
    // candidate covers that case.
    for (const std::filesystem::path& p :
         {assetsDir / name, assetsDir / "pictures" / (name + ".png"),
          assetsDir / "pictures" / (name + ".jpg"), assetsDir / (name + ".png")}) {
        // The error code form does not throw: a path that cannot be examined counts as absent and
        // the next is tried.
        if (std::filesystem::is_regular_file(p, ec)) {
            return p;
        }
    }
    return {};
}

GLuint TextureCache::picture(const std::string& name) {
    if (auto it = pictures_.find(name); it != pictures_.end()) {
        // A kept result wins over the registry and the materials, so a source added later shows
        // only after dropPicture.
        return it->second ? it->second : white_;
    }
    GLuint t = 0;
    const RgbaImage* held = registry_ ? registry_->find(name) : nullptr;
    const Material* material = held || !materials_ ? nullptr : materials_->find(name);
    const std::filesystem::path file =
        held || material ? std::filesystem::path() : resolve(assetsDir_, name);
    if (held) {
        t = makeTexture(held->width, held->height, GL_RGBA8, GL_RGBA, held->pixels.data(), true);
    } else if (material) {
        // Painted once; the pixels live on the GPU only.
        const RgbaImage painted = paintMaterial(*material);
        t = makeTexture(painted.width, painted.height, GL_RGBA8, GL_RGBA, painted.pixels.data(),
                        true);
    } else if (file.empty()) {
        logError("picture \"" + name + "\" not found under " + assetsDir_.string() +
                 ": drawn plain");
    } else if (const auto image = readPicture(file)) {
        t = makeTexture(image->width, image->height, GL_RGBA8, GL_RGBA, image->pixels.data(), true);
    }
    // Also stores 0 when the file was missing or could not be read, so the disk is not tried again
    // at each use.
    pictures_[name] = t;
    return t ? t : white_;
}

GLuint TextureCache::surface(const std::string& name) {
    const GLuint t = picture(name);
    // The shared white pixel needs no mip-maps. For a new texture the lookup inserts false, which
    // becomes true below.
    if (t == white_ || mipmapped_[t]) {
        return t;
    }
    glBindTexture(GL_TEXTURE_2D, t);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    blendMipMaps_ ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
    mipmapped_[t] = true;
    return t;
}

void TextureCache::setBlendMipMaps(bool blend) {
    if (blend == blendMipMaps_) {
        return;
    }
    blendMipMaps_ = blend;
    for (const auto& [t, mipmapped] : mipmapped_) {
        if (mipmapped) {
            glBindTexture(GL_TEXTURE_2D, t);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                            blend ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
        }
    }
}

bool TextureCache::replacePicture(const std::string& name, const RgbaImage& image) {
    // Checked before anything is dropped, so a refused image leaves the old picture in place.
    if (!image.valid()) {
        logError("picture \"" + name + "\" not replaced: the new one has no pixels");
        return false;
    }
    // The new texture starts without mip-maps; the next surface call makes them.
    dropPicture(name);
    pictures_[name] =
        makeTexture(image.width, image.height, GL_RGBA8, GL_RGBA, image.pixels.data(), true);
    return true;
}

void TextureCache::dropPicture(const std::string& name) {
    if (const auto it = pictures_.find(name); it != pictures_.end()) {
        // GL may give a deleted number to a new texture; a stale entry here would make surface
        // skip its mip-maps.
        mipmapped_.erase(it->second);
        glDeleteTextures(1, &it->second);
        pictures_.erase(it);
    }
}

GLuint TextureCache::glyphs(const GlyphAtlas& atlas) {
    // Keeps the upload from reading past the end of the pixels; the cast does the product in
    // size_t, beyond int's range.
    if (atlas.width <= 0 || atlas.height <= 0 ||
        atlas.pixels.size() < static_cast<std::size_t>(atlas.width) * atlas.height) {
        return white_;
    }
    if (glyphs_ && atlas.revision == glyphRevision_ && atlas.width == glyphWidth_ &&
        atlas.height == glyphHeight_) {
        return glyphs_;
    }
    // Same size but new contents: overwriting in place keeps the texture number. Another size, or
    // the first atlas, needs a new texture.
    if (glyphs_ && atlas.width == glyphWidth_ && atlas.height == glyphHeight_) {
        glBindTexture(GL_TEXTURE_2D, glyphs_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, atlas.width, atlas.height, GL_RED, GL_UNSIGNED_BYTE,
                        atlas.pixels.data());
    } else {
        glDeleteTextures(1, &glyphs_);
        glyphs_ = makeTexture(atlas.width, atlas.height, GL_R8, GL_RED, atlas.pixels.data(), false);
        glyphWidth_ = atlas.width;
        glyphHeight_ = atlas.height;
    }
    glyphRevision_ = atlas.revision;
    return glyphs_;
}

const RenderTarget& TextureCache::target(const std::string& name, int width, int height) {
    // A minimised window or a tiny scale can ask for 0 pixels, so each side is at least 1.
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Creates an empty entry for a new name. References into an unordered_map survive later
    // insertions, so the returned target stays in place and a resize updates it.
    RenderTarget& t = targets_[name];
    if (t.framebuffer && t.width == width && t.height == height) {
        return t;
    }
    releaseTarget(t);
    t.width = width;
    t.height = height;
    t.color = makeTexture(width, height, GL_RGBA8, GL_RGBA, nullptr, false);
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &t.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    // A failed target is logged but still kept and returned, so the same size is not attempted
    // again at the next call.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        logError("render texture \"" + name + "\" cannot be made");
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return t;
}

GLuint TextureCache::targetTexture(const std::string& name) const {
    // Uses find because indexing would add an empty target for an unknown name.
    const auto it = targets_.find(name);
    return it == targets_.end() ? 0 : it->second.color;
}

} // namespace eng
