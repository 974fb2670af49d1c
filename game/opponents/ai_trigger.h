#pragma once
// A track volume that steers the scripted opponent riders: the rider whose front wheel enters
// takes the volume's target speed, and every scripted rider the volume's pitch range; an end
// point stops that rider where it is. A volume with a random speed draws a new one at each
// pass from the 25 below its current speed, which it then keeps, so later passes go slower.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class Collider;
}

namespace game {

class Motorcycle_Controller_AI;

class AI_Trigger : public engine::Behaviour {
  public:
    float speed = 40;
    float minZ = -45;
    float maxZ = 45;
    bool isAngleLimit = true;
    bool isNos = false;  // kept for the level data; no effect
    float nosTime = 0.3f;
    bool isJump = false;
    float jumpForce = 50;
    bool isRandomSpeed = false;
    bool isEndPoint = false;
    engine::RoutineHandle tempAngleLimitWhenAIScriptDisable;

    template <class V>
    void fields(V& v) {
        v("speed", speed);
        v("minZ", minZ);
        v("maxZ", maxZ);
        v("isAngleLimit", isAngleLimit);
        v("isNos", isNos);
        v("nosTime", nosTime);
        v("isJump", isJump);
        v("jumpForce", jumpForce);
        v("isRandomSpeed", isRandomSpeed);
        v("isEndPoint", isEndPoint);
    }

    void OnTriggerEnter(engine::Collider& other) override;

  private:
    // Holds the rider's pitch within the volume's range each physics step until the riders
    // are controllable.
    engine::Routine AngleLimit(engine::Ref<Motorcycle_Controller_AI> rider);
};

}  // namespace game
