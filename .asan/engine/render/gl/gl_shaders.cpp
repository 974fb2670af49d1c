/*
 * Holds the GLSL text for three vertex and fragment pairs: scene geometry, sky and screen overlay.
 * Varyings must agree in name and type within a pair, and the attribute locations and uniform
 * names are the contract with the code that feeds the shaders. The fog code is a macro of string
 * literals that the compiler joins into the scene fragment source.
 */
#include "engine/render/gl/gl_shaders.h"

namespace engine::gl_shaders {

// FogFactor returns the share of surface colour that remains, so 1 means no fog. The mode arrives
// as a float and is compared at half steps to tolerate rounding. In linear mode, start 45 and end
// 190 give 0.5 at depth 117.5; the 1e-4 floor avoids dividing by zero when start and end are
// equal. With density 0.01, both exponential modes give about 0.37 at depth 100.
#define FOG_FUNCTION                                                                           \
    "uniform highp vec4 u_fog;\n" /* start, end, density, mode: 0 off 1 linear 2 exp 3 exp2 */ \
    "float FogFactor(float d) {\n"                                                             \
    "    if (u_fog.w < 0.5) return 1.0;\n"                                                     \
    "    if (u_fog.w < 1.5) return clamp((u_fog.y - d) / max(u_fog.y - u_fog.x, 1e-4), 0.0, "  \
    "1.0);\n"                                                                                  \
    "    float f = u_fog.z * d;\n"                                                             \
    "    if (u_fog.w < 2.5) return clamp(exp(-f), 0.0, 1.0);\n"                                \
    "    return clamp(exp(-f * f), 0.0, 1.0);\n"                                               \
    "}\n"

// Texture coordinates are scaled before the offset is added, so the offset is not multiplied by
// the scale. Eye space looks down -Z, so negating z makes the depth positive in front of the
// camera.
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
    "out vec3 v_normal;\n"
    "out vec2 v_uv;\n"
    "out vec4 v_color;\n"
    "out float v_depth;\n"
    "void main() {\n"
    "    vec4 world = u_model * vec4(a_position, 1.0);\n"
    "    v_normal = u_normalMatrix * a_normal;\n"
    "    v_uv = a_uv * u_uvTransform.xy + u_uvTransform.zw;\n"
    "    v_color = a_color;\n"
    "    v_depth = -(u_view * world).z;\n"  // eye depth, for the fog
    "    gl_Position = u_viewProjection * world;\n"
    "}\n";

// Back faces flip their normal so that double-sided surfaces are lit on the side seen. Ambient
// depends on the normal's height: up gives the sky colour, sideways an even mix, down the ground
// colour. The loop stops at 4, the size of the light arrays, whatever the count says. Emission
// comes after lighting, so it shows in the dark, and fog comes last, so it covers the glow too;
// alpha is left alone.
const char* const kSceneFragment =
    "precision mediump float;\n"
    "in vec3 v_normal;\n"
    "in vec2 v_uv;\n"
    "in vec4 v_color;\n"
    "in float v_depth;\n"
    "uniform sampler2D u_texture;\n"
    "uniform vec4 u_color;\n"
    "uniform vec3 u_emission;\n"
    "uniform float u_lit;\n"
    "uniform vec3 u_ambientSky;\n"
    "uniform vec3 u_ambientGround;\n"
    "uniform int u_lightCount;\n"
    "uniform vec3 u_lightDir[4];\n"    // towards the light
    "uniform vec3 u_lightColor[4];\n"  // colour times intensity
    "uniform vec3 u_fogColor;\n"
    "out vec4 o_color;\n" FOG_FUNCTION
    "void main() {\n"
    "    vec4 base = texture(u_texture, v_uv) * u_color * v_color;\n"
    "    vec3 rgb = base.rgb;\n"
    "    if (u_lit > 0.5) {\n"
    "        vec3 n = normalize(v_normal);\n"
    "        if (!gl_FrontFacing) n = -n;\n"
    "        vec3 light = mix(u_ambientGround, u_ambientSky, n.y * 0.5 + 0.5);\n"
    "        for (int i = 0; i < 4; ++i) {\n"
    "            if (i >= u_lightCount) break;\n"
    "            light += u_lightColor[i] * max(dot(n, u_lightDir[i]), 0.0);\n"
    "        }\n"
    "        rgb *= light;\n"
    "    }\n"
    "    rgb += u_emission;\n"
    "    o_color = vec4(mix(u_fogColor, rgb, FogFactor(v_depth)), base.a);\n"
    "}\n";

// Vertex ids 0, 1 and 2 become (-1, -1), (3, -1) and (-1, 3), one triangle that covers the screen
// without a vertex buffer. Its depth is the far plane, so a depth test against a buffer cleared to
// 1 must accept equal values.
const char* const kSkyVertex =
    "precision highp float;\n"
    "out vec2 v_ndc;\n"
    "void main() {\n"
    "    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;\n"
    "    v_ndc = p;\n"
    "    gl_Position = vec4(p, 1.0, 1.0);\n"
    "}\n";

// Each pixel is turned back into a view direction. On a texture, +Z lands at u 0.5 and straight up
// at v 1; reading level 0 explicitly avoids a seam where u jumps from 1 to 0. The sun is a tight
// disc plus a wide halo, adding 1.75 times its colour at the centre. Fog is half strength at h
// 0.14 and gone by 0.3.
const char* const kSkyFragment =
    "precision highp float;\n"
    "in vec2 v_ndc;\n"
    "uniform mat4 u_inverseViewProjection;\n"  // of the view's rotation only
    "uniform vec3 u_top;\n"
    "uniform vec3 u_horizon;\n"
    "uniform vec3 u_ground;\n"
    "uniform vec3 u_sunDir;\n"  // towards the sun
    "uniform vec3 u_sunColor;\n"
    "uniform float u_useTexture;\n"
    "uniform sampler2D u_texture;\n"
    "uniform vec4 u_tint;\n"
    "uniform vec3 u_fogColor;\n"
    "uniform float u_fogOn;\n"
    "out vec4 o_color;\n"
    "void main() {\n"
    "    vec4 p = u_inverseViewProjection * vec4(v_ndc, 1.0, 1.0);\n"
    "    vec3 dir = normalize(p.xyz / p.w);\n"
    "    float h = dir.y;\n"
    "    vec3 col;\n"
    "    if (u_useTexture > 0.5) {\n"
    "        vec2 uv = vec2(atan(dir.x, dir.z) / 6.2831853 + 0.5,\n"
    "                       asin(clamp(h, -1.0, 1.0)) / 3.1415927 + 0.5);\n"
    "        col = textureLod(u_texture, uv, 0.0).rgb * u_tint.rgb;\n"
    "    } else {\n"
    "        col = h >= 0.0 ? mix(u_horizon, u_top, pow(h, 0.55))\n"
    "                       : mix(u_horizon, u_ground, pow(-h, 0.4));\n"
    "        float s = max(dot(dir, u_sunDir), 0.0);\n"
    "        col += u_sunColor * (pow(s, 400.0) * 1.5 + pow(s, 12.0) * 0.25);\n"
    "    }\n"
    // With fog on, the sky near the horizon melts into the fog so distant ground meets it.
    "    if (u_fogOn > 0.5) col = mix(col, u_fogColor, 1.0 - smoothstep(-0.02, 0.3, h));\n"
    "    o_color = vec4(col, 1.0);\n"
    "}\n";

// Positions are in pixels from the bottom left: on an 800 wide screen, x 400 maps to 0, the
// centre.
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

// There is no untextured path, so plain coloured shapes need a white texture bound.
const char* const kOverlayFragment =
    "precision mediump float;\n"
    "in vec2 v_uv;\n"
    "in vec4 v_color;\n"
    "uniform sampler2D u_texture;\n"
    "out vec4 o_color;\n"
    "void main() { o_color = texture(u_texture, v_uv) * v_color; }\n";

#undef FOG_FUNCTION

}  // namespace engine::gl_shaders
