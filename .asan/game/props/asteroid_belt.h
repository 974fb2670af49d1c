#pragma once
// A decorative ring of asteroids around the belt's object: when first active it makes
// `asteroidCount` copies of `asteroidTemplate`, spread round the circle at a random density,
// each with the next picture of `asteroids`, a random speed and a random scatter from
// `startPoint`, placed beside the belt (under its parent).
#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/math/vector2.h"
#include "game/level/object_template.h"

namespace engine {
class Texture2D;
class Transform;
}  // namespace engine

namespace game {

class AsteroidBelt : public engine::Behaviour {
  public:
    int asteroidCount = 0;
    std::vector<std::shared_ptr<engine::Texture2D>> asteroids;
    ObjectTemplate asteroidTemplate;  // carries an AsteroidBeltOrbit
    engine::Ref<engine::Transform> startPoint;
    float minSpeed = 0, maxSpeed = 0;  // degrees per second
    engine::Vector2 minSpread, maxSpread;
    float minDensity = 2, maxDensity = 2.5f;

    void Start() override;
};

}  // namespace game
