#pragma once
// What a gameplay scene of the lava, snow or city takes from the content service: the
// environment's scenery (its pack names one of the game's built-in sceneries, loaded on top of
// the scene) and the chosen level's map, built under the level container. Packs are read only
// once the service has stored and checked them.
#include <string>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// The content key of an environment's scenery; empty for the desert and others.
std::string SceneryKeyOf(int environment);
// The content key of an environment's level (0-based): its own, or the environment's first
// when the environment has no key for it; empty when it has none at all.
std::string LevelKeyOf(int environment, int level);
// The scenery and the level are stored and pass their check.
bool LevelContentStored(int environment, int level);
// Loads the environment's scenery on top of the current scene; false, with a log line, when its
// pack is missing or names no scenery of the game.
bool LoadDownloadedScenery(int environment);
// Builds the level from its pack under `levels` (inactive); null, with a log line, when the pack
// is missing or its map is refused.
engine::GameObject* BuildDownloadedLevel(int environment, int level, engine::Transform* levels);

}  // namespace game
