#pragma once
// The rider on the opponent bike: the player's rider pose (RiderIK) following the opponent's
// controls, speed and ground instead. It poses whatever the level state, stops while the
// player's bike is down, starts seated (no start animation) and never moves the camera.
#include "engine/core/object.h"
#include "game/bike/rider_ik.h"

namespace game {

class AIBikeController;

class AiRiderIK : public RiderIK {
  public:
    engine::Ref<AIBikeController> aiBike;  // designer-set: the bike this rider sits on

    void Start() override;

  protected:
    bool ReadRide(Ride& ride) override;
    bool BikeUp() const override;
    bool LookAlong(engine::Vector3& groundForward, engine::Vector3& up) const override;
    bool PosesThisStep() const override;
    void FindBike() override {}
    void FollowFall() override {}
};

}  // namespace game
