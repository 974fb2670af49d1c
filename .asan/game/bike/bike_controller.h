#pragma once
// The player's bike: turns the control state into wheel drive, brake and push-ups, rotates the
// bike in the air, moves its centre of mass, counts flips, burns and refills nitro, jumps, rides
// moving platforms, and handles crash, respawn and the stop at the finish. One per scene,
// reached through Singleton<BikeController>::instance.
#include <functional>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/physics/rigidbody.h"
#include "game/bike/singleton.h"

namespace engine {
class Animator;
class Collider;
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace game {

class Wheel;
class RiderIK;
class _circular_slider;
class _Input;
struct PrefrencesManager;

class BikeController : public Singleton<BikeController> {
  public:
    BikeController();

    // Designer-set tunings and parts.
    engine::Ref<Wheel> Front_wheel, Rear_wheel;
    float motortorque = 900;
    // Negative: the brake force opposes travel towards −Z (see Wheel).
    float braketorque = -1200;
    float maxVelocityMagnitude = 18;
    float pushup_multiplier = 9;
    float in_Air_downward_force = 4;
    engine::Vector3 InAirCom{0, 0.2f, 0};
    engine::Vector3 DefaultCom{0, 0.1f, 0};
    float nos_boost = 8;  // speed over maxVelocityMagnitude under nitro
    float nos_max_amount = 3;
    float nos_max_velocity = 26;
    engine::Ref<engine::ParticleSystem> nos_vfx;
    engine::Ref<engine::Transform> rear_fork, rear_fork_target;
    engine::Ref<engine::ParticleSystem> exhaust_vfx, exhaust_vfxOnIdle;
    std::vector<engine::Ref<engine::GameObject>> crownObject;
    engine::Ref<engine::GameObject> light_gameobject;
    std::vector<engine::Ref<engine::GameObject>> bikePositionAfterComplete;
    std::vector<engine::Ref<engine::GameObject>> charactersObject;
    std::vector<engine::Ref<engine::GameObject>> hingeJoints;
    // What the crashed bike lies on once its wheels no longer carry it: off while riding,
    // on from Death until the next Enable.
    std::vector<engine::Ref<engine::Collider>> crashColliders;
    // How fast a crashed bike starts to topple onto its side (rad/s about its forward axis).
    float crashToppleSpeed = 3.0f;
    PrefrencesManager* prefManager;

    // State.
    engine::Ref<engine::Rigidbody> rgdbdy;
    bool In_Air = false;
    engine::Ref<_Input> input;
    bool isdead = false;
    bool Nos_active = false;
    engine::RigidbodyConstraints default_constraints = engine::RigidbodyConstraints::None;
    float targetdrag = 0;
    float nos_cur_amount = 0;
    float cur_nos_boost = 0;
    engine::RoutineHandle Nos_corout, JumpUp_corout;
    float cur_dir = 0;
    float target_dir = 0.3f;
    engine::Ref<engine::GameObject> currentCharacter;
    float last_angle = 0;
    float total_angle = 0;
    float stuntDuration = 0, stuntMaxVelocity = 0, stuntBoost = 0;
    int stuntId = 0;
    int nitroNum = 0;
    float speed = 0;

    engine::Ref<RiderIK> riderIk;
    engine::Ref<_circular_slider> slider;

    // Extra listeners of completed flips (the HUD is told directly).
    std::function<void()> onBackFlip, onFrontFlip;

    void Start() override;
    void FixedUpdate() override;

    void Start_Nos();
    void Stop_Nos();
    void Jump_Up();
    void Trigger_Stunt(int id, float duration, float boost, float maxVelocity);
    void Death();
    void Enable(engine::Vector3 position, engine::Quaternion rotation, bool playStartAnim);
    void Stop();
    void Completed();
    void Defeated();
    float Normalized_speed();
    engine::Vector3 GetGroundForward() const;

    int backFlips() const { return backFlips_; }
    int frontFlips() const { return frontFlips_; }
    // The rider animator whose "stunt", "defeat" and "celebrate" parameters the bike sets.
    engine::Animator* riderAnimator() const;

  private:
    void PhysicsStep();
    void CountFlips();
    void ClearNitroDrive();
    void SetCrashColliders(bool on);
    void SetRiderStunt(int id);
    int SelectedRider() const;
    void TakeRiderIkFromCharacter();
    engine::Routine NitroRoutine();
    engine::Routine JumpRoutine();

    int backFlips_ = 0;
    int frontFlips_ = 0;
};

inline constexpr int kFirstGameplayScene = 4;

}  // namespace game
