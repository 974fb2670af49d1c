#pragma once
// A checkpoint of a level. The respawn point lives here: empty at the start of a scene (it then
// refers to an object of the previous scene, which reads as empty), set to the level's start
// point when the bike is first spawned, replaced by every checkpoint the rider crosses.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace game {

class Checkpoint : public engine::Behaviour {
  public:
    static engine::Ref<engine::Transform> lastPoint;
};

}  // namespace game
