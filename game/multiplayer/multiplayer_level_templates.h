#pragma once
// The level file's classes of the multiplayer subsystem: "ColliderAdjustmentForMultiplayer", a
// point that names another object ("target") and the place, turn and size it takes in the
// multiplayer mode (properties positionX/Y/Z, rotationX/Y/Z in degrees, scaleX/Y/Z; each
// defaults to the object's own).
namespace game {

void RegisterMultiplayerLevelTemplates();

}  // namespace game
