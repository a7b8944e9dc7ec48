#pragma once

// The renderer's shaders, in the subset of GLSL shared by OpenGL 3.3 core and OpenGL ES 3.0
// (GlProgram puts the version line in front).
namespace eng::shaders {

// The scene's one shader, in variants chosen when the program is built: a `#define` line each
// for SHADOWS (the sun's depth map; with SOFT_SHADOWS filtered over a few texels), TEXTURED (a
// picture over the colour), PER_PIXEL (the sun's and the sky's light from each pixel's normal,
// and walls darkened where they meet the ground; else from each corner's, the same on flat
// faces) and FOG.
// There is no branch: an untextured draw has no texture path, the shadow lookup no test.
inline constexpr const char* kSceneVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec4 vColor;
#ifdef TEXTURED
out vec2 vUv;
#endif
#ifdef SHADOWS
uniform mat4 uShadowMatrix;
uniform float uShadowNormalOffset;
out vec3 vShadow;
#endif
#ifdef PER_PIXEL
out vec3 vNormal;
out float vHeight;
#else
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uSkyLight;
uniform vec3 uGroundLight;
out vec3 vSun;
out vec3 vAmbient;
#endif
#ifdef FOG
out vec3 vWorld;
#endif
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 normal = normalize(uNormalMatrix * aNormal);
    vColor = aColor;
#ifdef TEXTURED
    vUv = aUv;
#endif
#ifdef SHADOWS
    // The sun's view is orthographic: w stays 1. The map is read a little off the surface,
    // along its normal, so a face never meets its own depth on the map's coarser grid.
    vShadow = (uShadowMatrix * (world + vec4(normal * uShadowNormalOffset, 0.0))).xyz;
#endif
#ifdef PER_PIXEL
    vNormal = normal;
    vHeight = world.y;
#else
    vSun = uSunColor * max(dot(normal, uToSun), 0.0);
    vAmbient = mix(uGroundLight, uSkyLight, normal.y * 0.5 + 0.5);
#endif
#ifdef FOG
    vWorld = world.xyz;
#endif
    gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kSceneFragment = R"(
in vec4 vColor;
uniform vec4 uColor;
uniform float uSelfLight;
out vec4 fragColor;
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec3 uEmissive; // the draw's glow times the renderer's emissive strength
#endif
#ifdef SHADOWS
in vec3 vShadow;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
#endif
#ifdef PER_PIXEL
in vec3 vNormal;
in float vHeight;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uSkyLight;
uniform vec3 uGroundLight;
#else
in vec3 vSun;
in vec3 vAmbient;
#endif
#ifdef FOG
in vec3 vWorld;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec3 uFog; // start, 1 / (end - start), 1 when on
uniform vec3 uFogToSun;
uniform vec3 uFogGlow;
#endif
void main() {
    vec4 base = uColor * vColor;
#ifdef TEXTURED
    // Mesh coordinates count v up from the picture's bottom; pictures load top row first.
    vec4 picture = texture(uTexture, vec2(vUv.x, 1.0 - vUv.y));
    base.rgb *= picture.rgb;
    // The picture's alpha ranks its glowing parts (1: never); the vertex alpha is the share of
    // them lit, so the same picture lights other windows on every building. The draw's colour
    // alone says how see-through it is.
    float glow = step(picture.a + 0.002, vColor.a);
    base.a = uColor.a;
#endif
#ifdef PER_PIXEL
    vec3 normal = normalize(vNormal);
    vec3 sun = uSunColor * max(dot(normal, uToSun), 0.0);
    vec3 ambient = mix(uGroundLight, uSkyLight, normal.y * 0.5 + 0.5);
    // Walls take less of the sky's light where they meet the ground, over their lowest 2.5 m;
    // floors and roofs keep all of it.
    ambient *= 1.0 - 0.45 * (1.0 - clamp(vHeight * 0.4, 0.0, 1.0)) * (1.0 - abs(normal.y));
#else
    vec3 sun = vSun;
    vec3 ambient = vAmbient;
#endif
#ifdef SHADOWS
    // Beyond the map's square or depth all is lit: a factor of 0 or 1 in place of a test. The
    // lookup there reads the clamped edge and is multiplied away.
    vec2 inSquare = step(abs(vShadow.xy - 0.5), vec2(0.5));
    float inside = inSquare.x * inSquare.y * step(vShadow.z, 1.0);
#ifdef SOFT_SHADOWS
    // Two compared, linearly filtered lookups a texel off to opposite corners: each weighs
    // 2 x 2 texels, together a soft edge about three texels wide. Four cost "high" a tenth of
    // its frame on a software renderer for an edge a texel wider.
    float lit = 0.5 * (textureOffset(uShadowMap, vShadow, ivec2(-1, -1)) +
                       textureOffset(uShadowMap, vShadow, ivec2(1, 1)));
#else
    float lit = texture(uShadowMap, vShadow);
#endif
    sun *= 1.0 - uShadowStrength * inside * (1.0 - lit);
#endif
    vec3 rgb = base.rgb * (ambient + sun + uSelfLight);
#ifdef TEXTURED
    rgb += glow * uEmissive;
#endif
#ifdef FOG
    // Towards the sun the fog takes the sky's glow, as the sky behind it does.
    vec3 ray = vWorld - uCameraPosition;
    float far = length(ray);
    float fog = clamp((far - uFog.x) * uFog.y, 0.0, 1.0) * uFog.z;
    float sunward = max(dot(ray, uFogToSun), 0.0) / max(far, 1e-3);
    rgb = mix(rgb, uFogColor + uFogGlow * (sunward * sunward), fog);
#endif
    fragColor = vec4(rgb, base.a);
}
)";

// The sky: one triangle over the view at the far plane, drawn after the opaque things with
// the depth test, so only the pixels nothing covers pay for it. uSkyRays turns a corner's
// (x, y, 1) in normalised device coordinates into its ray in the world; rays are linear over
// the screen, so they interpolate exactly.
inline constexpr const char* kSkyVertex = R"(
uniform mat3 uSkyRays;
out vec3 vRay;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vRay = uSkyRays * vec3(corner, 1.0);
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// The horizon's colour blends into the zenith's, steeply near the horizon; round the sun a
// broad glow (the fog's, so distant walls meet the sky without a seam), a halo and the disc.
inline constexpr const char* kSkyFragment = R"(
in vec3 vRay;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGlow;
uniform vec3 uToSun;
out vec4 fragColor;
void main() {
    vec3 ray = normalize(vRay);
    vec3 sky = mix(uHorizon, uZenith, sqrt(max(ray.y, 0.0)));
    float sunward = max(dot(ray, uToSun), 0.0);
    float halo = sunward * sunward;
    halo *= halo;
    halo *= halo;
    halo *= halo;
    float disc = smoothstep(0.9994, 0.9997, sunward);
    sky += uGlow * (sunward * sunward + halo * halo + 6.0 * disc);
    fragColor = vec4(sky, 1.0);
}
)";

// The 3D view's smaller picture stretched over the window: one triangle that covers it, its
// corners from the vertex number, no vertex buffer. A drawn picture costs a software renderer
// far less than a framebuffer blit.
inline constexpr const char* kScaleUpVertex = R"(
out vec2 vUv;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kScaleUpFragment = R"(
in vec2 vUv;
uniform sampler2D uPicture;
out vec4 fragColor;
void main() {
    fragColor = vec4(texture(uPicture, vUv).rgb, 1.0);
}
)";

inline constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightMvp;
void main() {
    gl_Position = uLightMvp * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kDepthFragment = R"(
void main() {
}
)";

inline constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uFog;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vCorner = aCorner;
    float fog = clamp((distance(aPosition, uCameraPosition) - uFog.x) * uFog.y, 0.0, 1.0) * uFog.z;
    vColor = vec4(aColor.rgb, aColor.a * (1.0 - fog));
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float soft = 1.0 - smoothstep(0.25, 1.0, length(vCorner));
    fragColor = vec4(vColor.rgb, vColor.a * soft);
}
)";

inline constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aShape;
layout(location = 5) in vec4 aBorderColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec2 vLocal;
// Alike at every corner of a quad, so passed on without interpolation.
flat out vec4 vColor;
flat out vec4 vShape;
flat out vec4 vBorderColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vShape = aShape;
    vBorderColor = aBorderColor;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0,
                       0.0, 1.0);
}
)";

// vLocal: the pixel's offset from the shape's centre; vShape: half its size and its corner
// radius, then the border's width (positive) or the edge's softness (negative), 0 for neither.
// A plain rectangle (no radius, no border, no softness) skips the distance entirely.
inline constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec2 vLocal;
flat in vec4 vColor;
flat in vec4 vShape;
flat in vec4 vBorderColor;
uniform sampler2D uTexture;
uniform int uMode; // 0 colour, 1 glyph coverage, 2 picture
out vec4 fragColor;
void main() {
    vec4 color = vColor;
    if (uMode == 1) {
        color.a *= texture(uTexture, vUv).r;
    } else if (uMode == 2) {
        color *= texture(uTexture, vUv);
    }
    if (vShape.z > 0.0 || vShape.w != 0.0) {
        vec2 q = abs(vLocal) - vShape.xy + vec2(vShape.z);
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
        if (vShape.w < 0.0) {
            float cover = clamp(0.5 + d / vShape.w, 0.0, 1.0);
            color.a *= cover * cover;
        } else {
            if (vShape.w > 0.0) {
                // Blended as premultiplied colours, so a clear face takes none of its colour
                // into the outline's inner edge.
                float band = clamp(d + vShape.w + 0.5, 0.0, 1.0);
                vec4 inner = vec4(color.rgb * color.a, color.a);
                vec4 outer = vec4(vBorderColor.rgb * vBorderColor.a, vBorderColor.a);
                vec4 mixed = mix(inner, outer, band);
                color = vec4(mixed.rgb / max(mixed.a, 1e-4), mixed.a);
            }
            color.a *= clamp(0.5 - d, 0.0, 1.0);
        }
    }
    fragColor = color;
}
)";

} // namespace eng::shaders
