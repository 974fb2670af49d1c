#pragma once
// The objects the level run and the rider's contact rules work with, built in code: the run
// object itself with its sound sources and effect templates, the rider's body collider, and the
// placeable track objects (checkpoint flag, fuel can, finish gate, pipe). Each builder makes a
// fresh tree in the current scene; the track objects are returned inactive-free and unparented
// unless a parent is given, placed at the parent's origin.
#include "game/level/object_template.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class GameManager;

// The run object: child 0 the effects source, child 1 the music, child 2 the 3D music, then the
// checkpoint, blast, nitro, engine-start and two finish-jingle sources. `display` builds the
// in-level display (instantiated when the run object wakes).
GameManager* BuildLevelRun(ObjectTemplate display);

// The rider's body collider ("PlayerCollider", a trigger over the rider with BodyTrigger) and
// the fire that "onFire" volumes light on the rider, under the bike root `bike`.
engine::GameObject* BuildRiderBody(engine::Transform* bike);

// A burst of fire and smoke with a flash (the "blast" effect), at the origin.
engine::GameObject* BuildExplosion();
// A full-screen flash and vignette shown a moment after the finish (the ending effect).
engine::GameObject* BuildEndingCameraEffect();

// A "Checkpoint" volume across the track with its flag: red and low until crossed, then raised
// green by its animator.
engine::GameObject* BuildCheckpointFlag(engine::Transform* parent = nullptr);
// A spinning fuel can, tagged "collectables".
engine::GameObject* BuildFuelCan(engine::Transform* parent = nullptr);
// A "Finish" volume under a chequered arch, with its confetti (inactive) as a child named
// "confetti".
engine::GameObject* BuildFinishGate(engine::Transform* parent = nullptr);
// A tunnel the track runs through: a "pipe" volume whose tube turns see-through while the rider
// is inside.
engine::GameObject* BuildPipe(float length, engine::Transform* parent = nullptr);

}  // namespace game
