#pragma once

// The renderer's shaders, in the subset of GLSL shared by OpenGL 3.3 core and OpenGL ES 3.0
// (GlProgram puts the version line in front).
namespace eng::shaders {

// The scene's one shader, in variants chosen when the program is built: a `#define` line each
// for SHADOWS (the sun's depth map), TEXTURED (a picture over the colour), PER_PIXEL (the sun's
// light from each pixel's normal; else from each corner's, the same on flat faces) and FOG.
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
out vec3 vShadow;
#endif
#ifdef PER_PIXEL
out vec3 vNormal;
#else
uniform vec3 uToSun;
uniform vec3 uSunColor;
out vec3 vSun;
#endif
#ifdef FOG
out vec3 vWorld;
#endif
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vColor = aColor;
#ifdef TEXTURED
    vUv = aUv;
#endif
#ifdef SHADOWS
    // The sun's view is orthographic: w stays 1.
    vShadow = (uShadowMatrix * world).xyz;
#endif
#ifdef PER_PIXEL
    vNormal = uNormalMatrix * aNormal;
#else
    vSun = uSunColor * max(dot(normalize(uNormalMatrix * aNormal), uToSun), 0.0);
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
uniform vec3 uAmbient;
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
uniform vec3 uToSun;
uniform vec3 uSunColor;
#else
in vec3 vSun;
#endif
#ifdef FOG
in vec3 vWorld;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec3 uFog; // start, 1 / (end - start), 1 when on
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
    vec3 sun = uSunColor * max(dot(normalize(vNormal), uToSun), 0.0);
#else
    vec3 sun = vSun;
#endif
#ifdef SHADOWS
    // Beyond the map's square or depth all is lit: a factor of 0 or 1 in place of a test. The
    // lookup there reads the clamped edge and is multiplied away.
    vec2 inSquare = step(abs(vShadow.xy - 0.5), vec2(0.5));
    float inside = inSquare.x * inSquare.y * step(vShadow.z, 1.0);
    sun *= 1.0 - uShadowStrength * inside * (1.0 - texture(uShadowMap, vShadow));
#endif
    vec3 rgb = base.rgb * (uAmbient + sun);
#ifdef TEXTURED
    rgb += glow * uEmissive;
#endif
#ifdef FOG
    float fog = clamp((distance(vWorld, uCameraPosition) - uFog.x) * uFog.y, 0.0, 1.0) * uFog.z;
    rgb = mix(rgb, uFogColor, fog);
#endif
    fragColor = vec4(rgb, base.a);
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
