#pragma once

// The renderer's shaders, in the subset of GLSL shared by OpenGL 3.3 core and OpenGL ES 3.0
// (GlProgram puts the version line in front).
namespace eng::shaders {

inline constexpr const char* kSceneVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform mat4 uShadowMatrix;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
out vec4 vShadow;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    vColor = aColor;
    vShadow = uShadowMatrix * world;
    gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kSceneFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
in vec4 vShadow;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform float uTextured;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec3 uFog; // start, 1 / (end - start), 1 when on
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength; // 0: no shadows
out vec4 fragColor;
void main() {
    vec4 base = uColor * vColor;
    if (uTextured > 0.5) {
        // Mesh coordinates count v up from the picture's bottom; pictures load top row first.
        base *= texture(uTexture, vec2(vUv.x, 1.0 - vUv.y));
    }
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, uToSun), 0.0);
    float lit = 1.0;
    if (uShadowStrength > 0.0 && diffuse > 0.0) {
        vec3 s = vShadow.xyz / vShadow.w;
        if (s.x > 0.0 && s.x < 1.0 && s.y > 0.0 && s.y < 1.0 && s.z < 1.0) {
            lit = 1.0 - uShadowStrength * (1.0 - texture(uShadowMap, s));
        }
    }
    vec3 rgb = base.rgb * (uAmbient + uSunColor * diffuse * lit);
    float fog = clamp((distance(vWorld, uCameraPosition) - uFog.x) * uFog.y, 0.0, 1.0) * uFog.z;
    fragColor = vec4(mix(rgb, uFogColor, fog), base.a);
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
