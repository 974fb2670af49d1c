#pragma once
// The level classes that make a level ridable: "Ground" (polylines and polygons on the ground
// layer), "Start", "Finish", "Checkpoint", "Collectable" and "Loop". Their objects carry the
// tags the contact rules look for; the level-play and props work register richer templates
// under the same names on top of these.
namespace game {

void RegisterBasicLevelTemplates();

}  // namespace game
