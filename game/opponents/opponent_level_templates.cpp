/*
 * Registers the level class that marks the opponent's spawn point, with a rule for the map and a
 * builder that hands the point to the level's manager.
 */
#include "game/opponents/opponent_level_templates.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/math/quaternion.h"
#include "game/level/level_manager.h"
#include "game/level/level_templates.h"

namespace game {

void RegisterOpponentLevelTemplates() {
    LevelTemplate t;
    t.shapes = {LevelShape::Point};
    t.check = [](const LevelObject& o, const LevelMap& map) -> std::string {
        // The lowest id is accepted: with starts 3 and 8, only 8 gets the message.
        for (const LevelObject& other : map.objects)
            if (other.className == o.className && other.id < o.id)
                return "a level has one opponent start";
        return "";
    };
    t.build = [](const LevelObject& o, engine::Transform* parent, LevelBuild& b) {
        engine::GameObject* g = CreateLevelObject(o, parent);
        // Turned as the level turns the player's bike: facing down the track (−Z).
        g->transform()->SetRotation(engine::Quaternion::Euler(0, 180, 0));
        // Without a manager the point is still built, but no manager records it.
        if (LevelManager* level = b.level()->GetComponent<LevelManager>())
            level->aiInstantiatePoint = g;
        return g;
    };
    RegisterLevelTemplate("OpponentStart", std::move(t));
}

}  // namespace game
