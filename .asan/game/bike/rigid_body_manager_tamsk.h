#pragma once
// A breakable plank group: when the rider enters its volume the wood sounds and the splinters
// show; 0.04 s later the planks stop being solid (triggers with gravity and weight), so they
// drop away under the bike, and 1.2 s after the entry they are gone.
#include <vector>

#include "engine/core/object.h"
#include "game/bike/trigger.h"

namespace engine {
class AudioSource;
class BoxCollider;
class GameObject;
class Rigidbody;
}  // namespace engine

namespace game {

class RigidBodyManagerTamsk : public Trigger {
  public:
    static constexpr float kBreakDelay = 0.04f;
    static constexpr float kRemoveDelay = 1.2f;
    static constexpr float kBrokenMass = 100.0f;

    engine::Ref<engine::GameObject> objecsst;  // splinters, shown at the break
    std::vector<engine::Ref<engine::BoxCollider>> disbleBoxCollider;
    engine::Ref<engine::AudioSource> soundWood;
    engine::Ref<engine::Rigidbody> rigid;

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void BreakPlanks();
    void RemovePlanks();
};

}  // namespace game
