#pragma once
// The bet race's opponent bike. It rides on the same sphere-cast wheels and the same physics
// steps as the player's bike, without nitro, crash, respawn or jump, always at full throttle;
// instead of a rider's judgement it has a rubber band: every physics step of the race its drive
// force comes from its straight-line distance to the player, whether it leads (written by its
// PositionManager) and the size of the bet. It also switches the leader's crown between the two
// bikes.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/math/vector3.h"
#include "engine/physics/rigidbody.h"

namespace engine {
class GameObject;
class ParticleSystem;
class Random;
class Text;
class Transform;
class UiImage;
}  // namespace engine

namespace game {

class AI_Input;
class Wheel;

class AIBikeController : public engine::Behaviour {
  public:
    // Designer-set parts and tunings.
    engine::Ref<Wheel> Front_wheel, Rear_wheel;
    // The rubber band's force, overwritten every physics step of the race; the start value
    // only matters before the countdown ends.
    float motortorque = 38000;
    float braketorque = -220;
    float maxVelocityMagnitude = 16;
    float pushup_multiplier = 7.5f;
    float in_Air_downward_force = 4;
    engine::Vector3 InAirCom{0, 0.7f, 0};
    engine::Vector3 DefaultCom{0, 0.2f, 0};
    // The rubber band's figures are those of a heavier machine than ours: the wheels drive
    // with `motortorque` × `driveScale`, never more than `maxDrive` (newtons), the most that
    // still keeps the front wheel down on the flat.
    float driveScale = 1.0f / 80.0f;
    float maxDrive = 1500;

    float distanceFromPlayer = 0;
    engine::Ref<engine::GameObject> mainPlayer;
    int isLeadingPlayer = 1;  // written each frame by the PositionManager

    engine::Ref<engine::ParticleSystem> exhaust_vfxOnIdle;
    engine::Ref<engine::Transform> rear_fork, rear_fork_target;

    engine::Ref<engine::Rigidbody> rgdbdy;
    bool In_Air = false;
    bool isdead = false;      // never set: the opponent does not crash
    bool Nos_active = false;  // never set: the opponent has no nitro
    engine::Ref<AI_Input> input;
    engine::RigidbodyConstraints default_constraints = engine::RigidbodyConstraints::None;
    float targetdrag = 0;
    float cur_dir = 0;
    float target_dir = 0.3f;
    float last_angle = 0;
    float total_angle = 0;

    engine::Ref<engine::UiImage> flagImage;       // the opponent's flag over the bike
    engine::Ref<engine::Text> nameText;           // the opponent's name over the bike
    engine::Ref<engine::GameObject> crownObject;  // over the opponent while it leads
    float speed = 0;

    void Start() override;
    void FixedUpdate() override;

    float Normalized_speed();
    engine::Vector3 GetGroundForward() const;

    int backFlips() const { return backFlips_; }
    int frontFlips() const { return frontFlips_; }
    // The drive wheel's force this step: `motortorque` in the wheels' units.
    float DriveForce() const;

    // The rubber band: the force for distance `d` to the player, leading or not, and `bet`;
    // `previous` where the table keeps the force as it was (the exact boundary distances).
    // `random` draws the ranges of the chasing rows.
    static float RubberBand(float d, bool leading, int bet, float previous, engine::Random& random);
    // A whole number between `first` (included) and `second` (excluded), either way round.
    static int RandomBetween(int first, int second, engine::Random& random);

  private:
    void FindMainPlayer();
    void CountFlips();
    void SwitchCrowns();

    int backFlips_ = 0;
    int frontFlips_ = 0;
};

}  // namespace game
