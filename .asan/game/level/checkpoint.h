#pragma once
// A checkpoint flag on the track. The rider's contact rules make a crossed checkpoint the
// respawn point `lastPoint` and start its animation; the level run respawns the bike there
// through Reset. `lastPoint` is empty at the start of a scene (its object went with the last
// scene) until the level controller sets it to the level's start point.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/math/color.h"

namespace engine {
class AudioSource;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class Checkpoint : public engine::Behaviour {
  public:
    static inline engine::Ref<engine::Transform> lastPoint;

    // Designer-set; they carry no behaviour of their own.
    std::string tagToCheck = "Player";
    engine::Color activatedColor = engine::Color(0, 1, 0, 1);
    engine::Ref<engine::GameObject> objectToChangeColor;
    engine::Ref<engine::AudioSource> audioSource;  // its own, taken when first active

    void Start() override;

    // The respawn: 0.05 s later the bike is placed at the last checkpoint's height and depth,
    // on the level start's line across the track, facing as at the start, with no start
    // animation; the animations "AnimPlay" volumes started are forgotten.
    static engine::Routine Reset();
};

}  // namespace game
