/*
 * Feeds the shared rider pose from the opponent's bike: ReadRide copies its controls and speeds,
 * and LookAlong its ground direction and up vector. Both return false without a bike, leaving
 * their outputs untouched.
 */
#include "game/opponents/ai_rider_ik.h"

#include "engine/core/game_object.h"
#include "game/bike/bike_controller.h"
#include "game/opponents/ai_bike_controller.h"
#include "game/opponents/ai_input.h"

namespace game {

void AiRiderIK::Start() {
    Reset();
    SetStartAnim(false);
}

bool AiRiderIK::PosesThisStep() const {
    return true;
}

bool AiRiderIK::BikeUp() const {
    return aiBike.get() != nullptr;
}

// Input and body are checked as well as the bike, because Start of the bike may not have filled
// them yet. Normalized_speed also refreshes the bike's stored speed.
bool AiRiderIK::ReadRide(Ride& ride) {
    AIBikeController* b = aiBike.get();
    if (!b || !b->input || !b->rgdbdy) return false;
    if (const BikeController* player = Singleton<BikeController>::instance.get();
        player && player->isdead)
        return false;
    const AI_Input& in = *b->input;
    ride.forward = in.forward;
    ride.backlean = in.backlean;
    ride.frontlean = in.frontlean;
    ride.inAir = b->In_Air;
    ride.speed = b->Normalized_speed();
    ride.velocity = b->rgdbdy->velocity().magnitude();
    return true;
}

bool AiRiderIK::LookAlong(engine::Vector3& groundForward, engine::Vector3& up) const {
    const AIBikeController* b = aiBike.get();
    if (!b) return false;
    groundForward = b->GetGroundForward();
    up = b->transform()->up();
    return true;
}

}  // namespace game
