// What a level file gives the bet race: the opponent's start point and the finish that decides
// the race.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/game_object.h"
#include "engine/run/engine_runtime.h"
#include "game/level/level_manager.h"
#include "game/level/level_map.h"
#include "game/level/level_templates.h"
#include "game/opponents/level_complete_checker_for_ai.h"
#include "game/scenes/game_level_templates.h"

namespace game {
namespace {

using nlohmann::json;

// A flat level (start, finish) with `extra` objects on its object layer.
std::string Level(json extra) {
    // The map is 100 by 40 tiles of 10 px, so 1000 by 400 px, and the floor polygon spans its
    // whole width from y 300 down. Start and finish sit at x 20 and x 900.
    json map = json::parse(R"({
      "type": "map", "orientation": "orthogonal", "width": 100, "height": 40,
      "tilewidth": 10, "tileheight": 10, "infinite": false,
      "layers": [
        {"type": "objectgroup", "name": "ground", "objects": [
          {"id": 1, "name": "floor", "type": "", "x": 0, "y": 300, "width": 0, "height": 0,
           "rotation": 0, "polygon": [{"x": 0, "y": 0}, {"x": 1000, "y": 0},
                                      {"x": 1000, "y": 100}, {"x": 0, "y": 100}]}]},
        {"type": "objectgroup", "name": "objects", "objects": [
          {"id": 2, "name": "start", "type": "Start", "x": 20, "y": 298, "point": true},
          {"id": 3, "name": "end", "type": "Finish", "x": 900, "y": 240, "width": 20,
           "height": 60, "rotation": 0}]}]})");
    // The object layer is addressed by position: it must stay second in the array, or the extra
    // objects land among the ground shapes. An empty array adds nothing and leaves the plain
    // level.
    for (json& o : extra)
        map["layers"][1]["objects"].push_back(o);
    return map.dump();
}

// The y of 298 matches the start object's, which the height comparison below depends on. Ids 1 to
// 3 belong to the base level, so callers pass higher ones.
json OpponentStart(int id, float x) {
    return {{"id", id}, {"name", "rival"}, {"type", "OpponentStart"},
            {"x", x},   {"y", 298},        {"point", true}};
}

class OpponentLevelFile : public ::testing::Test {
  protected:
    // Runs before each test body, so the templates are registered by the time a test calls
    // BuildLevel.
    void SetUp() override { RegisterGameLevelTemplates(); }
    engine::EngineRuntime runtime;
};

}  // namespace

TEST_F(OpponentLevelFile, TheOpponentStartBecomesTheSpawnPointFacingDownTheTrack) {
    engine::GameObject* level =
        BuildLevel(ParseLevelMap(Level({OpponentStart(7, 60)}), "l.tmj"), nullptr);
    const LevelManager* content = level->GetComponent<LevelManager>();
    ASSERT_TRUE(content && content->aiInstantiatePoint);
    const engine::Transform* point = content->aiInstantiatePoint->transform();
    // The start is taken as the level's first child, so this relies on the order in which the
    // level is built. The rival stands at x 60 and the start at x 20, and those 40 px come out as
    // 4 world units.
    const engine::Transform* start = level->transform()->GetChild(0);
    // 40 px further along the track (−Z) than the start, at its height.
    EXPECT_NEAR(point->position().z, start->position().z - 4, 1e-3f);
    EXPECT_NEAR(point->position().y, start->position().y, 1e-3f);
    EXPECT_NEAR(point->forward().z, -1, 1e-4f);
    // And the finish decides the race.
    engine::Transform* finish = level->transform()->Find("end");
    // The finish is found by the map object's name, "end", not by its type.
    ASSERT_NE(finish, nullptr);
    EXPECT_NE(finish->gameObject()->GetComponent<LevelCompleteCheeckerForAI>(), nullptr);
}

TEST_F(OpponentLevelFile, ALevelWithoutOneLeavesThePointUnsetAndTwoAreRefused) {
    engine::GameObject* level = BuildLevel(ParseLevelMap(Level(json::array()), "l.tmj"), nullptr);
    EXPECT_FALSE(level->GetComponent<LevelManager>()->aiInstantiatePoint);
    try {
        // The two starts differ in id and position, so neither a repeated id nor a shared spot can
        // be the cause of the refusal. The parsed result is dropped, because reaching the next
        // line is already the failure.
        ParseLevelMap(Level({OpponentStart(7, 60), OpponentStart(8, 80)}), "l.tmj");
        ADD_FAILURE() << "two opponent starts were accepted";
    } catch (const LevelFileError& e) {
        // Matching part of the message makes sure the file was refused for its opponent starts and
        // not for another error of the same type.
        EXPECT_NE(std::string(e.what()).find("one opponent start"), std::string::npos) << e.what();
    }
}

}  // namespace game
