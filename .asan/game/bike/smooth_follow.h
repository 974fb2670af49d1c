#pragma once
// The orbit rig: keeps its camera beside and above the target at a damped distance, turned to
// look at it, on the same side even while the target is upside down; its first child (the
// pivot) glides to alternative viewpoints while the rider is inside camera volumes.
#include <vector>

#include "engine/core/object.h"
#include "game/bike/singleton.h"

namespace engine {
class Transform;
}

namespace game {

class SmoothFollow : public Singleton<SmoothFollow> {
  public:
    static constexpr float kFarDistance = 22.0f;  // while in a "camOffset" volume

    engine::Ref<engine::Transform> target;
    float distance = 13;
    float initial_distance = 5;
    float distance_to_go = 10;
    float _offset_height = 5;
    float _initial_offset_height = 5;
    float _offset_height_to_go = 5;
    float heightDamping = 2;
    float forwardDamping = 2;
    float rotationDamping = 3;
    engine::Ref<engine::Transform> current_camera_position;
    engine::Ref<engine::Transform> camera_pivot;
    float dist_far = 0;
    float wantedRotationAngle = 0;
    // While raised the rig holds its position and only turns towards the target.
    static inline bool isStop = false;
    std::vector<engine::Ref<engine::Transform>> cameraAngleValues;
    std::vector<engine::Ref<engine::Transform>> normalAngleValues;
    engine::Ref<engine::Transform> startingPoint;
    engine::Ref<engine::Transform> offSetCameera;
    int randomValue = 0;

    void Start() override;
    void Update() override;
    void LateUpdate() override;

  private:
    void Glide(const engine::Transform* viewpoint);
};

}  // namespace game
