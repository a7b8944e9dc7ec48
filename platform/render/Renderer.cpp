#include "platform/render/Renderer.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/UiDrawSource.h"
#include "platform/World.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawCapture.h"
#include "platform/render/Fog.h"
#include "platform/render/GlProgram.h"
#include "platform/render/Light.h"
#include "platform/render/MapPicture.h"
#include "platform/render/MeshCache.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticlePass.h"
#include "platform/render/PassProbe.h"
#include "platform/render/Shaders.h"
#include "platform/render/ShadowPass.h"
#include "platform/render/Sky.h"
#include "platform/render/TextureCache.h"
#include "platform/render/UiPass.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>

namespace eng {
namespace {

// The sun of a scene without a Light: high, from the front left.
const Vec3 kDefaultSun = glm::normalize(Vec3(0.4f, -1.0f, 0.6f));
const Vec3 kDefaultSkyLight{0.4f, 0.44f, 0.52f};
const Vec3 kDefaultGroundLight{0.3f, 0.3f, 0.32f};
constexpr int kSweepEveryFrames = 600;
constexpr float kMinRenderScale = 0.5f;
constexpr int kSmallestTarget = 16; // a texture camera's picture, pixels a side
// Lit windows by day: a little warmer than the dark ones, no more.
constexpr float kDaylightEmissive = 0.15f;
// The smaller picture the window's cameras draw into below a render scale of 1.
const std::string kSceneViewTarget = "renderer scene view";

// The scene shader's variants, one bit each, as its #define lines name them.
enum SceneVariant : unsigned {
    kShadows = 1,
    kTextured = 2,
    kPerPixel = 4,
    kFog = 8,
    kSoftShadows = 16
};
constexpr unsigned kSceneVariants = 32;
// Soft shadows filter the shadows there are: without them the variant is never asked for.
constexpr bool variantUsed(unsigned variant) {
    return !(variant & kSoftShadows) || (variant & kShadows);
}
// How far off a surface, along its normal, the shadow map is read, in texels of the map.
constexpr float kShadowNormalOffsetTexels = 1.5f;

std::string variantDefines(unsigned variant) {
    std::string out;
    out += (variant & kShadows) ? "#define SHADOWS\n" : "";
    out += (variant & kTextured) ? "#define TEXTURED\n" : "";
    out += (variant & kPerPixel) ? "#define PER_PIXEL\n" : "";
    out += (variant & kFog) ? "#define FOG\n" : "";
    out += (variant & kSoftShadows) ? "#define SOFT_SHADOWS\n" : "";
    return out;
}

struct SceneUniforms {
    GLint model, viewProjection, normalMatrix, shadowMatrix, color, texture, toSun, sunColor,
        skyLight, groundLight, cameraPosition, fogColor, fog, fogToSun, fogGlow, shadowMap,
        shadowStrength, shadowNormalOffset, selfLight, emissive;
};

struct SceneProgram {
    GlProgram program;
    SceneUniforms u{};
    bool build(unsigned variant, bool gles) {
        const std::string defines = variantDefines(variant);
        if (!program.build("scene (" + std::to_string(variant) + ")",
                           defines + shaders::kSceneVertex, defines + shaders::kSceneFragment,
                           gles)) {
            return false;
        }
        const GLuint p = program.id();
        auto at = [p](const char* name) { return glGetUniformLocation(p, name); };
        u = {at("uModel"),        at("uViewProjection"), at("uNormalMatrix"),
             at("uShadowMatrix"), at("uColor"),          at("uTexture"),
             at("uToSun"),        at("uSunColor"),       at("uSkyLight"),
             at("uGroundLight"),  at("uCameraPosition"), at("uFogColor"),
             at("uFog"),          at("uFogToSun"),       at("uFogGlow"),
             at("uShadowMap"),    at("uShadowStrength"), at("uShadowNormalOffset"),
             at("uSelfLight"),    at("uEmissive")};
        return true;
    }
};

// When a texture camera last drew, and at what size.
struct TargetDrawn {
    long frame = 0;
    int width = 0, height = 0;
};

} // namespace

struct Renderer::Gpu {
    RendererSettings settings;
    GraphicsQuality quality;
    float emissiveScale = kDaylightEmissive;
    SceneProgram scene[kSceneVariants];
    GlProgram scaleUp;
    GlProgram skyProgram;
    float shadowTexel = 0.0f; // metres a texel of this frame's shadow map covers
    GLuint emptyVao = 0;      // the scale-up triangle has no vertex buffer, but a draw needs a VAO
    MeshCache meshes;
    TextureCache textures;
    std::unique_ptr<ShadowPass> shadows;
    ParticlePass particles;
    UiPass ui;
    GLuint emptyShadow = 0; // a 1 x 1 map bound when there are no shadows
    bool ready = false;
    RenderStats stats;
    std::vector<DrawItem> items;
    std::vector<DrawItem> pictureItems; // a map picture's meshes
    std::vector<Camera*> cameras;
    std::vector<std::pair<float, const DrawItem*>> order; // this camera's, near to far
    long frames = 0;
    bool sweepAfterLoad = false;
    Vec2 lastWindow{1.0f};
    PassProbe* probe = nullptr;
    std::unordered_map<std::string, TargetDrawn> targetsDrawn;

    explicit Gpu(const RendererSettings& s)
        : settings(s), textures(s.assetsDir), particles(s.gles), ui(s.gles) {
        // Every variant is built at the start, so a preset changed in play never waits for a
        // compile and a variant that fails shows at once.
        ready =
            particles.ready() && ui.ready() &&
            scaleUp.build("scale up", shaders::kScaleUpVertex, shaders::kScaleUpFragment, s.gles) &&
            skyProgram.build("sky", shaders::kSkyVertex, shaders::kSkyFragment, s.gles);
        glGenVertexArrays(1, &emptyVao);
        for (unsigned v = 0; v < kSceneVariants; ++v) {
            ready = (!variantUsed(v) || scene[v].build(v, s.gles)) && ready;
        }
        apply(s.quality);
        glGenTextures(1, &emptyShadow);
        glBindTexture(GL_TEXTURE_2D, emptyShadow);
        const GLuint far = 0xFFFFFFFFu;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, &far);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        // Our meshes wind clockwise seen from outside (see Mesh.h).
        glFrontFace(GL_CW);
    }
    ~Gpu() {
        glDeleteTextures(1, &emptyShadow);
        glDeleteVertexArrays(1, &emptyVao);
    }

    void apply(GraphicsQuality q) {
        q.renderScale = std::clamp(q.renderScale, kMinRenderScale, 1.0f);
        q.particleDensity = std::clamp(q.particleDensity, 0.0f, 1.0f);
        q.miniMapScale = std::clamp(q.miniMapScale, 0.0f, 1.0f);
        q.miniMapEvery = std::max(q.miniMapEvery, 1);
        q.shadowMapSize = std::max(q.shadowMapSize, 0);
        if (q.shadowMapSize == 0) {
            shadows.reset();
        } else if (!shadows || shadows->size() != q.shadowMapSize) {
            shadows = std::make_unique<ShadowPass>(settings.gles, q.shadowMapSize);
        }
        if (shadows) {
            shadows->setSoft(q.softShadows);
        }
        textures.setBlendMipMaps(q.blendMipMaps);
        quality = q;
    }

    void collect(const World& world);
    void passBegins(std::string_view pass) {
        if (probe) {
            probe->passBegins(pass);
        }
    }
    void passEnds() {
        if (probe) {
            probe->passEnds();
        }
    }
    void drawCamera(const World& world, const Camera& camera, Vec2 window, bool firstOnWindow,
                    const Mat4& shadowMatrix, bool withShadows);
    void drawMapPictures(const World& world);
    void drawMapPicture(const World& world, const MapPicture& picture);
    // The scene shaders set up for one view; gives the variant the view's draws use.
    unsigned useScene(const World& world, const Mat4& viewProjection, const Vec3& eye,
                      const FogParameters& fog, bool fogOn, bool perPixel, const Mat4& shadowMatrix,
                      bool withShadows);
    // Draws `order`: opaque things in its order, then `afterOpaque` (the sky), then see-through
    // ones back to front over them.
    void drawOrdered(unsigned variant, const std::function<void()>& afterOpaque = {});
    // The sky of `world` behind what the view drew, over the pixels nothing covers.
    void drawSky(const Sky& sky, const Light* light, const Mat4& view, const Mat4& projection);
    bool textureCameraDue(const Camera& camera);
    void setFrameUniforms(const SceneProgram& program, const Mat4& viewProjection,
                          const Mat4& shadowMatrix, const Vec3& eye, const Light* light,
                          const FogParameters& fog, bool withShadows) const;
};

namespace {

DrawItem drawItemOf(const MeshRenderer& m, MeshCache& meshes, TextureCache& textures,
                    const MaterialLibrary& materials) {
    DrawItem item;
    item.mesh = &meshes.get(m.mesh);
    item.model = m.transform().localToWorld();
    item.centre = Vec3(item.model * Vec4(item.mesh->centre, 1.0f));
    const float scale =
        std::max({glm::length(Vec3(item.model[0])), glm::length(Vec3(item.model[1])),
                  glm::length(Vec3(item.model[2]))});
    item.radius = item.mesh->radius * scale;
    item.color = m.color;
    item.texture = m.texture.empty() ? 0 : textures.surface(m.texture);
    if (const Material* material = m.texture.empty() ? nullptr : materials.find(m.texture)) {
        item.emissive = material->emissive;
    }
    item.castShadows = m.castShadows;
    item.detail = m.detail;
    item.glow = m.glow;
    return item;
}

bool drawable(const MeshRenderer& m, const World& world) {
    return &m.world() == &world && m.mesh && !m.mesh->indices.empty();
}

bool isUnder(const GameObject* object, const GameObject& root) {
    for (; object; object = object->parent()) {
        if (object == &root) {
            return true;
        }
    }
    return false;
}

} // namespace

// A texture camera at its preset size: drawn on every n-th frame of the preset, keeping its
// picture between, and at once when its picture is new or changed size.
bool Renderer::Gpu::textureCameraDue(const Camera& camera) {
    const int width = std::max(
        kSmallestTarget, static_cast<int>(std::lround(camera.targetWidth * quality.miniMapScale)));
    const int height = std::max(
        kSmallestTarget, static_cast<int>(std::lround(camera.targetHeight * quality.miniMapScale)));
    TargetDrawn& drawn = targetsDrawn[camera.targetTexture];
    if (drawn.width == width && drawn.height == height &&
        textures.targetTexture(camera.targetTexture) != 0 &&
        frames - drawn.frame < quality.miniMapEvery) {
        return false;
    }
    drawn = {frames, width, height};
    return true;
}

void Renderer::Gpu::setFrameUniforms(const SceneProgram& program, const Mat4& viewProjection,
                                     const Mat4& shadowMatrix, const Vec3& eye, const Light* light,
                                     const FogParameters& fog, bool withShadows) const {
    const SceneUniforms& u = program.u;
    const Vec3 toSun = -(light ? light->direction() : kDefaultSun);
    const Vec3 sunColor = light ? light->color * light->intensity : Vec3(0.9f);
    const Vec3 skyLight = light ? light->skyLight : kDefaultSkyLight;
    const Vec3 groundLight = light ? light->groundLight : kDefaultGroundLight;
    program.program.use();
    glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniformMatrix4fv(u.shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadowMatrix));
    glUniform3fv(u.toSun, 1, glm::value_ptr(toSun));
    glUniform3fv(u.sunColor, 1, glm::value_ptr(sunColor));
    glUniform3fv(u.skyLight, 1, glm::value_ptr(skyLight));
    glUniform3fv(u.groundLight, 1, glm::value_ptr(groundLight));
    glUniform3fv(u.cameraPosition, 1, glm::value_ptr(eye));
    glUniform3fv(u.fogColor, 1, glm::value_ptr(fog.color));
    glUniform3fv(u.fog, 1, glm::value_ptr(fog.packed));
    glUniform3fv(u.fogToSun, 1, glm::value_ptr(toSun));
    glUniform3fv(u.fogGlow, 1, glm::value_ptr(fog.glow));
    glUniform1f(u.shadowNormalOffset, withShadows ? shadowTexel * kShadowNormalOffsetTexels : 0.0f);
    glUniform1f(u.shadowStrength, withShadows && light ? light->shadowStrength : 0.0f);
    glUniform1i(u.texture, 0);
    glUniform1i(u.shadowMap, 1);
}

void Renderer::Gpu::collect(const World& world) {
    items.clear();
    for (MeshRenderer* m : MeshRenderer::active()) {
        if (drawable(*m, world)) {
            items.push_back(drawItemOf(*m, meshes, textures, world.services().materials));
        }
    }
    cameras.clear();
    for (Camera* c : Camera::active()) {
        if (&c->world() == &world && c->renderingEnabled) {
            cameras.push_back(c);
        }
    }
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
}

void Renderer::Gpu::drawCamera(const World& world, const Camera& camera, Vec2 window,
                               bool firstOnWindow, const Mat4& shadowMatrix, bool withShadows) {
    Vec2 size = window;
    if (!camera.targetTexture.empty()) {
        const TargetDrawn& drawn = targetsDrawn.at(camera.targetTexture);
        const RenderTarget& t = textures.target(camera.targetTexture, drawn.width, drawn.height);
        glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
        size = {static_cast<float>(t.width), static_cast<float>(t.height)};
    } else if (quality.renderScale < 1.0f) {
        const RenderTarget& t = textures.target(
            kSceneViewTarget, static_cast<int>(std::lround(window.x * quality.renderScale)),
            static_cast<int>(std::lround(window.y * quality.renderScale)));
        glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
        size = {static_cast<float>(t.width), static_cast<float>(t.height)};
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glViewport(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y));
    glDepthMask(GL_TRUE);
    // Later cameras on the window draw over the earlier picture, keeping its colour.
    if (!camera.targetTexture.empty() || firstOnWindow) {
        glClearColor(camera.clearColor.r, camera.clearColor.g, camera.clearColor.b,
                     camera.clearColor.a);
        captured::clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        captured::clear(GL_DEPTH_BUFFER_BIT);
    }
    const Mat4 projection = camera.projectionMatrix(size.x / size.y);
    const Mat4 view = camera.viewMatrix();
    const Mat4 viewProjection = projection * view;
    const Frustum frustum(viewProjection);
    const Vec3 eye = camera.transform().position();
    // Near things first, so the depth test spares the shading of what they hide; a thing's far
    // side counts, so the ground and other huge surfaces come last.
    order.clear();
    const float detailDistance = quality.detailDistance;
    for (const DrawItem& item : items) {
        const float nearSide = glm::distance(eye, item.centre) - item.radius;
        if (item.detail && detailDistance > 0.0f && nearSide > detailDistance) {
            continue;
        }
        if (frustum.seesSphere(item.centre, item.radius)) {
            order.push_back({nearSide + 2.0f * item.radius, &item});
        }
    }
    std::sort(order.begin(), order.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });

    const Fog* fog = Fog::main(world);
    // The sky stands behind the window's views; a texture camera keeps its clear colour.
    const Sky* sky = camera.targetTexture.empty() ? Sky::main(world) : nullptr;
    FogParameters fogParameters;
    if (fog) {
        fogParameters.color = fog->color;
        fogParameters.packed = {fog->start, 1.0f / std::max(fog->end - fog->start, 1e-3f), 1.0f};
        fogParameters.glow = sky ? sky->glow : Vec3(0.0f);
    }
    const unsigned variant = useScene(world, viewProjection, eye, fogParameters, fog && quality.fog,
                                      quality.perPixelLighting, shadowMatrix, withShadows);
    if (sky) {
        drawOrdered(variant, [&] { drawSky(*sky, Light::main(world), view, projection); });
    } else {
        drawOrdered(variant);
    }

    FogParameters particleFog = fogParameters;
    particleFog.packed.z = quality.fog ? particleFog.packed.z : 0.0f;
    stats.drawCalls +=
        particles.drawSkidMarks(world, camera, viewProjection, particleFog) > 0 ? 1 : 0;
    const int drawn =
        particles.draw(world, camera, viewProjection, particleFog, quality.particleDensity);
    stats.particles += drawn;
    stats.drawCalls += drawn > 0 ? 2 : 0;
    ++stats.cameras;
}

unsigned Renderer::Gpu::useScene(const World& world, const Mat4& viewProjection, const Vec3& eye,
                                 const FogParameters& fog, bool fogOn, bool perPixel,
                                 const Mat4& shadowMatrix, bool withShadows) {
    const Light* light = Light::main(world);
    // The variant of this view; each draw adds its texture or not.
    const bool shadowed = withShadows && light && light->shadowStrength > 0.0f;
    const unsigned variant = (shadowed ? kShadows : 0u) |
                             (shadowed && quality.softShadows ? kSoftShadows : 0u) |
                             (perPixel ? kPerPixel : 0u) | (fogOn ? kFog : 0u);
    for (unsigned textured : {0u, unsigned(kTextured)}) {
        setFrameUniforms(scene[variant | textured], viewProjection, shadowMatrix, eye, light, fog,
                         withShadows);
    }
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, withShadows ? shadows->texture() : emptyShadow);
    glActiveTexture(GL_TEXTURE0);
    return variant;
}

void Renderer::Gpu::drawSky(const Sky& look, const Light* light, const Mat4& view,
                            const Mat4& projection) {
    // A corner's ray in the view's space is (x / p00, y / p11, -1); the view's rotation turned
    // back takes it into the world.
    const glm::mat3 toView{Vec3(1.0f / projection[0][0], 0.0f, 0.0f),
                           Vec3(0.0f, 1.0f / projection[1][1], 0.0f), Vec3(0.0f, 0.0f, -1.0f)};
    const glm::mat3 rays = glm::transpose(glm::mat3(view)) * toView;
    const Vec3 toSun = -(light ? light->direction() : kDefaultSun);
    skyProgram.use();
    glUniformMatrix3fv(skyProgram.uniform("uSkyRays"), 1, GL_FALSE, glm::value_ptr(rays));
    glUniform3fv(skyProgram.uniform("uZenith"), 1, glm::value_ptr(look.zenith));
    glUniform3fv(skyProgram.uniform("uHorizon"), 1, glm::value_ptr(look.horizon));
    glUniform3fv(skyProgram.uniform("uGlow"), 1, glm::value_ptr(look.glow));
    glUniform3fv(skyProgram.uniform("uToSun"), 1, glm::value_ptr(toSun));
    // At the far plane, where the depth buffer still holds its clear value of 1.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao);
    captured::drawArrays(GL_TRIANGLES, 0, 3);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    ++stats.drawCalls;
}

void Renderer::Gpu::drawOrdered(unsigned variant, const std::function<void()>& afterOpaque) {
    const SceneProgram* current = nullptr;
    // Opaque things first, then see-through ones over them without hiding what lies behind.
    for (int pass = 0; pass < 2; ++pass) {
        const bool seeThrough = pass == 1;
        if (seeThrough && afterOpaque) {
            afterOpaque();
            current = nullptr;
        }
        if (seeThrough) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        }
        for (std::size_t i = 0; i < order.size(); ++i) {
            // See-through things go back to front instead.
            const DrawItem& item = *order[seeThrough ? order.size() - 1 - i : i].second;
            if ((item.color.a < 0.999f) != seeThrough) {
                continue;
            }
            const SceneProgram& program = scene[variant | (item.texture ? kTextured : 0u)];
            if (&program != current) {
                program.program.use();
                current = &program;
            }
            const SceneUniforms& u = program.u;
            const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
            glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(item.model));
            glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
            glUniform4fv(u.color, 1, glm::value_ptr(item.color));
            glUniform1f(u.selfLight, item.glow * emissiveScale);
            if (item.texture) {
                glBindTexture(GL_TEXTURE_2D, item.texture);
                const Vec3 glow = item.emissive * emissiveScale;
                glUniform3fv(u.emissive, 1, glm::value_ptr(glow));
            }
            // A mirrored object turns its triangles over.
            glFrontFace(glm::determinant(glm::mat3(item.model)) < 0.0f ? GL_CCW : GL_CW);
            glBindVertexArray(item.mesh->vao);
            captured::drawElements(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
            ++stats.drawCalls;
            stats.triangles += item.mesh->indexCount / 3;
        }
    }
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

void Renderer::Gpu::drawMapPicture(const World& world, const MapPicture& picture) {
    const RenderTarget& t = textures.target(picture.targetTexture, picture.size, picture.size);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glViewport(0, 0, t.width, t.height);
    glDepthMask(GL_TRUE);
    glClearColor(picture.clearColor.r, picture.clearColor.g, picture.clearColor.b,
                 picture.clearColor.a);
    captured::clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    pictureItems.clear();
    for (MeshRenderer* m : MeshRenderer::active()) {
        if (drawable(*m, world) && isUnder(&m->gameObject(), picture.gameObject())) {
            pictureItems.push_back(drawItemOf(*m, meshes, textures, world.services().materials));
        }
    }
    // Nearest first, as for a camera: from above, the tops of the tallest things.
    order.clear();
    for (const DrawItem& item : pictureItems) {
        order.push_back({-(item.centre.y + item.radius), &item});
    }
    std::sort(order.begin(), order.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    const Vec3 above{(picture.areaMin.x + picture.areaMax.x) * 0.5f, picture.groundHeight + 1000.0f,
                     (picture.areaMin.y + picture.areaMax.y) * 0.5f};
    FogParameters haze;
    const Fog* fog = Fog::main(world);
    if (fog && picture.seenFrom > 0.0f) {
        // Every point as far as the map is seen from: the fog's share at that distance, for
        // all of it (the distance term saturates, the strength term sets the share).
        haze.color = fog->color;
        haze.packed = {
            -1.0f, 1e6f,
            std::clamp((picture.seenFrom - fog->start) / std::max(fog->end - fog->start, 1e-3f),
                       0.0f, 1.0f)};
    }
    // Drawn once at load, lit per pixel whatever the preset: the picture keeps its look.
    drawOrdered(useScene(world, picture.viewProjection(), above, haze,
                         fog && picture.seenFrom > 0.0f, true, Mat4(1.0f), false));
}

void Renderer::Gpu::drawMapPictures(const World& world) {
    for (MapPicture* p : MapPicture::active()) {
        if (&p->world() == &world && !p->drawn()) {
            passBegins("map picture");
            drawMapPicture(world, *p);
            passEnds();
            p->markDrawn();
        }
    }
}

Renderer::Renderer(const RendererSettings& settings) : gpu_(std::make_unique<Gpu>(settings)) {}

Renderer::~Renderer() = default;

bool Renderer::ready() const {
    return gpu_ && gpu_->ready;
}

void Renderer::setQuality(const GraphicsQuality& quality) {
    if (gpu_) {
        gpu_->apply(quality);
    }
}

void Renderer::setEmissiveScale(float scale) {
    if (gpu_) {
        gpu_->emissiveScale = std::max(scale, 0.0f);
    }
}

float Renderer::emissiveScale() const {
    return gpu_ ? gpu_->emissiveScale : 0.0f;
}

const GraphicsQuality& Renderer::quality() const {
    static const GraphicsQuality none;
    return gpu_ ? gpu_->quality : none;
}

const RenderStats& Renderer::stats() const {
    static const RenderStats none;
    return gpu_ ? gpu_->stats : none;
}

void Renderer::setPassProbe(PassProbe* probe) {
    if (gpu_) {
        gpu_->probe = probe;
    }
}

void Renderer::releaseGpu() {
    gpu_.reset();
}

void Renderer::sceneUnloading(World&) {
    // The scene's objects still hold their meshes now; they are gone by the next frame.
    if (gpu_) {
        gpu_->sweepAfterLoad = true;
        // The next scene's texture cameras draw on their first frame, not the old picture.
        gpu_->targetsDrawn.clear();
    }
}

void Renderer::render(World& world) {
    if (!gpu_) {
        return;
    }
    Gpu& g = *gpu_;
    g.stats = {};
    const Vec2 window = glm::max(world.services().screenSize, Vec2(1.0f));
    g.lastWindow = window;
    if (!g.ready) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, static_cast<GLsizei>(window.x), static_cast<GLsizei>(window.y));
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        captured::clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    if (++g.frames % kSweepEveryFrames == 0 || std::exchange(g.sweepAfterLoad, false)) {
        g.meshes.sweep();
    }
    g.textures.setRegistry(&world.services().pictures);
    g.textures.setMaterials(&world.services().materials);
    g.collect(world);
    g.drawMapPictures(world);

    // Shadows around the view the player sees: the picking camera, else the first on the window.
    const Light* light = Light::main(world);
    const Camera* focus = Camera::picking(world);
    if (!focus || !focus->targetTexture.empty()) {
        focus = nullptr;
        for (const Camera* c : g.cameras) {
            if (c->targetTexture.empty()) {
                focus = c;
                break;
            }
        }
    }
    Mat4 shadowMatrix(1.0f);
    const bool withShadows = g.shadows && g.shadows->ready() && light && light->shadows && focus;
    if (withShadows) {
        const float radius = light->shadowDistance * g.quality.shadowReach;
        g.shadowTexel = 2.0f * radius / static_cast<float>(g.shadows->size());
        const Vec3 eye = focus->transform().position();
        const Vec3 centre = eye + focus->transform().forward() * radius;
        g.passBegins("shadow map");
        shadowMatrix = g.shadows->draw(g.items, light->direction(), centre, radius, eye,
                                       g.quality.casterDistance);
        g.passEnds();
        g.stats.drawCalls += g.shadows->drawCalls();
    }

    bool windowCleared = false;
    for (const Camera* c : g.cameras) {
        const bool onWindow = c->targetTexture.empty();
        if (!onWindow && !g.textureCameraDue(*c)) {
            continue;
        }
        // The shadow map covers the main view only; a texture camera (a map seen from high
        // up) would show its edge, and sampling it there costs a second wait for the map.
        g.passBegins(c->gameObject().name());
        g.drawCamera(world, *c, window, onWindow && !windowCleared, shadowMatrix,
                     withShadows && onWindow);
        g.passEnds();
        windowCleared = windowCleared || onWindow;
    }
    const bool scaled = windowCleared && g.quality.renderScale < 1.0f;
    if (scaled) {
        // The smaller picture stretched over the window, smoothly.
        const RenderTarget& view = g.textures.target(
            kSceneViewTarget, static_cast<int>(std::lround(window.x * g.quality.renderScale)),
            static_cast<int>(std::lround(window.y * g.quality.renderScale)));
        g.passBegins("scale up");
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, static_cast<GLsizei>(window.x), static_cast<GLsizei>(window.y));
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        g.scaleUp.use();
        glUniform1i(g.scaleUp.uniform("uPicture"), 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, view.color);
        glBindVertexArray(g.emptyVao);
        captured::drawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        ++g.stats.drawCalls;
        g.passEnds();
        g.stats.sceneSize = {static_cast<float>(view.width), static_cast<float>(view.height)};
    } else if (windowCleared) {
        g.stats.sceneSize = window;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, static_cast<GLsizei>(window.x), static_cast<GLsizei>(window.y));
    if (!windowCleared) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        captured::clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    if (auto* source = world.system<UiDrawSource>()) {
        const UiDrawList& list = source->drawList(world, window);
        g.stats.uiQuads = static_cast<int>(list.quads.size());
        g.passBegins("user interface");
        g.stats.drawCalls += g.ui.draw(list, window, g.textures);
        g.passEnds();
    }
    g.stats.meshes = static_cast<int>(g.meshes.size());
}

RgbaImage Renderer::readPixels() const {
    RgbaImage image;
    if (!gpu_) {
        return image;
    }
    image.width = static_cast<int>(gpu_->lastWindow.x);
    image.height = static_cast<int>(gpu_->lastWindow.y);
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(image.width) * image.height * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL reads bottom-up; a picture file starts at the top. The window has no meaningful alpha.
    image.pixels.resize(rows.size());
    const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
    for (int y = 0; y < image.height; ++y) {
        std::copy_n(rows.data() + static_cast<std::size_t>(image.height - 1 - y) * stride, stride,
                    image.pixels.data() + static_cast<std::size_t>(y) * stride);
    }
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) {
        image.pixels[i] = 255;
    }
    return image;
}

} // namespace eng
