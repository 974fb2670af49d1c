#pragma once
// The props as templates built in code: the run's explosion, breakable walls and plank fences,
// a collapsing plank bridge and snow ledge, a TNT charge, a barrel that drops onto a truck,
// sliding doors, hanging ice, a fireball, a moving plank, an asteroid belt, an arrow sign, rain
// and lightning. Each builder makes one finished set piece at a world position (bikes travel
// towards −Z; +X is behind the track as the side camera sees it) and returns its root.
#include "engine/math/vector3.h"
#include "game/level/object_template.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game::props {

// The explosion of "blast" objects: a flash, fire, smoke and flying debris, with its sound.
// The copy removes nothing by itself (callers that want it gone destroy it).
engine::GameObject* BuildExplosion();
ObjectTemplate ExplosionTemplate();

// A wall of `columns` × `rows` breakable stones standing across the track at `at` (its foot),
// armed by a volume `armAhead` metres before it (the intact facade is hidden then).
engine::GameObject* BuildBreakableWall(engine::Vector3 at, int columns = 3, int rows = 4,
                                       float armAhead = 6);
// A fence of upright planks, each in pieces that the bike knocks flying.
engine::GameObject* BuildPlankFence(engine::Vector3 at, int planks = 4);
// A bridge of loose wooden planks, each let go as the bike reaches it, from `at` towards −Z.
engine::GameObject* BuildPlankBridge(engine::Vector3 at, int planks = 10);
// A ledge of snow blocks that give way under the bike, from `at` towards −Z.
engine::GameObject* BuildSnowLedge(engine::Vector3 at, int blocks = 6);
// A TNT barrel beside a rock slab that blocks the track at `at`: riding into the volume blows
// the barrel up and the slab goes; the blast sound plays.
engine::GameObject* BuildTntGate(engine::Vector3 at);
// A truck parked behind the track at `at` and an explosive barrel on a gantry above it that
// drops when the bike passes `dropAhead` metres before the truck.
engine::GameObject* BuildBarrelAndTruck(engine::Vector3 at, float dropAhead = 30);
// A gate across the track whose door rises when anything comes within `openAhead` metres.
engine::GameObject* BuildRisingGate(engine::Vector3 at, float openAhead = 30);
// A pair of doors across the track that slide apart sideways.
engine::GameObject* BuildSlidingDoors(engine::Vector3 at, float openAhead = 30);
// A block of ice hanging over the track that drops as the bike passes under it.
engine::GameObject* BuildHangingIce(engine::Vector3 at);
// A fireball hanging beside the track, and (when `withKnocker`) an opponent stand-in ball
// above it that the rider's passing drops onto it.
engine::GameObject* BuildFireball(engine::Vector3 at, bool withKnocker = true);
// A moving plank of `length` metres at track level from `at` towards −Z, with its starter: when
// the rider reaches the plank's middle, a hammer strikes the plank's sensor, the plank sets off
// along −Z, the bike is thrown up and forward, and the plank carries it whenever its wheels are
// down. The plank ends in a sink `travel` metres on.
engine::GameObject* BuildMovingPlank(engine::Vector3 at, float length = 24, float travel = 160);
// A decorative ring of `count` asteroids round `centre` of the given radius.
engine::GameObject* BuildAsteroidBelt(engine::Vector3 centre, int count = 24, float radius = 60);
// A sign of arrows scrolling towards −Z.
engine::GameObject* BuildArrowSign(engine::Vector3 at);
// Rain falling over an area `length` metres long from `at` towards −Z.
engine::GameObject* BuildRain(engine::Vector3 at, float length = 80);
// Five lightning bolts with flashes and thunder over a stretch `length` metres long from `at`.
engine::GameObject* BuildLightning(engine::Vector3 at, float length = 120);

}  // namespace game::props
