#pragma once
// The level classes of the scripted opponent riders: "ScriptedRider" (a rider waiting at a point on
// the ground), "AI_Trigger" (a volume that steers them) and "DisableAiBikerAtFinnishLine" (a
// volume that stops one), and "HideInRace" (names a piece of the level taken away while
// opponents race). The riders and volumes are opponent content of their level: built inactive and
// listed in the level's aiLevelObjects (the riders first, in map order), so they take part
// only in the races against opponents.
namespace game {

void RegisterScriptedRiderLevelTemplates();

}  // namespace game
