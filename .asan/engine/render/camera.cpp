/*
 * Converts points between world, viewport and screen space using the camera's transform, lens
 * fields and rectangle, and looks up the enabled cameras. Enabling a camera registers it with its
 * own world's render system, while the static lookups read the list of the current world. Sizes
 * and matrices are worked out again on each call, so nothing here needs refreshing after a field
 * changes.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/math/mathf.h"
#include "engine/render/render_system.h"

namespace engine {

void Camera::OnEnable() {
    RenderSystem::Of(gameObject()->world()).Register(this);
}
void Camera::OnDisable() {
    RenderSystem::Of(gameObject()->world()).Unregister(this);
}

Camera* Camera::main() {
    World* w = World::current();
    RenderSystem* rs = w ? RenderSystem::Find(*w) : nullptr;
    // No current world or no render system also gives null, so callers must check the result.
    if (!rs) return nullptr;
    for (Camera* c : rs->cameras())
        if (c->CompareTag("MainCamera")) return c;
    return nullptr;
}

int Camera::allCamerasCount() {
    World* w = World::current();
    RenderSystem* rs = w ? RenderSystem::Find(*w) : nullptr;
    return rs ? static_cast<int>(rs->cameras().size()) : 0;
}

Camera* Camera::allCameras(int index) {
    World* w = World::current();
    RenderSystem* rs = w ? RenderSystem::Find(*w) : nullptr;
    if (!rs || index < 0 || index >= static_cast<int>(rs->cameras().size())) return nullptr;
    return rs->cameras()[static_cast<std::size_t>(index)];
}

int Camera::pixelWidth() const {
    const RenderSystem& rs = RenderSystem::Of(gameObject()->world());
    // The floor of one pixel keeps aspect() and ScreenToViewportPoint from dividing by zero when
    // the rectangle is empty.
    return std::max(1, static_cast<int>(std::lround(rect.width * rs.screenWidth())));
}

int Camera::pixelHeight() const {
    const RenderSystem& rs = RenderSystem::Of(gameObject()->world());
    return std::max(1, static_cast<int>(std::lround(rect.height * rs.screenHeight())));
}

float Camera::aspect() const {
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    // Unit scale is used in place of the transform's own, so a scaled object does not stretch the
    // view.
    const Matrix4x4 pose = Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one());
    // The flip comes after the inverse: a point 5 units ahead has local z 5 and eye z -5.
    return Matrix4x4::Scale(Vector3(1, 1, -1)) * pose.inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    // Both modes use these limits: a near plane of 0 or less becomes 0.0001, and a far plane set
    // below the near one is pushed just past it.
    const float n = std::max(nearClipPlane, 1e-4f);
    const float f = std::max(farClipPlane, n + 1e-3f);
    if (orthographic) {
        const float h = orthographicSize, w = orthographicSize * aspect();
        return Matrix4x4::Ortho(-w, w, -h, h, n, f);
    }
    return Matrix4x4::Perspective(fieldOfView, aspect(), n, f);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 eye = worldToCameraMatrix().MultiplyPoint3x4(world);
    const float z = -eye.z;  // distance along the camera's forward
    float w = 0;
    const Vector3 clip = projectionMatrix().MultiplyHomogeneous(eye, w);
    // Behind the camera w is negative; dividing keeps the engine's mirrored answer there.
    if (w == 0) w = 1e-6f;
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, z};
}

// Rebuilds the camera-space offset directly instead of inverting the projection. In perspective a
// z of 0 returns the camera's position whatever x and y are, so callers must supply a depth.
Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    const float nx = v.x * 2.0f - 1.0f, ny = v.y * 2.0f - 1.0f;
    Vector3 local;
    if (orthographic) {
        local = {nx * orthographicSize * aspect(), ny * orthographicSize, v.z};
    } else {
        // Half the view's height at distance 1: 60 degrees gives about 0.577, so the top edge at z
        // 10 lies 5.77 units up.
        const float t = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
        local = {nx * v.z * t * aspect(), ny * v.z * t, v.z};
    }
    const Transform* tr = transform();
    return tr->position() + tr->rotation() * local;
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    const RenderSystem& rs = RenderSystem::Of(gameObject()->world());
    const float x0 = rect.x * static_cast<float>(rs.screenWidth());
    const float y0 = rect.y * static_cast<float>(rs.screenHeight());
    return {(s.x - x0) / static_cast<float>(pixelWidth()),
            (s.y - y0) / static_cast<float>(pixelHeight()), s.z};
}

// Uses the same offset and rounded pixel size as ScreenToViewportPoint, so each undoes the other.
Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    const RenderSystem& rs = RenderSystem::Of(gameObject()->world());
    const float x0 = rect.x * static_cast<float>(rs.screenWidth());
    const float y0 = rect.y * static_cast<float>(rs.screenHeight());
    return {x0 + v.x * static_cast<float>(pixelWidth()),
            y0 + v.y * static_cast<float>(pixelHeight()), v.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

}  // namespace engine
