#pragma once
// The sceneries loaded on top of a gameplay scene by name: sky, light, fog and the landscape
// beside and behind the track ("DesertEnvironment": dunes, rocks, cacti, sky and sun; lava,
// snow and city likewise). Nothing of a scenery collides: it only dresses the level, spread
// along the active level's length.
namespace engine {
class SceneManager;
}

namespace game {

inline constexpr const char* kSceneryNames[4] = {"DesertEnvironment", "LavaEnvironment",
                                                 "SnowEnvironment", "CityEnvironment"};
inline constexpr int kFirstSceneryScene = 40;  // build indices 40..43, loaded by name

void RegisterSceneries(engine::SceneManager& scenes);

}  // namespace game
