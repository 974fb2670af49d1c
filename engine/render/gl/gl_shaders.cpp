#include "engine/render/gl/gl_shaders.h"

namespace engine::gl_shaders {

// The scene and sky shaders are built in variants chosen by #defines (see GlRenderer): a software
// renderer runs every branch of a shader for every pixel, so what a draw does not need is left
// out of its program rather than skipped at run time.
//   TEXTURED        sample the texture (otherwise white)
//   LIT             hemispheric ambient plus LIGHT_COUNT directional lights
//   PIXEL_LIGHTING  light per pixel; otherwise per vertex, the same picture on flat faces
//   FOG_MODE        0 none, 1 linear, 2 exponential, 3 exponential squared

const char* const kSceneVertex =
    "precision highp float;\n"
    "layout(location = 0) in vec3 a_position;\n"
    "layout(location = 1) in vec3 a_normal;\n"
    "layout(location = 2) in vec2 a_uv;\n"
    "layout(location = 3) in vec4 a_color;\n"
    "uniform mat4 u_model;\n"
    "uniform mat3 u_normalMatrix;\n"
    "uniform mat4 u_view;\n"
    "uniform mat4 u_viewProjection;\n"
    "uniform vec4 u_uvTransform;\n"  // scale xy, offset zw
    "out vec2 v_uv;\n"
    "out vec4 v_color;\n"
    "out float v_depth;\n"
    "#if defined(LIT) && defined(PIXEL_LIGHTING)\n"
    "out vec3 v_normal;\n"
    "#elif defined(LIT)\n"
    "uniform vec3 u_ambientSky;\n"
    "uniform vec3 u_ambientGround;\n"
    "uniform vec3 u_lightDir[4];\n"    // towards the light
    "uniform vec3 u_lightColor[4];\n"  // colour times intensity
    // Front and back faces' light: a two-sided surface shows its back lit from behind.
    "out vec3 v_light;\n"
    "out vec3 v_backLight;\n"
    "vec3 Light(vec3 n) {\n"
    "    vec3 light = mix(u_ambientGround, u_ambientSky, n.y * 0.5 + 0.5);\n"
    "    for (int i = 0; i < LIGHT_COUNT; ++i)\n"
    "        light += u_lightColor[i] * max(dot(n, u_lightDir[i]), 0.0);\n"
    "    return light;\n"
    "}\n"
    "#endif\n"
    "void main() {\n"
    "    vec4 world = u_model * vec4(a_position, 1.0);\n"
    "#if defined(LIT) && defined(PIXEL_LIGHTING)\n"
    "    v_normal = u_normalMatrix * a_normal;\n"
    "#elif defined(LIT)\n"
    "    vec3 n = normalize(u_normalMatrix * a_normal);\n"
    "    v_light = Light(n);\n"
    "    v_backLight = Light(-n);\n"
    "#endif\n"
    "    v_uv = a_uv * u_uvTransform.xy + u_uvTransform.zw;\n"
    "    v_color = a_color;\n"
    "    v_depth = -(u_view * world).z;\n"  // eye depth, for the fog
    "    gl_Position = u_viewProjection * world;\n"
    "}\n";

const char* const kSceneFragment =
    "precision mediump float;\n"
    "in vec2 v_uv;\n"
    "in vec4 v_color;\n"
    "in float v_depth;\n"
    "uniform sampler2D u_texture;\n"
    "uniform vec4 u_color;\n"
    "uniform vec3 u_emission;\n"
    "uniform vec3 u_fogColor;\n"
    "uniform highp vec4 u_fog;\n"  // start, end, density
    "#if defined(LIT) && defined(PIXEL_LIGHTING)\n"
    "in vec3 v_normal;\n"
    "uniform vec3 u_ambientSky;\n"
    "uniform vec3 u_ambientGround;\n"
    "uniform vec3 u_lightDir[4];\n"
    "uniform vec3 u_lightColor[4];\n"
    "#elif defined(LIT)\n"
    "in vec3 v_light;\n"
    "in vec3 v_backLight;\n"
    "#endif\n"
    "out vec4 o_color;\n"
    "void main() {\n"
    "#ifdef TEXTURED\n"
    "    vec4 base = texture(u_texture, v_uv) * u_color * v_color;\n"
    "#else\n"
    "    vec4 base = u_color * v_color;\n"
    "#endif\n"
    "    vec3 rgb = base.rgb;\n"
    "#if defined(LIT) && defined(PIXEL_LIGHTING)\n"
    "    vec3 n = normalize(v_normal);\n"
    "    if (!gl_FrontFacing) n = -n;\n"
    "    vec3 light = mix(u_ambientGround, u_ambientSky, n.y * 0.5 + 0.5);\n"
    "    for (int i = 0; i < LIGHT_COUNT; ++i)\n"
    "        light += u_lightColor[i] * max(dot(n, u_lightDir[i]), 0.0);\n"
    "    rgb *= light;\n"
    "#elif defined(LIT)\n"
    "    rgb *= gl_FrontFacing ? v_light : v_backLight;\n"
    "#endif\n"
    "    rgb += u_emission;\n"
    "#if FOG_MODE == 1\n"
    "    float fog = clamp((u_fog.y - v_depth) / max(u_fog.y - u_fog.x, 1e-4), 0.0, 1.0);\n"
    "#elif FOG_MODE == 2\n"
    "    float fog = clamp(exp(-u_fog.z * v_depth), 0.0, 1.0);\n"
    "#elif FOG_MODE == 3\n"
    "    float f = u_fog.z * v_depth;\n"
    "    float fog = clamp(exp(-f * f), 0.0, 1.0);\n"
    "#endif\n"
    "#if FOG_MODE != 0\n"
    "    rgb = mix(u_fogColor, rgb, fog);\n"
    "#endif\n"
    "    o_color = vec4(rgb, base.a);\n"
    "}\n";

// Variants: SKY_TEXTURE (a texture wrapped around the view, otherwise the gradient), SKY_SUN
// (the sun's glow on the gradient), SKY_FOG (the horizon melts into the fog).
const char* const kSkyVertex =
    "precision highp float;\n"
    "uniform mat4 u_inverseViewProjection;\n"  // of the view's rotation only
    "out vec3 v_ray;\n"
    "void main() {\n"
    "    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;\n"
    // A view ray; it varies linearly across the screen, so it is worked out at the corners.
    "    vec4 ray = u_inverseViewProjection * vec4(p, 1.0, 1.0);\n"
    "    v_ray = ray.xyz / ray.w;\n"
    "    gl_Position = vec4(p, 1.0, 1.0);\n"
    "}\n";

const char* const kSkyFragment =
    "precision highp float;\n"
    "in vec3 v_ray;\n"
    "uniform vec3 u_top;\n"
    "uniform vec3 u_horizon;\n"
    "uniform vec3 u_ground;\n"
    "uniform vec3 u_sunDir;\n"  // towards the sun
    "uniform vec3 u_sunColor;\n"
    "uniform sampler2D u_texture;\n"
    "uniform vec4 u_tint;\n"
    "uniform vec3 u_fogColor;\n"
    "out vec4 o_color;\n"
    "void main() {\n"
    "    vec3 dir = normalize(v_ray);\n"
    "    float h = dir.y;\n"
    "#ifdef SKY_TEXTURE\n"
    "    vec2 uv = vec2(atan(dir.x, dir.z) / 6.2831853 + 0.5,\n"
    "                   asin(clamp(h, -1.0, 1.0)) / 3.1415927 + 0.5);\n"
    "    vec3 col = textureLod(u_texture, uv, 0.0).rgb * u_tint.rgb;\n"
    "#else\n"
    // One power for both halves: above the horizon towards the top, below it to the ground.
    "    float up = step(0.0, h);\n"
    "    float t = pow(abs(h), mix(0.4, 0.55, up));\n"
    "    vec3 col = mix(u_horizon, mix(u_ground, u_top, up), t);\n"
    "#ifdef SKY_SUN\n"
    // s^400 and s^12 by squaring: exact, and far cheaper than pow on a software renderer.
    "    float s = max(dot(dir, u_sunDir), 0.0);\n"
    "    float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8;\n"
    "    float s128 = s16 * s16; s128 *= s128; s128 *= s128;\n"
    "    float s400 = s128 * s128 * s128 * s16;\n"
    "    col += u_sunColor * (s400 * 1.5 + s8 * s4 * 0.25);\n"
    "#endif\n"
    "#endif\n"
    "#ifdef SKY_FOG\n"
    "    col = mix(col, u_fogColor, 1.0 - smoothstep(-0.02, 0.3, h));\n"
    "#endif\n"
    "    o_color = vec4(col, 1.0);\n"
    "}\n";

const char* const kOverlayVertex =
    "precision highp float;\n"
    "layout(location = 0) in vec2 a_position;\n"
    "layout(location = 1) in vec2 a_uv;\n"
    "layout(location = 2) in vec4 a_color;\n"
    "uniform vec2 u_screen;\n"
    "out vec2 v_uv;\n"
    "out vec4 v_color;\n"
    "void main() {\n"
    "    v_uv = a_uv;\n"
    "    v_color = a_color;\n"
    "    gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);\n"
    "}\n";

const char* const kOverlayFragment =
    "precision mediump float;\n"
    "in vec2 v_uv;\n"
    "in vec4 v_color;\n"
    "uniform sampler2D u_texture;\n"
    "out vec4 o_color;\n"
    "void main() { o_color = texture(u_texture, v_uv) * v_color; }\n";

}  // namespace engine::gl_shaders
