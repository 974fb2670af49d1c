#pragma once
// A view into the world. The camera looks along its transform's forward (+Z) with up along
// its +Y. Conventions of the point conversions:
//   screen points are pixels from the bottom-left of the camera's screen area;
//   viewport points run 0..1 across the camera's rectangle, origin bottom-left;
//   z is the distance in front of the camera along its forward, in world units.
// The screen size comes from the world's render system (the window, or 1280x720 headless).
// Camera::main() is the first enabled camera tagged "MainCamera", in the order they were
// enabled.
#include "engine/core/behaviour.h"
#include "engine/core/layers.h"
#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/vector3.h"
#include "engine/render/render_frame.h"

namespace engine {

// Part of the screen a camera draws into, as fractions of the screen, origin bottom-left.
struct ViewportRect {
    float x = 0, y = 0, width = 1, height = 1;
};

class Camera : public Behaviour {
  public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view's height in world units
    float depth = 0;                // cameras draw in ascending depth
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor = Color(0.19f, 0.30f, 0.47f);
    LayerMask cullingMask{LayerMask::kEverything};
    ViewportRect rect;

    static Camera* main();
    static int allCamerasCount();
    // The enabled cameras, in the order they were enabled.
    static Camera* allCameras(int index);

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    // World to GL eye space (the view's Z is flipped: GL looks down -Z).
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
