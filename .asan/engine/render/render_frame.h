#pragma once
// What the render system hands a backend for one camera: matrices, viewport, clear, lights and
// the sorted draw lists. Everything here is rebuilt every frame into reused buffers; pointers
// stay valid until the frame ends.
#include <cstdint>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/render/environment.h"
#include "engine/render/texture2d.h"

namespace engine {

class Mesh;
class Material;

enum class CameraClearFlags {
    Skybox,      // colour from the sky, depth cleared
    SolidColor,  // the camera's background colour, depth cleared
    Depth,       // depth only: draws over the cameras before it
    Nothing,
};

// A vertex of camera-facing quads and sprites, already in world space.
struct DynamicVertex {
    Vector3 position;
    Vector2 uv;
    Color32 color;
};

struct DrawItem {
    const Mesh* mesh = nullptr;  // null: `vertexCount` dynamic vertices from `firstVertex`
    int subMesh = 0;
    const Material* material = nullptr;
    const Texture2D* texture = nullptr;  // overrides the material's texture (sprites)
    Color tint = Color::white();         // multiplies the material colour
    Matrix4x4 model;                     // meshes only
    std::uint32_t firstVertex = 0;       // dynamic quads: four vertices each
    std::uint32_t vertexCount = 0;
    float depth = 0;             // distance along the camera's forward, for sorting
    int order = 0;               // render queue and sorting order, drawn in ascending order
    bool mirrored = false;       // the model matrix flips handedness: front faces swap
    std::uint32_t sequence = 0;  // submission order, the last tie-break of the sort
};

struct DirectionalLightData {
    Vector3 direction = Vector3::down();  // the way the light travels
    Color color = Color::white();
    float intensity = 1.0f;
};

struct CameraPass {
    static constexpr int kMaxLights = 4;

    Matrix4x4 view;  // world to camera, Z flipped into GL's right-handed eye space
    Matrix4x4 projection;
    Matrix4x4 viewProjection;
    Vector3 position;
    Vector3 forward;
    // In output pixels, origin bottom-left.
    int viewportX = 0, viewportY = 0, viewportWidth = 0, viewportHeight = 0;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor;
    const Environment* environment = nullptr;
    DirectionalLightData lights[kMaxLights];
    int lightCount = 0;
    std::vector<DrawItem> opaque;       // sorted by order, then material, then front to back
    std::vector<DrawItem> transparent;  // sorted by order, then back to front
    std::vector<DynamicVertex> dynamicVertices;
};

struct RenderStats {
    int cameras = 0;
    int drawItems = 0;  // meshes, sprites and particle systems submitted
    int culled = 0;     // renderers outside every camera's view
    int particles = 0;  // particles turned into quads
    int overlayTriangles = 0;
};

}  // namespace engine
