#pragma once
// One asteroid of a belt: it circles `pivotObject` at the distance it started at. The belt's
// shared orientation object (`direction1`) is reset to its starting forward and turned by this
// asteroid's angle each frame, so the turns of the asteroids never add up.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/math/vector3.h"

namespace engine {
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace game {

class AsteroidBeltOrbit : public engine::Behaviour {
  public:
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Ref<engine::Transform> pivotObject;
    engine::Ref<engine::Transform> direction1;
    float speed = 1;  // degrees per second
    float distance = 0;
    float offset = 0;         // degrees round the circle at the start
    float totalRotation = 0;  // degrees
    engine::Vector3 startingForward;

    void Start() override;
    void Update() override;
};

}  // namespace game
