#pragma once
// Internal to the renderer: the shaders, written once in the subset GLSL 3.30 core and GLSL ES
// 3.00 share; GlslPrelude() supplies the version line.

#include <string_view>

namespace Platform::ShaderSources {

// Meshes, instanced: a model matrix and its normal matrix per instance. Light is worked out per
// vertex (exact on the flat faces that make most of the picture, smooth enough on the round ones),
// broad highlights too, and handed on as one colour: a software rasteriser pays for every value it
// carries across a triangle, in set-up and at each pixel. The GLOSSY variant, for shiny materials,
// places its tight highlight per pixel instead; the large surfaces (court, walls, stands) are matte.
inline constexpr std::string_view LitVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 3) in vec4 a_model0;
layout(location = 4) in vec4 a_model1;
layout(location = 5) in vec4 a_model2;
layout(location = 6) in vec4 a_model3;
layout(location = 7) in vec3 a_normal0;
layout(location = 8) in vec3 a_normal1;
layout(location = 9) in vec3 a_normal2;
uniform mat4 u_viewProjection;
uniform vec3 u_toSun;
uniform vec3 u_sunColor;
uniform vec3 u_skyColor;
uniform vec3 u_groundColor;
uniform vec3 u_cameraPosition;
uniform float u_smoothness;
uniform int u_unlit;
#ifdef GLOSSY
out vec3 v_light;
out vec3 v_worldPosition;
out vec3 v_normal;
#else
uniform vec4 u_color;
uniform vec3 u_emission;
out vec3 v_rgb; // the lit colour; the material's is the same at every corner, so it folds in here
#endif
float Highlight(vec3 n, vec3 toEye) {
    float shininess = mix(8.0, 96.0, u_smoothness);
    vec3 halfway = normalize(u_toSun + toEye);
    return pow(max(dot(n, halfway), 0.0), shininess) * u_smoothness * 0.5 * step(0.0001, dot(n, u_toSun));
}
void main() {
    vec4 world = mat4(a_model0, a_model1, a_model2, a_model3) * vec4(a_position, 1.0);
    vec3 n = normalize(mat3(a_normal0, a_normal1, a_normal2) * a_normal);
    vec3 light = u_unlit == 1 ? vec3(1.0)
                              : mix(u_groundColor, u_skyColor, n.y * 0.5 + 0.5) + u_sunColor * max(dot(n, u_toSun), 0.0);
#ifdef GLOSSY
    v_light = light;
    v_worldPosition = world.xyz;
    v_normal = n;
#else
    vec3 highlight = u_unlit == 1 ? vec3(0.0) : u_sunColor * Highlight(n, normalize(u_cameraPosition - world.xyz));
    v_rgb = u_color.rgb * light + highlight + u_emission;
#endif
    gl_Position = u_viewProjection * world;
}
)";

inline constexpr std::string_view LitFragment = R"(
#ifdef GLOSSY
in vec3 v_light;
in vec3 v_worldPosition;
in vec3 v_normal;
uniform float u_smoothness;
uniform vec3 u_toSun;
uniform vec3 u_sunColor;
uniform vec3 u_cameraPosition;
uniform vec3 u_emission;
#else
in vec3 v_rgb;
#endif
uniform vec4 u_color;
out vec4 o_color;
void main() {
#ifdef GLOSSY
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) {
        n = -n;
    }
    vec3 halfway = normalize(u_toSun + normalize(u_cameraPosition - v_worldPosition));
    float shininess = mix(8.0, 96.0, u_smoothness);
    float highlight = pow(max(dot(n, halfway), 0.0), shininess) * u_smoothness * 0.5 * step(0.0001, dot(n, u_toSun));
    vec3 rgb = u_color.rgb * v_light + u_sunColor * highlight + u_emission;
#else
    vec3 rgb = v_rgb;
#endif
    o_color = vec4(min(rgb, vec3(1.0)), u_color.a);
}
)";

// Soft discs on the ground, one instance per shadow: (x, z, radius, opacity).
inline constexpr std::string_view BlobVertex = R"(
layout(location = 0) in vec2 a_corner;
layout(location = 1) in vec4 a_blob;
uniform mat4 u_viewProjection;
uniform float u_groundHeight;
out vec2 v_corner;
out float v_opacity;
void main() {
    v_corner = a_corner;
    v_opacity = a_blob.w;
    vec3 world = vec3(a_blob.x + a_corner.x * a_blob.z, u_groundHeight, a_blob.y + a_corner.y * a_blob.z);
    gl_Position = u_viewProjection * vec4(world, 1.0);
}
)";

inline constexpr std::string_view BlobFragment = R"(
in vec2 v_corner;
in float v_opacity;
out vec4 o_color;
void main() {
    float d = length(v_corner);
    float a = v_opacity * (1.0 - smoothstep(0.25, 1.0, d));
    o_color = vec4(0.05, 0.05, 0.1, a);
}
)";

// Particles: camera-facing quads, one instance per particle. A stretched particle lies along its
// velocity as seen on the screen instead of turning.
inline constexpr std::string_view ParticleVertex = R"(
layout(location = 0) in vec2 a_corner;
layout(location = 1) in vec4 a_centerSize;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_velocityStretch;
layout(location = 4) in float a_spin;
uniform mat4 u_viewProjection;
uniform vec3 u_cameraRight;
uniform vec3 u_cameraUp;
uniform vec3 u_cameraForward;
out vec2 v_corner;
out vec4 v_color;
void main() {
    float halfSize = 0.5 * a_centerSize.w;
    vec3 right = u_cameraRight;
    vec3 up = u_cameraUp;
    vec2 offset = a_corner * halfSize;
    vec3 velocity = a_velocityStretch.xyz - dot(a_velocityStretch.xyz, u_cameraForward) * u_cameraForward;
    float speed = length(velocity);
    if (a_velocityStretch.w > 0.0 && speed > 0.0001) {
        up = velocity / speed;
        right = normalize(cross(up, u_cameraForward));
        offset.y = a_corner.y * (halfSize + 0.5 * speed * a_velocityStretch.w);
    } else {
        float c = cos(a_spin);
        float s = sin(a_spin);
        offset = vec2(c * offset.x - s * offset.y, s * offset.x + c * offset.y);
    }
    vec3 world = a_centerSize.xyz + right * offset.x + up * offset.y;
    v_corner = a_corner;
    v_color = a_color;
    gl_Position = u_viewProjection * vec4(world, 1.0);
}
)";

// One variant per sprite (SOFT_DOT, SPARK, STAR, SQUARE), so a pixel runs only its own shape.
inline constexpr std::string_view ParticleFragment = R"(
in vec2 v_corner;
in vec4 v_color;
out vec4 o_color;
void main() {
    float r = length(v_corner);
#if defined(SOFT_DOT)
    float coverage = 1.0 - smoothstep(0.15, 1.0, r);
#elif defined(SPARK)
    float coverage = 1.0 - smoothstep(0.75, 1.0, r);
#elif defined(STAR)
    float sector = 6.2831853 / 5.0;
    float angle = atan(v_corner.x, v_corner.y);
    float fromTip = abs(mod(angle + 0.5 * sector, sector) - 0.5 * sector) / (0.5 * sector);
    float edge = mix(1.0, 0.42, fromTip);
    float coverage = 1.0 - smoothstep(edge - 0.08, edge, r);
#else
    float coverage = 1.0;
#endif
    float a = v_color.a * coverage;
    if (a <= 0.002) {
        discard;
    }
    o_color = vec4(v_color.rgb, a);
}
)";

// Trails and lines: coloured vertices in the world, unlit.
inline constexpr std::string_view RibbonVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
uniform mat4 u_viewProjection;
out vec4 v_color;
void main() {
    v_color = a_color;
    gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

inline constexpr std::string_view RibbonFragment = R"(
in vec4 v_color;
out vec4 o_color;
void main() {
    o_color = v_color;
}
)";

// Images and glyphs, on the canvas or in the world: tinted quads, in three variants chosen by a
// define, because a software rasteriser runs every branch of a shader for every pixel:
//   FLAT    the colour alone (plain images, full-screen fades): no texture read;
//   SPRITE  the colour times the sprite atlas (straight-alpha RGBA);
//   GLYPH   the font's distance field (red channel, 0.5 on the outline), with an optional outline
//           below a second threshold (a_outline.a's companion, v_outlineThreshold; 1 for none).
inline constexpr std::string_view SpriteVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_outlineColor;
layout(location = 4) in float a_outlineThreshold;
uniform mat4 u_matrix;
out vec4 v_color;
#ifndef FLAT
out vec2 v_uv;
#endif
#ifdef GLYPH
out vec4 v_outlineColor;
out float v_outlineThreshold;
#endif
void main() {
    v_color = a_color;
#ifndef FLAT
    v_uv = a_uv;
#endif
#ifdef GLYPH
    v_outlineColor = a_outlineColor;
    v_outlineThreshold = a_outlineThreshold;
#endif
    gl_Position = u_matrix * vec4(a_position, 1.0);
}
)";

inline constexpr std::string_view SpriteFragment = R"(
in vec4 v_color;
#ifndef FLAT
in vec2 v_uv;
uniform sampler2D u_texture;
#endif
#ifdef GLYPH
in vec4 v_outlineColor;
in float v_outlineThreshold;
#endif
out vec4 o_color;
void main() {
#if defined(FLAT)
    o_color = v_color;
#elif defined(SPRITE)
    vec4 color = v_color * texture(u_texture, v_uv);
    if (color.a <= 0.002) {
        discard;
    }
    o_color = color;
#else
    float d = texture(u_texture, v_uv).r;
    float w = max(fwidth(d) * 0.7, 0.004);
    float fill = smoothstep(0.5 - w, 0.5 + w, d);
    float outline = smoothstep(v_outlineThreshold - w, v_outlineThreshold + w, d);
    float a = v_color.a * fill + v_outlineColor.a * outline * (1.0 - fill);
    if (a <= 0.002) {
        discard;
    }
    o_color = vec4(mix(v_outlineColor.rgb, v_color.rgb, v_color.a * fill / a), a);
#endif
}
)";

} // namespace Platform::ShaderSources
