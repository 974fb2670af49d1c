#pragma once
// The level classes of the props, for Tiled maps. Set pieces are points named after what they
// build ("BreakableWall", "PlankFence", "PlankBridge", "SnowLedge", "TntGate", "BarrelAndTruck",
// "RisingGate", "SlidingDoors", "HangingIce", "Fireball", "MovingPlank", "AsteroidBelt",
// "ArrowSign", "Rain", "Lightning", "EnvironmentLook"); single behaviours are rectangles named
// after the behaviour (a trigger volume of the rectangle's size carrying it, its designer-set
// fields as custom properties, other objects named by their Tiled object id).
namespace game {

void RegisterPropsLevelTemplates();

}  // namespace game
