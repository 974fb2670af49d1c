#pragma once
// The level files' classes for the bet race's opponent: "OpponentStart", the point the
// opponent bike spawns at (the level's `aiInstantiatePoint`).
namespace game {

void RegisterOpponentLevelTemplates();

}  // namespace game
