/*
 * Assembles a preview of one environment: a coloured strip of ground, a parked bike, a chase
 * camera and the environment's look. The selected level is set first because some looks read it,
 * and the camera rig comes before the look, which takes the camera's transform.
 */
#include "game/scenes/environment_look_scene.h"

#include "engine/core/game_object.h"
#include "engine/math/quaternion.h"
#include "engine/render/camera.h"
#include "game/bike/bike_controller.h"
#include "game/bike/bike_templates.h"
#include "game/bike/camera_follow.h"
#include "game/level/track_pieces.h"
#include "game/progress/prefrences_manager.h"
#include "game/props/environment_looks.h"

namespace game {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Quaternion;

// The ground of each environment.
Color GroundOf(int environment) {
    switch (environment) {
        case 1:
            return Color::FromBytes(70, 45, 40);  // cooled lava
        case 2:
            return Color::FromBytes(236, 242, 250);  // snow
        case 3:
            return Color::FromBytes(60, 60, 68);  // asphalt
        default:
            return Color::FromBytes(222, 184, 120);  // sand
    }
}

// Parks the bike at the start as a level does.
class ParkBike : public engine::Behaviour {
  public:
    engine::Ref<BikeController> bike;
    // Waiting for Start lets the scene builder fill in the bike reference after AddComponent.
    void Start() override {
        if (BikeController* b = bike.get())
            b->Enable({0, 0.2f, 0}, Quaternion::Euler(0, 180, 0), false);
    }
};

}  // namespace

void BuildEnvironmentLookScene(const LookScene& look) {
    // The looks that change by level read the selected level.
    PrefrencesManager::Shared().lastSelecteLevel = look.level;
    // Points are z and height: the ground climbs to 3 m between −30 and −45, then returns to 0 at
    // −90.
    TrackPiece("ground", {{40, 0}, {-30, 0}, {-45, 3}, {-70, 3}, {-90, 0}, {-400, 0}},
               GroundOf(look.environment));
    GameObject* bike = BuildBike(0, 0);
    // Half a turn about Y faces the bike towards −Z, the direction of travel.
    bike->transform()->SetPositionAndRotation({0, 0.2f, 0}, Quaternion::Euler(0, 180, 0));
    CameraFollow* follow = BuildChaseRig(400);
    follow->Enable(bike->transform());
    props::BuildEnvironmentLook(static_cast<props::Environment>(look.environment), look.level,
                                follow->cam->transform(), 60, -400);
    GameObject::Create("park")->AddComponent<ParkBike>()->bike =
        bike->GetComponent<BikeController>();
}

}  // namespace game
