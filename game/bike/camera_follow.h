#pragma once
// The chase rig: follows its target every physics step with damped height, distance and side
// angle, turns its camera towards a damped look-at point ahead of the bike, adds a shake
// offset, and takes its tuning from camera variable sets that track volumes switch.
#include "engine/core/object.h"
#include "engine/math/vector3.h"
#include "game/bike/camera_variables.h"
#include "game/bike/singleton.h"

namespace engine {
class Camera;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace game {

class CameraFollow : public Singleton<CameraFollow> {
  public:
    CameraVariables default_variables;
    engine::Ref<engine::ParticleSystem> windVfx;
    CameraVariables Cur_Variables;
    CameraVariables target_variables;
    engine::Ref<engine::Camera> cam;
    engine::Vector3 targetShakeOffset, CurShakeOffset;
    float shakeMag = 0, shakeSpeed = 0, shakeDur = 0;
    engine::Ref<engine::Transform> target;
    float targetDistance = 4;
    float currentRotationAngle = 90;
    engine::Vector3 targetLookat;

    void FixedUpdate() override;

    // Starts following `t` from its position, zoomed in, with the default tuning.
    void Enable(engine::Transform* t);
    void Set_Variables(const CameraVariables& set) { target_variables = set; }
    void Reset_Default() { target_variables = default_variables; }
    void Shake(float mag, float speed, float dur);
    void Wind_Vfx();

  private:
    void DrawShakeOffset();
};

// The game's chase tuning for a camera of `kChaseFieldOfView`: a side view from −X, far enough
// out and looking far enough ahead that a rider at top speed sees the next second and a half of
// track with the bike left of centre, and quick to zoom out from the spawn's 4 units (within
// a second).
CameraVariables ChaseSideView();
inline constexpr float kChaseFieldOfView = 40.0f;

// The chase rig every riding scene uses: "Camera Rig" with its CameraFollow on the side view,
// and under it the "Main Camera" (`cam`) that draws as far as `farClipPlane`. Not yet following
// anything: Enable it on the bike.
CameraFollow* BuildChaseRig(float farClipPlane);

}  // namespace game
