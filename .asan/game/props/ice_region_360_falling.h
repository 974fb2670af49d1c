#pragma once
// The trigger under a hanging block of ice (its parent): when the bike passes, the ice drops
// and is gone a second later. Moving the trigger to layer 1 takes it out of the bike's way.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class MeshCollider;
class Rigidbody;
}  // namespace engine

namespace game {

class IceRegion360Falling : public engine::Behaviour {
  public:
    static constexpr int kSpentLayer = 1;

    engine::Ref<engine::Rigidbody> rigid;       // the parent's, taken when first active
    engine::Ref<engine::MeshCollider> mesColl;  // the parent's, taken when first active

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    // Hides the ice (the parent object).
    void DesssCollider();
    // Takes the trigger out of play and hides the ice 2.5 s later.
    void OffCollider();
};

}  // namespace game
