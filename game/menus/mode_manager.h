#pragma once
// Level props that make a level easier in the easy and multiplayer modes: when the level's
// controller is there, the mode flags follow the chosen mode, and while either is set the prop
// moves, rescales, swaps for other objects, fills the nitro gauge, and so on, as its designer
// set it up. In the challenge mode nothing changes.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/math/vector3.h"

namespace engine {
class BoxCollider;
class GameObject;
class Rigidbody;
}  // namespace engine

namespace game {

class ModeManager : public engine::Behaviour {
  public:
    static inline bool isEasyMode = true;
    static inline bool isMultiplayerMode = false;

    std::vector<engine::Ref<engine::GameObject>> onObject;
    bool isGameOjectOff = true;
    engine::Vector3 objectPositions, objectRotation, objectScale{1, 1, 1};
    bool isNitorus = true;
    engine::Ref<engine::Rigidbody> rigidBodySettings;
    bool isrigidBodyStay = false;
    bool isresetpivot = false;
    engine::Ref<engine::Behaviour> resetpointHide;  // the respawn-pivot behaviour to switch off
    engine::Ref<engine::GameObject> changeTagObject;
    bool isblast = false;
    engine::Ref<engine::BoxCollider> boxCol;
    float boxColXval = 0, boxColYval = 0, boxColZval = 0;

    // Sets the two flags from a 1-based mode; other values leave them.
    static void ApplyMode(int lastSelectedMode);

    void Awake() override;
    void Start() override;
};

}  // namespace game
