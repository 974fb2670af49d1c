// Props placed from a level file: set pieces by point, behaviours by rectangle with their fields
// as custom properties and other objects by Tiled id.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "game/level/level_map.h"
#include "game/level/level_templates.h"
#include "game/props/breakable_region.h"
#include "game/props/door_vert.h"
#include "game/props/enabel_tnt.h"
#include "game/props/on_a_scene_object.h"
#include "game/props/vert_door_manager.h"
#include "game/scenes/game_level_templates.h"

namespace game {
namespace {

using nlohmann::json;

// 0.1 m per pixel, a 40 m tall map, flat ground 10 m up; props after the start.
json PropsLevel() {
    // Pixel y runs downwards, so the floor at 300 of 400 pixels lies (400 - 300) x 0.1 = 10 m up.
    // Objects refer to others by id: 5 names 4 and 7 names 6, so changing an id means changing its
    // references. The finish gives its kind under "class" where the others use "type", so both
    // keys are exercised.
    return json::parse(R"({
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
          {"id": 3, "name": "tnt", "type": "TntGate", "x": 300, "y": 300, "point": true},
          {"id": 4, "name": "stone", "type": "BreakableRegion", "x": 500, "y": 280,
           "width": 10, "height": 20, "rotation": 0,
           "properties": [{"name": "color", "type": "color", "value": "#ff808080"}]},
          {"id": 5, "name": "hide stone", "type": "OnASceneObject", "x": 450, "y": 260,
           "width": 20, "height": 40, "rotation": 0, "properties": [
             {"name": "isObjectOff", "type": "bool", "value": true},
             {"name": "offObject", "type": "object", "value": 4}]},
          {"id": 6, "name": "gate", "type": "DoorVert", "x": 700, "y": 270, "width": 4,
           "height": 30, "rotation": 0, "properties": [
             {"name": "translateValue", "type": "float", "value": 5},
             {"name": "ease", "type": "int", "value": 2}]},
          {"id": 7, "name": "gate opener", "type": "VertDoorManager", "x": 600, "y": 260,
           "width": 20, "height": 40, "rotation": 0, "properties": [
             {"name": "door1", "type": "object", "value": 6}]},
          {"id": 8, "name": "end", "class": "Finish", "x": 900, "y": 220, "width": 20,
           "height": 80, "rotation": 0}]}]})");
}

json& Object(json& map, int id) {
    // Walks by reference and returns a reference into the map, so that a caller's edits reach the
    // document itself; a copy would lose them.
    for (json& layer : map["layers"])
        for (json& o : layer["objects"])
            if (o["id"] == id) return o;
    // Fails loudly when a test names an id that the map does not have, instead of editing nothing.
    throw std::out_of_range("no object");
}

engine::GameObject* Child(engine::GameObject* level, const std::string& name) {
    // The result is null when no such child exists, so tests check it before use.
    engine::Transform* t = level->transform()->Find(name);
    return t ? t->gameObject() : nullptr;
}

TEST(PropsLevelFile, SetPiecesAndVolumesAreBuiltWithTheirFieldsAndReferences) {
    // The kinds named in the map must be registered before it is parsed and built.
    RegisterGameLevelTemplates();
    // Declared before the world, so it is destroyed after it; the world holds a pointer to it as a
    // subsystem.
    engine::PhysicsWorld physics;
    engine::World world;
    world.AddSubsystem(&physics);
    world.scenes().Register(3, "empty", [] {});
    world.scenes().LoadSceneNow(3);
    // The map is turned into text and parsed again, so it takes the same path as a file read from
    // disk. The file name is just a label here.
    engine::GameObject* level =
        BuildLevel(ParseLevelMap(PropsLevel().dump(), "props.tmj"), nullptr);

    engine::GameObject* tnt = Child(level, "tnt");
    ASSERT_NE(tnt, nullptr);
    auto* charge = tnt->GetComponentInChildren<EnabelTNT>(true);
    ASSERT_NE(charge, nullptr);
    // The map gives the gate no more than a point, so the charge and its explosion must come from
    // the set piece itself.
    EXPECT_TRUE(charge->tnt);
    EXPECT_TRUE(charge->explosion);
    // Pixel x becomes distance along -Z: 300 x 0.1 = 30 m.
    EXPECT_NEAR(tnt->transform()->position().z, -30, 1e-3);
    // Its fuse stands on the ground the gate stands on (10 m up), where the rider passes.
    EXPECT_NEAR(charge->transform()->position().y, 10 + 2, 1e-3);

    engine::GameObject* stone = Child(level, "stone");
    ASSERT_NE(stone, nullptr);
    ASSERT_NE(stone->GetComponent<BreakableRegion>(), nullptr);
    // The map does not say whether a box is a trigger. The behaviour decides: a breakable starts
    // as a trigger, while the door below is solid.
    EXPECT_TRUE(stone->GetComponent<engine::BoxCollider>()->isTrigger());
    auto* hide = Child(level, "hide stone")->GetComponent<OnASceneObject>();
    ASSERT_NE(hide, nullptr);
    EXPECT_TRUE(hide->isObjectOff);
    // Id 4 in the file has become a pointer to the stone that was built from it.
    EXPECT_EQ(hide->offObject.get(), stone);

    auto* door = Child(level, "gate")->GetComponent<DoorVert>();
    ASSERT_NE(door, nullptr);
    EXPECT_FLOAT_EQ(door->translateValue, 5);
    // The file stores the ease as the number 2, so renumbering the DoorEase values would change
    // the doors of existing levels.
    EXPECT_EQ(door->ease, DoorEase::OutCubic);
    EXPECT_FALSE(door->GetComponent<engine::BoxCollider>()->isTrigger()) << "a door is solid";
    auto* opener = Child(level, "gate opener")->GetComponent<VertDoorManager>();
    ASSERT_NE(opener, nullptr);
    // The reference names an object, but the field needs the door component on it, so the loader
    // has to look that up.
    EXPECT_EQ(opener->door1.get(), door);
}

// Each case spoils one property of a valid map: a number outside the eases, a wait time below what
// is allowed, and text where an object id belongs.
TEST(PropsLevelFile, PropertiesOutOfRangeOrOfTheWrongKindAreRefused) {
    RegisterGameLevelTemplates();
    struct Case {
        int id;
        const char* name;
        json value;
        const char* type;
    };
    const Case cases[] = {
        {6, "ease", 7, "int"},
        {6, "waitTime", -5.0, "float"},
        {5, "offObject", "four", "string"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so that one bad value cannot hide behind another.
        json map = PropsLevel();
        json& props = Object(map, c.id)["properties"];
        // Drops any entry with the same name first, so the bad value does not compete with a good
        // one. Erasing returns the next position, so the loop steps forward itself only when
        // nothing was erased. The gate has no waitTime, so there nothing is removed.
        for (auto it = props.begin(); it != props.end();)
            it = (*it)["name"] == c.name ? props.erase(it) : it + 1;
        props.push_back({{"name", c.name}, {"type", c.type}, {"value", c.value}});
        // The refusal has to come from parsing, before any object is built.
        EXPECT_THROW(ParseLevelMap(map.dump(), "props.tmj"), LevelFileError);
    }
}

}  // namespace
}  // namespace game
