// The multiplayer mode's adjustment of a level object, placed from a level file.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/prefs.h"
#include "game/level/level_map.h"
#include "game/level/level_templates.h"
#include "game/menus/mode_manager.h"
#include "game/multiplayer/collider_adjustment_for_multiplayer.h"
#include "game/progress/prefrences_manager.h"
#include "game/scenes/game_level_templates.h"

namespace game {
namespace {

using nlohmann::json;

// Flat ground, a breakable block, and the adjustment that moves, turns and stretches it.
json AdjustedLevel(int target) {
    // At 0.1 m per pixel the map is 100 m by 40 m. Pixel y grows downwards, so the block, 20
    // pixels high from y 280, stands on the floor's top edge at y 300. The adjustment gives only a
    // y position, an x rotation and a y scale, which lets a test see what happens to the parts
    // left out.
    json map = json::parse(R"({
      "type": "map", "orientation": "orthogonal", "width": 100, "height": 40,
      "tilewidth": 10, "tileheight": 10, "infinite": false,
      "properties": [{"name": "metresPerPixel", "type": "float", "value": 0.1}],
      "layers": [
        {"type": "objectgroup", "name": "ground", "objects": [
          {"id": 1, "name": "floor", "type": "", "x": 0, "y": 300, "width": 0, "height": 0,
           "rotation": 0, "polygon": [{"x": 0, "y": 0}, {"x": 1000, "y": 0},
                                      {"x": 1000, "y": 100}, {"x": 0, "y": 100}]}]},
        {"type": "objectgroup", "name": "objects", "objects": [
          {"id": 2, "name": "start", "type": "Start", "x": 20, "y": 298, "point": true},
          {"id": 4, "name": "block", "type": "BreakableRegion", "x": 500, "y": 280,
           "width": 10, "height": 20, "rotation": 0},
          {"id": 5, "name": "move block", "type": "ColliderAdjustmentForMultiplayer",
           "x": 480, "y": 280, "point": true, "properties": [
             {"name": "target", "type": "object", "value": 4},
             {"name": "positionY", "type": "float", "value": 14},
             {"name": "rotationX", "type": "float", "value": 30},
             {"name": "scaleY", "type": "float", "value": 2}]},
          {"id": 8, "name": "end", "class": "Finish", "x": 900, "y": 220, "width": 20,
           "height": 80, "rotation": 0}]}]})");
    // Reaches the target by position: second layer, third object, first property. Reordering the
    // objects or properties above would change another value. The id 4 is the block, while 77
    // belongs to no object.
    map["layers"][1]["objects"][2]["properties"][0]["value"] = target;
    return map;
}

TEST(MultiplayerLevelFile, TheAdjustmentMovesItsTargetInTheMultiplayerModeOnly) {
    engine::Prefs::OpenInMemory();
    PrefrencesManager::ResetShared();
    RegisterGameLevelTemplates();
    engine::PhysicsWorld physics;
    engine::World world;
    world.AddSubsystem(&physics);
    // An empty scene, loaded at the start of each round so that every mode builds its level in a
    // scene of its own.
    world.scenes().Register(3, "empty", [] {});
    struct Case {
        int mode;
        bool multiplayer;  // the level's mode flag
    };
    // Modes 2 and 4 are expected to raise the multiplayer flag, 1 and 3 to leave it down. The flag
    // is never set by hand here, so the test covers the way from the saved mode to the moved
    // block.
    for (const Case c : {Case{2, true}, Case{4, true}, Case{1, false}, Case{3, false}}) {
        SCOPED_TRACE(c.mode);
        const bool multiplayer = c.multiplayer;
        world.scenes().LoadSceneNow(3);
        // Written before the level is built and switched on, as the flags are derived from the
        // mode and the adjustment then depends on them.
        PrefrencesManager::Shared().lastSelectedMode = c.mode;  // the level sets its flags by it
        engine::GameObject* level =
            BuildLevel(ParseLevelMap(AdjustedLevel(4).dump(), "adjusted.tmj"), nullptr);
        engine::Transform* block = level->transform()->Find("block");
        ASSERT_NE(block, nullptr);
        ASSERT_NE(block->gameObject()->GetComponent<ColliderAdjustmentForMultiplayer>(), nullptr);
        // Taken before the level is activated, so it is the position from the file, against which
        // the kept parts are compared.
        const engine::Vector3 placed = block->localPosition();
        level->SetActive(true);
        world.Frame(0.02f);
        const engine::Vector3 p = block->localPosition();
        // The given height replaces the placed one and is not added to it: the block ends at 14,
        // whatever its y was.
        EXPECT_FLOAT_EQ(p.y, multiplayer ? 14 : placed.y);
        EXPECT_FLOAT_EQ(p.z, placed.z) << "a part not given stays";
        EXPECT_FLOAT_EQ(block->localScale().y, multiplayer ? 2 : 1);
        EXPECT_NEAR(block->localEulerAngles().x, multiplayer ? 30 : 0, 1e-3);
    }
    // The flags are static and outlive this world, so they are put back for the tests that run
    // after this one in the same process.
    ModeManager::isMultiplayerMode = false;
    ModeManager::isEasyMode = true;
}

// ParseLevelMap itself must throw, before any object is built, so a wrong reference is found on
// reading the file and not during a race.
TEST(MultiplayerLevelFile, AnAdjustmentWithoutItsTargetIsRefused) {
    RegisterGameLevelTemplates();
    EXPECT_THROW(ParseLevelMap(AdjustedLevel(77).dump(), "adjusted.tmj"), LevelFileError);
}

}  // namespace
}  // namespace game
