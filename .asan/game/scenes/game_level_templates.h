#pragma once
// Registers every level class of the game, in order: the basic ones first, then the richer
// templates of each subsystem, which replace basic ones of the same name.
namespace game {

void RegisterGameLevelTemplates();

}  // namespace game
