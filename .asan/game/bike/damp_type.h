#pragma once
// How a damped camera value approaches its goal.
namespace game {

enum class DampType { Instant = 0, lerp = 1, MoveTowards = 2 };

}  // namespace game
