#pragma once
// The objects the level run and the rider's contact rules work with, built in code: the run
// object itself with its sound sources and effect templates, the rider's body collider, and the
// placeable track objects (checkpoint flag, fuel can, finish gate, pipe). Each builder makes a
// fresh tree in the current scene; the track objects are returned inactive-free and unparented
// unless a parent is given, placed at the parent's origin.
#include "engine/math/vector3.h"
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

// The placeable track objects. Each Make... dresses an existing root (placed at the centre of
// its volume, as a level file places it) and each Build... makes the root too. Volumes are
// `volume` metres (across, up, along the track) around the root; the ground is at the bottom.

// A "Checkpoint" volume with its flag: red and low until crossed, then raised green by its
// animator.
void MakeCheckpointFlag(engine::GameObject* root, engine::Vector3 volume);
engine::GameObject* BuildCheckpointFlag(engine::Transform* parent = nullptr,
                                        engine::Vector3 volume = {5, 6, 1.5f});
// A spinning fuel can, tagged "collectables", floating at the root.
void MakeFuelCan(engine::GameObject* root);
engine::GameObject* BuildFuelCan(engine::Transform* parent = nullptr);
// A "Finish" volume under a chequered arch; returns its confetti (a child, inactive).
engine::GameObject* MakeFinishGate(engine::GameObject* root, engine::Vector3 volume);
engine::GameObject* BuildFinishGate(engine::Transform* parent = nullptr,
                                    engine::Vector3 volume = {6, 6, 1});
// A tunnel along the track: a "pipe" volume whose tube turns see-through while the rider is
// inside.
void MakePipe(engine::GameObject* root, float length, float radius);
engine::GameObject* BuildPipe(float length, float radius = 3, engine::Transform* parent = nullptr);
// An explosive crate beside the track in a "blast" volume.
void MakeTnt(engine::GameObject* root, engine::Vector3 volume);

// Adds this file's objects to the level files' classes: "Checkpoint", "Collectable" and "Finish"
// take the dressed versions; "Pipe", "TNT", "Volume" (any tag), "StuntTrigger" and "LevelTrigger"
// are new.
void RegisterLevelRunTemplates();

}  // namespace game
