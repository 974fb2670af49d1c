#pragma once
// The rider's body: a trigger collider on a child of the player bike (which carries the rigid
// body and the tag "Player"). When it enters, stays in or leaves a tagged volume it applies the
// volume's rule: the finish (with the unlock of the next level or environment), checkpoints,
// collectables, explosions, props that start animations, camera volumes, pushes, fire and
// forced death.
//
// The four camera flags are the chase camera's: they say which volume the rider is inside and
// are read on the next frame. Plain statics (main thread only) that outlive a scene; cleared
// when a new rider body becomes active and on every respawn.
#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/math/vector3.h"

namespace engine {
class Collider;
class GameObject;
class Material;
class MeshRenderer;
}  // namespace engine

namespace game {

struct PrefrencesManager;

class BodyTrigger : public engine::Behaviour {
  public:
    static inline bool isCamDtisance = false;      // inside a "camOffset" volume
    static inline bool isDifferentAngles = false;  // inside a "differentCameraAngle" volume
    static inline bool startingCamera = false;     // inside a "startingCamera" volume
    static inline bool reverrseCamera = false;     // inside a "reversecamera" volume

    // The "pipe" object's own material while the rider is inside it.
    std::shared_ptr<engine::Material> unlit_material_orignal;
    engine::Ref<engine::GameObject> fireObject;  // fire on the rider
    bool onceComp = false;                       // the bike was stopped once at the finish
    bool triggerPlayerOnce = false;              // this body raised isDifferentAngles

    // Seconds between the finish and the celebration.
    static constexpr float kCelebrationDelay = 0.2f;
    // The fastest a "fly" volume lifts the bike (m/s upwards).
    static constexpr float kFlyMaxRise = 12.0f;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    void OnAfterSometimeLAter();

    // What finishing level `level` of environment `environment` in mode `mode` (1-based)
    // unlocks, counting the level as a unique one. The bet race (mode 4) has no list and
    // unlocks nothing. Throws std::out_of_range, changing nothing, when the record lacks the
    // entry to change.
    static void UnlockAfterFinish(PrefrencesManager& record, int mode, int environment, int level);

  private:
    void Finish(engine::Collider& volume);
    void Collect(engine::Collider& volume);
    static engine::MeshRenderer* PipeRenderer(engine::Collider& volume);
};

}  // namespace game
