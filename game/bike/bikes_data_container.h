#pragma once
// The bike templates a gameplay scene spawns from: `gameBikes` (index = bike number) for the
// player, with the paint the player chose in the garage, and `aiBikes` for the bet race's
// opponent (the first four are used). A template builds a fresh bike placed as asked.
#include <functional>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {
class GameObject;
}

namespace game {

using BikeTemplate = std::function<engine::GameObject*(engine::Vector3, engine::Quaternion)>;

struct BikesDataContainer {
    std::vector<BikeTemplate> gameBikes;
    std::vector<BikeTemplate> aiBikes;

    // The four player bikes and the four opponent bikes.
    static BikesDataContainer Default();
};

}  // namespace game
