// The level run's objects as a level file places them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/run/engine_runtime.h"
#include "game/level/checkpoint.h"
#include "game/level/level_manager.h"
#include "game/level/level_map.h"
#include "game/level/level_templates.h"
#include "game/level/level_trigger.h"
#include "game/level/stunt_trigger.h"
#include "game/scenes/game_level_templates.h"

namespace game {
namespace {

using nlohmann::json;

// Builds a small map with a floor, a start and a finish, and appends the test's objects to the
// second layer. Ids 1 to 3 are taken, so added objects number from 4. The finish can be referred
// to as id 3.
json Level(json objects) {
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
    for (json& o : objects)
        map["layers"][1]["objects"].push_back(o);
    return map;
}

// The type doubles as the object's name, so Named can look it up by type. The rectangle is 20 by
// 60 px, and its lower edge at y 240 + 60 = 300 rests on the floor's top.
json Rect(int id, const char* type, json properties = json::array()) {
    return {{"id", id},     {"name", type},  {"type", type},
            {"x", 400},     {"y", 240},      {"width", 20},
            {"height", 60}, {"rotation", 0}, {"properties", properties}};
}

class LevelRunTemplates : public ::testing::Test {
  protected:
    // The templates must be registered before a map is built, as they supply what the types in it
    // turn into.
    void SetUp() override { RegisterGameLevelTemplates(); }
    engine::GameObject* Build(const json& map) {
        // The map is written out as text and parsed again, so it takes the same way in as a level
        // file.
        level = BuildLevel(ParseLevelMap(map.dump(), "level.tmj"), nullptr);
        level->SetActive(true);
        return level;
    }
    engine::GameObject* Named(const char* name) {
        engine::Transform* t = level->transform()->Find(name);
        // Null when the level has no such object, which is why callers assert before using the
        // result.
        return t ? t->gameObject() : nullptr;
    }
    engine::EngineRuntime runtime;
    engine::GameObject* level = nullptr;
};

}  // namespace

TEST_F(LevelRunTemplates, TheFinishCheckpointAndCollectableComeDressed) {
    // A point object has a position but no width or height, unlike the rectangles.
    json can = {{"id", 4},  {"name", "can"}, {"type", "Collectable"},
                {"x", 300}, {"y", 280},      {"point", true}};
    Build(Level({Rect(5, "Checkpoint"), can}));
    engine::GameObject* finish = Named("end");
    ASSERT_NE(finish, nullptr);
    EXPECT_EQ(finish->tag(), "Finish");
    // The level's confetti reference must lead to the finish's own child, not to a separate
    // object.
    EXPECT_EQ(level->GetComponent<LevelManager>()->confetti.get(),
              finish->transform()->Find("confetti")->gameObject());
    engine::GameObject* cp = Named("Checkpoint");
    ASSERT_NE(cp, nullptr);
    EXPECT_EQ(cp->tag(), "Checkpoint");
    EXPECT_NE(cp->GetComponent<Checkpoint>(), nullptr);
    EXPECT_FALSE(cp->GetComponent<engine::Animator>()->enabled());  // until crossed
    const engine::Vector3 size = cp->GetComponent<engine::BoxCollider>()->size();
    // Ten pixels make one unit, so 60 px of height become 6 in y, and 20 px of width become 2 in
    // z, the direction of the track.
    EXPECT_NEAR(size.y, 6, 1e-4);  // the rectangle's 60 px
    EXPECT_NEAR(size.z, 2, 1e-4);
    engine::GameObject* fuel = Named("can");
    ASSERT_NE(fuel, nullptr);
    EXPECT_EQ(fuel->tag(), "collectables");
}

TEST_F(LevelRunTemplates, StuntAndSwitchVolumesTakeTheirPropertiesAndReferences) {
    // The first 5 is the object's id in the map, which references use. The property named id is a
    // separate value that goes into the component's own field, here 3.
    json stunt = Rect(5, "StuntTrigger",
                      {{{"name", "id"}, {"type", "int"}, {"value", 3}},
                       {{"name", "duration"}, {"type", "float"}, {"value", 1.5}},
                       {{"name", "boost"}, {"type", "float"}, {"value", 200}}});
    // Properties of type object hold map ids: 5 is the stunt volume above, and 3 is the finish
    // that Level puts in.
    json sw = Rect(6, "LevelTrigger",
                   {{{"name", "To_Enable"}, {"type", "object"}, {"value", 5}},
                    {{"name", "To_Disable"}, {"type", "object"}, {"value", 3}}});
    Build(Level({stunt, sw}));
    auto* s = Named("StuntTrigger")->GetComponent<StuntTrigger>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->id, 3);
    EXPECT_FLOAT_EQ(s->duration, 1.5f);
    EXPECT_FLOAT_EQ(s->boost, 200);
    EXPECT_TRUE(s->collide->isTrigger());
    auto* t = Named("LevelTrigger")->GetComponent<LevelTrigger>();
    ASSERT_NE(t, nullptr);
    // The ids have become links to the built objects.
    EXPECT_EQ(t->To_Enable.get(), Named("StuntTrigger"));
    EXPECT_EQ(t->To_Disable.get(), Named("end"));
}

TEST_F(LevelRunTemplates, AVolumeWithoutATagIsRefused) {
    json tagged =
        Rect(5, "Volume", {{{"name", "tag"}, {"type", "string"}, {"value", "camOffset"}}});
    // The same volume with a tag is accepted, which shows that the refusal below comes from the
    // missing tag and not from the rest of the map.
    Build(Level({tagged}));
    EXPECT_EQ(Named("Volume")->tag(), "camOffset");
    EXPECT_TRUE(Named("Volume")->GetComponent<engine::BoxCollider>()->isTrigger());
    try {
        // Nothing but the parser is called, so the refusal must come before any object is built.
        ParseLevelMap(Level({Rect(5, "Volume")}).dump(), "level.tmj");
        ADD_FAILURE() << "an untagged volume was accepted";
    } catch (const LevelFileError& e) {
        // The message has to mention the tag, so that whoever edits the level can tell what is
        // missing.
        EXPECT_NE(std::string(e.what()).find("tag"), std::string::npos) << e.what();
    }
}

}  // namespace game
