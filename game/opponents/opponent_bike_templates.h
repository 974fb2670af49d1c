#pragma once
// The bet race's four opponent bikes, built from the player's bike models in a rival's look:
// each template is one of the four machines with its own paint and a rider in rival colours.
// The root is tagged "ai" and carries the rigid body, AI_Input and AIBikeController; a child
// carries the PositionManager's volume.
#include <vector>

#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "game/bike/bikes_data_container.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

inline constexpr int kOpponentBikeCount = 4;

struct OpponentLook {
    const char* name;  // the template's own name, for reports and logs
    int bike;          // which machine (0..3)
    int rider;         // which rider character (0..2)
    float topSpeed;    // m/s: the rivals ride near the starter bike's pace, a little faster each
    engine::Color paint, helmet, suit;
};

// Template 0..3; throws std::out_of_range for another index.
const OpponentLook& OpponentLookOf(int index);

// Builds opponent template `index` at `position`, turned by `rotation` (a level turns it to
// face −Z).
engine::GameObject* BuildOpponentBike(int index, engine::Vector3 position = {},
                                      engine::Quaternion rotation = engine::Quaternion::identity(),
                                      engine::Transform* parent = nullptr);

// The four templates as the gameplay scene's `aiBikes`, placed as asked.
std::vector<BikeTemplate> OpponentBikeTemplates();

}  // namespace game
