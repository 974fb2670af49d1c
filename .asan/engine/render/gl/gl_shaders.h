#pragma once
// GLSL sources of the GL backend (no #version line; see GlProgram).
namespace engine::gl_shaders {

// Meshes, sprites and particles: flat-shaded (face normals in the mesh), hemispheric ambient
// plus up to four directional lights, emission, linear or exponential fog.
extern const char* const kSceneVertex;
extern const char* const kSceneFragment;
// The sky behind everything: a gradient with a sun glow, or a texture wrapped around the view.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// The screen-space overlay.
extern const char* const kOverlayVertex;
extern const char* const kOverlayFragment;

}  // namespace engine::gl_shaders
