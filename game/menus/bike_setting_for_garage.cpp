/*
 * Turns a rideable bike into a showroom exhibit when it wakes in the scene with the menu's build
 * index. There Awake applies the display scale and position, disables the riding components, makes
 * the body kinematic and shows the chosen rider through ShowRider. In other scenes it just gathers
 * the part references, if they are not set yet, and publishes itself in ins.
 */
#include "game/menus/bike_setting_for_garage.h"

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/bike/bike_controller.h"
#include "game/bike/bikesound.h"
#include "game/bike/input.h"
#include "game/bike/rider_ik.h"
#include "game/bike/rider_templates.h"
#include "game/bike/wheel.h"
#include "game/level/body_trigger.h"
#include "game/progress/prefrences_manager.h"

namespace game {

engine::Ref<BikeSettingForGarage> BikeSettingForGarage::ins;

namespace {
constexpr int kMenuBuildIndex = 1;

// An empty reference is passed over, so a bike lacking a part can still be put on show.
template <class T>
void Disable(const engine::Ref<T>& b) {
    if (T* x = b.get()) x->SetEnabled(false);
}
}  // namespace

BikeSettingForGarage::BikeSettingForGarage() : playerPrefsManager(&PrefrencesManager::Shared()) {}

// Fills the references from this object and its children. The wheel and body lists are replaced,
// not added to, so a repeated call leaves no duplicates.
void BikeSettingForGarage::FindRidingParts() {
    engine::GameObject* root = gameObject();
    myTransforms = root->transform();
    inputScript = root->GetComponent<_Input>();
    bikeControllerScript = root->GetComponent<BikeController>();
    bikeSoundsScript = root->GetComponentInChildren<Bikesound>(true);
    bodyTriggerScript = root->GetComponentInChildren<BodyTrigger>(true);
    riderIKScript = root->GetComponentInChildren<RiderIK>(true);
    std::vector<Wheel*> wheels;
    root->GetComponentsInChildren<Wheel>(wheels, true);
    wheelsScript.assign(wheels.begin(), wheels.end());
    std::vector<engine::Rigidbody*> bodies;
    root->GetComponentsInChildren<engine::Rigidbody>(bodies, true);
    rigidbodies.assign(bodies.begin(), bodies.end());
}

void BikeSettingForGarage::Awake() {
    // myTransforms stands for the whole set: once it is assigned, the search is skipped and the
    // other references are used as they are.
    if (!myTransforms) FindRidingParts();
    if (engine::Scenes::ActiveBuildIndex() == kMenuBuildIndex) {
        if (engine::Transform* t = myTransforms.get()) {
            t->SetLocalScale(scales);
            t->SetLocalPosition(position);
        }
        for (const auto& w : wheelsScript)
            Disable(w);
        Disable(inputScript);
        Disable(bikeSoundsScript);
        Disable(bikeControllerScript);
        Disable(bodyTriggerScript);
        if (BodyTrigger* rules = bodyTriggerScript.get())  // its start would have put it out
            if (engine::GameObject* fire = rules->fireObject.get()) fire->SetActive(false);
        // On show, not ridden: the bike stands still on the turntable.
        if (engine::Rigidbody* body = gameObject()->GetComponent<engine::Rigidbody>())
            body->SetIsKinematic(true);
        if (BikeController* c = bikeControllerScript.get())
            for (auto& crown : c->crownObject)  // the race leader's mark
                if (engine::GameObject* g = crown.get()) g->SetActive(false);
        // The rider's pose stays on: the showroom seats the chosen rider on the bike.
        ShowRider(playerPrefsManager ? ChosenRider(*playerPrefsManager) : 0);
    }
    // Done in every scene, so the bike that woke last is the one published.
    ins = this;
}

void BikeSettingForGarage::ShowRider(int character) {
    BikeController* c = bikeControllerScript.get();
    if (!c) return;
    // An index out of range falls back to the first rider: with three riders, both -1 and 3 become
    // 0. An empty list leaves the loop below with nothing to do.
    if (character < 0 || character >= static_cast<int>(c->charactersObject.size())) character = 0;
    for (std::size_t i = 0; i < c->charactersObject.size(); ++i) {
        const bool shown = static_cast<int>(i) == character;
        if (engine::GameObject* g = c->charactersObject[i].get()) g->SetActive(shown);
        // hingeJoints may be shorter than charactersObject, so it has its own bound; the joint
        // object at an index is switched together with the rider at that index.
        if (i < c->hingeJoints.size())
            if (engine::GameObject* j = c->hingeJoints[i].get()) j->SetActive(shown);
    }
}

}  // namespace game
