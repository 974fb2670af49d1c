#pragma once
// A track volume that gives the chase camera its own tuning while the bike passes: entering
// makes `variables` the camera's target set. Its own placement anchors the set's fixed
// position and custom look-at point.
#include "game/bike/camera_variables.h"
#include "game/bike/trigger.h"

namespace game {

class CameraTrigger : public Trigger {
  public:
    CameraVariables variables;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
