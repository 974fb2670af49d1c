#pragma once
// A scripted opponent rider of the multiplayer mode: a bike of its own (a body and two wheels,
// separate rigid bodies joined by hinges, with a rider held on by joints at the hips and spine)
// that throttles whenever it is upright. Track volumes (AI_Trigger) give it its target speed,
// the range it may pitch within, and its end point. It shows its progress as a slider on the
// riding display and plays its own engine sounds.
//
// The pitch angle the statics limit is the body's turn about the track's side axis (world X),
// in degrees within [0, 360): 0 level, positive nose down, 180 upside down.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/math/vector3.h"
#include "engine/physics/raycast_hit.h"

namespace engine {
class AudioSource;
class Collider;
class ConfigurableJoint;
class GameObject;
class HingeJoint;
class ParticleSystem;
class Rigidbody;
class Slider;
}  // namespace engine

namespace game {

class Motorcycle_Controller_AI : public engine::Behaviour {
  public:
    // All scripted riders move only while this is set: cleared when a rider first becomes active
    // and when a level becomes active, set when the countdown ends in an opponent level.
    static inline bool isControllable = false;
    // The range the body's pitch is held within, shared by every scripted rider.
    static inline float minAngleZ = -2;
    static inline float maxAngleZ = 2;
    static inline bool isAngleLimit = true;
    static inline bool is_on_mud = false;

    // The first scripted rider of the scene (looked up when none is cached).
    static Motorcycle_Controller_AI* instance();
    static inline engine::Ref<Motorcycle_Controller_AI> Instance;

    bool forMobile = true;
    float AI_difference = 0.6f;  // length of the ground probes
    float max_speed = 20;        // lowest wheel spin (rad/s) the drive aims for
    float speed = 60;            // target wheel spin (rad/s), set by the volumes; drive impulse
    float groundedWeightFactor = 20;
    float inAirRotationSpeed = 10;
    float wheelieStrength = 15;
    bool _is_rear_wheel_on_ground = false, _is_front_wheel_on_ground = false;
    bool inAir = false;

    engine::Ref<engine::GameObject> rider;
    std::function<engine::GameObject*()> AI_Slider_Template;
    engine::Ref<engine::Rigidbody> body, frontFork, rearFork, frontWheel, rearWheel;
    engine::Ref<engine::HingeJoint> leftHand, rightHand, leftFoot, rightFoot;
    engine::Ref<engine::ConfigurableJoint> hips, spine;
    engine::Vector3 leanBackwardTargetPosition, leanForwardTargetPosition, leanTargetPosition;
    engine::Vector3 leanBackwardTargetPosition_spine, leanForwardTargetPosition_spine,
        leanTargetPosition_spine;
    float leanSpeed = 2;
    engine::RaycastHit hit;
    engine::Ref<engine::ParticleSystem> dirt;
    engine::Ref<engine::AudioSource> audioSource, bike_audioSource, rider_audiosource;
    float pitch = 1;
    bool accelerate = true;
    bool brake = false;
    bool left = false, right = false;  // lean back / forward, set only on the template
    bool leftORright = false;
    bool crashed = false;
    engine::Ref<engine::AudioSource> bike_idle, bike_race, bike_accelerate;
    float volume_idle = 1, volume_acc = 0;
    std::string extraAIname;
    engine::RoutineHandle AISliderValue_temp;
    engine::Ref<engine::Slider> AISlider;
    bool isIenumWorkingOnLastState = false;

    // What the run report tells of this rider: its end point reached, the finish crossed and
    // the run's clock then.
    bool reachedEndPoint = false;
    bool crossedFinish = false;
    float finishClock = 0;

    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    void stopSounds();
    void PlaySounds();
    // The scene's every scripted rider at once (the pause screen, the finish, the sound switch):
    // stops, starts, or pauses its engine sounds with the idle one muted.
    static void StopEverySound();
    static void PlayEverySound();
    static void PauseEverySound();

    // Wraps the angle into [0, 360) and keeps it within [min, max] the way the volumes expect
    // of a range that may cross 0 (min -45, max 45 is the range 315..360 and 0..45).
    static float ClampAngle(float angle, float min, float max);
    // The body's pitch in [0, 360), and a rotation of the rider's bike with that pitch.
    static float PitchOf(const engine::Rigidbody& body);
    static void SetPitch(engine::Rigidbody& body, float degrees);

    // Progress along the level: 0 at the bike's start position, 1 at the finish.
    float Progress() const;
    // The sound level for this rider heard from the camera, 0..1: opponents far away fade out.
    float Audible() const;

  private:
    std::vector<engine::Ref<engine::Collider>> loopQuarters_;  // ridden beneath, never on

    engine::Routine EngineSound();
    engine::Routine SliderValue();
    void StartSliderRoutine();
    void RideUnderLoops();
    void KeepWheelsAboveGround();
    void Probe(engine::Rigidbody& wheel, bool& onGround, bool otherOnGround);
    void FreezeWheels(bool frozen);
    void ApplySoundVolumes();
};

// An empty kind of the same rider, for the templates that name it.
class Motorcycle_Controller_AITamsk : public Motorcycle_Controller_AI {};

}  // namespace game
