#pragma once
// The looks of the four environments, as their scenes carry them: the sky dome and its day and
// night materials, the sun, ambient light and fog, and the scenery that glows, falls or flashes.
// Desert: a clear sky that changes with the level (level 8 is a night with a moon, stars and an
// asteroid belt). Lava: a smouldering sky, red heat haze, glowing lava and rising embers. Snow:
// cold light, fog, falling snow, hanging ice and snow ledges. City: a night of lit windows,
// glowing signs, rain and lightning, with a glass tube over the road.
#include "engine/math/color.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game::props {

enum class Environment { Desert = 0, Lava = 1, Snow = 2, City = 3 };

// The sun of a desert level (0-based): its colour, brightness and height in the sky.
struct SunLook {
    engine::Color color;
    float intensity;
    float elevation;  // degrees above the horizon
};
SunLook DesertSun(int level);

// Builds the look of `environment` for `level` into the current scene, along a track that runs
// from z = `fromZ` to `toZ` (towards −Z); the sky dome rides on `camera` (none: no dome). Returns
// the look's root.
engine::GameObject* BuildEnvironmentLook(Environment environment, int level,
                                         engine::Transform* camera, float fromZ = 20,
                                         float toZ = -600);

}  // namespace game::props
