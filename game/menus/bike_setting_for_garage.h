#pragma once
// On every bike model that is also ridden: in the main menu it turns the bike into a showroom
// model (placed and scaled for the stand, its wheels, controls, sound, controller and contact
// rules switched off, its body kinematic) and seats the garage's chosen rider on it. In every
// scene it then becomes `ins`.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/math/vector3.h"

namespace engine {
class Collider;
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

struct PrefrencesManager;
class _Input;
class Bikesound;
class BikeController;
class BodyTrigger;
class RiderIK;
class Wheel;

class BikeSettingForGarage : public engine::Behaviour {
  public:
    BikeSettingForGarage();

    static engine::Ref<BikeSettingForGarage> ins;

    std::vector<engine::Ref<engine::Collider>> coolliders;
    std::vector<engine::Ref<engine::Rigidbody>> rigidbodies;
    engine::Ref<_Input> inputScript;
    engine::Ref<Bikesound> bikeSoundsScript;
    engine::Ref<BikeController> bikeControllerScript;
    engine::Ref<BodyTrigger> bodyTriggerScript;
    engine::Ref<RiderIK> riderIKScript;
    std::vector<engine::Ref<Wheel>> wheelsScript;
    engine::Ref<engine::Transform> myTransforms;
    PrefrencesManager* playerPrefsManager;
    engine::Vector3 scales = engine::Vector3::one();
    engine::Vector3 position = engine::Vector3::zero();

    // Fills the references from the bike this sits on (its root and children).
    void FindRidingParts();
    void Awake() override;

    // Shows rider model `character` (0..2) of the bike's riders and hides the others.
    void ShowRider(int character);
};

}  // namespace game
