// Reading level files: world units from Tiled's pixels, and a whole-file check that refuses a
// broken file with one message naming the file, the object and the problem.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "game/level/level_manager.h"
#include "game/level/level_map.h"
#include "game/level/level_templates.h"
#include "game/scenes/game_level_templates.h"

namespace game {
namespace {

using nlohmann::json;

// A small valid level: 0.1 m per pixel, a 40 m tall map, ground 10 m up, a start, a checkpoint
// and a finish.
json SmallLevel() {
    // Pixel y runs downwards from the top of a 400 px map, so the floor's top edge at 300 px lies
    // at (400 - 300) * 0.1 = 10 m and its lower edge at 0 m. The finish names its class under
    // "class" and the other objects use "type", so one file covers both spellings.
    return json::parse(R"({
      "type": "map", "orientation": "orthogonal", "width": 100, "height": 40,
      "tilewidth": 10, "tileheight": 10, "infinite": false,
      "properties": [{"name": "metresPerPixel", "type": "float", "value": 0.1},
                     {"name": "name", "type": "string", "value": "Small"}],
      "layers": [
        {"type": "objectgroup", "name": "ground", "objects": [
          {"id": 1, "name": "floor", "type": "", "x": 0, "y": 300, "width": 0, "height": 0,
           "rotation": 0, "polygon": [{"x": 0, "y": 0}, {"x": 1000, "y": 0},
                                      {"x": 1000, "y": 100}, {"x": 0, "y": 100}]}]},
        {"type": "objectgroup", "name": "objects", "objects": [
          {"id": 2, "name": "start", "type": "Start", "x": 20, "y": 298, "point": true},
          {"id": 3, "name": "cp", "type": "Checkpoint", "x": 400, "y": 240, "width": 20,
           "height": 60, "rotation": 0},
          {"id": 4, "name": "end", "class": "Finish", "x": 900, "y": 220, "width": 20,
           "height": 80, "rotation": 0, "properties": [
             {"name": "tag", "type": "string", "value": "Finish"}]}]}]})");
}

// Returns a reference into the map, so a change made through it ends up in the text that is
// parsed. An unknown id throws instead of adding anything, and if two objects share an id the
// first one is returned.
json& Object(json& map, int id) {
    for (json& layer : map["layers"])
        for (json& o : layer["objects"])
            if (o["id"] == id) return o;
    throw std::out_of_range("no object");
}

class LevelFileTest : public ::testing::Test {
  protected:
    // Done before each test so that the classes named in the files, such as Checkpoint and Finish,
    // are known to the reader.
    void SetUp() override { RegisterGameLevelTemplates(); }
};

TEST_F(LevelFileTest, PixelsBecomeWorldMetresAlongMinusZ) {
    LevelMap map = ParseLevelMap(SmallLevel().dump(), "small.tmj");
    EXPECT_EQ(map.name, "Small");
    const LevelObject& start = map.start();
    // Pixel x runs along the track and is negated: 20 px * 0.1 = 2 m, hence z = -2.
    EXPECT_NEAR(start.position.z, -2.0f, 1e-4);
    EXPECT_NEAR(start.position.y, 10.2f, 1e-4);  // 40 m map, 298 px down
    const LevelObject& finish = map.finish();
    EXPECT_EQ(finish.className, "Finish");         // from "class", as later Tiled versions write it
    EXPECT_NEAR(finish.position.z, -91.0f, 1e-4);  // the rectangle's centre
    // The centre lies at 220 + 80 / 2 = 260 px, which is 40 - 26 = 14 m up. Along the track it is
    // 900 + 20 / 2 = 910 px, hence -91 m.
    EXPECT_NEAR(finish.position.y, 14.0f, 1e-4);
    EXPECT_NEAR(finish.size.x, 2.0f, 1e-4);
    EXPECT_NEAR(finish.size.y, 8.0f, 1e-4);
    EXPECT_NEAR(map.lowestGround, 0.0f, 1e-4);
    // The two ends cover the full 1000 px, not the stretch between the start at -2 and the finish
    // at -91.
    EXPECT_NEAR(map.startZ, 0.0f, 1e-4);
    EXPECT_NEAR(map.endZ, -100.0f, 1e-4);
    EXPECT_EQ(map.Find(1)->className, "Ground");  // unclassed objects on "ground" are ground
}

TEST_F(LevelFileTest, RotationTurnsAboutTheTrackSideAxis) {
    json m = SmallLevel();
    // A 20 x 60 px rectangle turned 90° clockwise about its top-left corner (400, 240): its
    // centre moves to (370, 250) px.
    Object(m, 3)["rotation"] = 90;
    LevelMap map = ParseLevelMap(m.dump(), "turned.tmj");
    // The unturned centre is (10, 30) px from the corner. A clockwise quarter turn with y pointing
    // down makes that (-30, 10), and (370, 250) px becomes z = -37 and y = 40 - 25 = 15.
    const LevelObject& cp = *map.Find(3);
    EXPECT_NEAR(cp.position.z, -37.0f, 1e-3);
    EXPECT_NEAR(cp.position.y, 15.0f, 1e-3);
    // Clockwise on screen carries the track's forward (−Z, screen right) to screen down.
    const engine::Vector3 forward = cp.worldRotation() * engine::Vector3(0, 0, -1);
    EXPECT_NEAR(forward.y, -1.0f, 1e-4);
}

struct BrokenCase {
    const char* what;
    std::function<std::string(json&)> spoil;  // returns the text to read (empty: the map's dump)
    // Searched for anywhere in the text, so a row may leave out the file name or other words
    // around it.
    const char* message;                      // expected part of the message
};

TEST_F(LevelFileTest, BrokenFilesAreRefusedWithOneMessage) {
    // Each row breaks one thing in an otherwise valid level, so that the message can only be about
    // that. Where a change would cause a second problem, the row repairs it.
    const BrokenCase cases[] = {
        {"not JSON", [](json&) { return std::string("{\"type\": \"map\", "); },
         "bad.tmj: not JSON"},
        {"not a map", [](json&) { return std::string("[1, 2, 3]"); }, "bad.tmj: not a Tiled map"},
        {"a tileset, not a map",
         [](json& m) {
             m["type"] = "tileset";
             return std::string();
         },
         "not a Tiled map"},
        {"unknown class",
         [](json& m) {
             Object(m, 3)["type"] = "Spinner";
             return std::string();
         },
         "bad.tmj: object 3: unknown class 'Spinner'"},
        {"no start",
         [](json& m) {
             // Layer 1 is "objects", and its entries 0, 1 and 2 are the start, the checkpoint and
             // the finish.
             m["layers"][1]["objects"].erase(0);
             return std::string();
         },
         "bad.tmj: no start point"},
        {"two starts",
         [](json& m) {
             json again = Object(m, 2);
             // A new id keeps the copy from being refused for a repeated id instead. The message
             // names the second start, not the first.
             again["id"] = 9;
             m["layers"][1]["objects"].push_back(again);
             return std::string();
         },
         "object 9: a second start point"},
        {"no finish",
         [](json& m) {
             m["layers"][1]["objects"].erase(2);
             return std::string();
         },
         "bad.tmj: no finish"},
        {"no ground",
         [](json& m) {
             // The layer itself stays and is only emptied, so what is refused is a level without
             // any ground shape.
             m["layers"][0]["objects"] = json::array();
             return std::string();
         },
         "bad.tmj: no ground"},
        {"wrong property type",
         [](json& m) {
             // The declared type and the value agree with each other here. What is wrong is that
             // this class wants a string for the tag.
             Object(m, 4)["properties"][0] = {{"name", "tag"}, {"type", "int"}, {"value", 3}};
             return std::string();
         },
         "object 4: property 'tag' must be a string"},
        {"property out of range",
         [](json& m) {
             // The outer braces make an array and the inner ones its single object, which is the
             // form Tiled uses for a property list.
             Object(m, 1)["properties"] = {
                 {{"name", "cornerRadius"}, {"type", "float"}, {"value", 900}}};
             return std::string();
         },
         "object 1: property 'cornerRadius' is 900, outside 0..200"},
        {"unknown property",
         [](json& m) {
             Object(m, 1)["properties"] = {{{"name", "raduis"}, {"type", "float"}, {"value", 1}}};
             return std::string();
         },
         "object 1: unknown property 'raduis' for class 'Ground'"},
        {"a value not of its declared type",
         [](json& m) {
             // Wrong in two ways: the value is not a bool, and the class wants a string. The
             // expected message shows that the value is checked against its declared type first.
             Object(m, 4)["properties"][0] = {{"name", "tag"}, {"type", "bool"}, {"value", "x"}};
             return std::string();
         },
         "object 4: property 'tag' does not hold a bool"},
        {"a colour property of another type",
         [](json& m) {
             Object(m, 3)["type"] = "Loop";
             Object(m, 3)["point"] = true;
             // The radius is given because a Loop requires it. Without it the missing radius could
             // be reported instead of the colour, as in the next row.
             Object(m, 3)["properties"] = {{{"name", "radius"}, {"type", "float"}, {"value", 5}},
                                           {{"name", "color"}, {"type", "int"}, {"value", 1}}};
             return std::string();
         },
         "object 3: property 'color' must be a color"},
        {"a missing required property",
         [](json& m) {
             Object(m, 3)["type"] = "Loop";
             Object(m, 3)["point"] = true;
             return std::string();
         },
         "object 3: property 'radius' is required"},
        {"non-finite number",
         [](json& m) {
             // The number is patched into the text because 1e999 does not fit a double, and the
             // library would write an infinite value as null. The search relies on dump() putting
             // no spaces after the colon.
             std::string text = m.dump();
             const std::string from = "\"rotation\":0";
             text.replace(text.find(from), from.size(), "\"rotation\":1e999");
             return text;
         },
         "not JSON"},
        {"a size beyond sane limits",
         [](json& m) {
             // Still a finite number after scaling to metres, so it gets past the JSON parser and
             // must be caught by the size limit.
             Object(m, 3)["width"] = 1e300;
             return std::string();
         },
         "object 3: larger than 2000 m"},
        {"a coordinate beyond the limits",
         [](json& m) {
             // 5,000,000 px * 0.1 = 500,000 m, far beyond the 20,000 m allowed.
             Object(m, 2)["x"] = 5e6;
             return std::string();
         },
         "object 2: placed beyond 20000 m"},
        {"polygon with two points",
         [](json& m) {
             Object(m, 1)["polygon"] = {{{"x", 0}, {"y", 0}}, {{"x", 10}, {"y", 0}}};
             return std::string();
         },
         "object 1: a polygon with fewer than 3 points"},
        {"polygon crossing itself",
         [](json& m) {
             // A bow tie: the edge from (0, 0) to (100, 100) meets the edge from (100, 0) to (0,
             // 100) at (50, 50).
             Object(m, 1)["polygon"] = {{{"x", 0}, {"y", 0}},
                                        {{"x", 100}, {"y", 100}},
                                        {{"x", 100}, {"y", 0}},
                                        {{"x", 0}, {"y", 100}}};
             return std::string();
         },
         "object 1: the polygon crosses itself"},
        {"a repeated point",
         [](json& m) {
             // Point 1 becomes a copy of point 0, and the message names the first of the two.
             Object(m, 1)["polygon"][1] = Object(m, 1)["polygon"][0];
             return std::string();
         },
         "object 1: point 0 repeats its neighbour"},
        {"a volume without an area",
         [](json& m) {
             Object(m, 3)["height"] = 0;
             return std::string();
         },
         "object 3: a volume needs a width and a height"},
        {"a shape the class does not take",
         [](json& m) {
             // Without "point" and with a size, the object turns into a rectangle, while a Start
             // has to be a point.
             Object(m, 2).erase("point");
             Object(m, 2)["width"] = 10;
             Object(m, 2)["height"] = 10;
             return std::string();
         },
         "object 2: class 'Start' does not take this shape"},
        {"an id used twice",
         [](json& m) {
             // The checkpoint takes over the start's id, so the message speaks of object 2 and not
             // 3.
             Object(m, 3)["id"] = 2;
             return std::string();
         },
         "object 2: the id is used twice"},
        {"an unknown engine layer",
         [](json& m) {
             Object(m, 3)["properties"] = {{{"name", "layer"}, {"type", "string"}, {"value", "x"}}};
             return std::string();
         },
         "object 3: unknown layer 'x'"},
        {"a map property out of range",
         [](json& m) {
             // The scale belongs to the map and not to an object, so the message says "map" where
             // the others give an object number.
             m["properties"][0]["value"] = 0;
             return std::string();
         },
         "bad.tmj: map: property 'metresPerPixel' is 0, outside 0.001..10"},
        {"an isometric map",
         [](json& m) {
             m["orientation"] = "isometric";
             return std::string();
         },
         "the map is isometric"},
    };
    for (const BrokenCase& c : cases) {
        // A fresh copy for each row, so one row's damage never reaches the next. The row's change
        // runs outside the try block, so a mistake in the table itself is not taken for a refusal.
        json m = SmallLevel();
        std::string text = c.spoil(m);
        if (text.empty()) text = m.dump();
        try {
            ParseLevelMap(text, "bad.tmj");
            // Does not stop the test, so the remaining rows are still tried. An exception of
            // another type is not caught here and fails the test.
            ADD_FAILURE() << c.what << ": was accepted";
        } catch (const LevelFileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << c.what << ": " << e.what();
        }
    }
}

TEST_F(LevelFileTest, MissingAndOversizedFilesAreRefused) {
    EXPECT_THROW(ReadLevelFile("no/such/level.tmj"), LevelFileError);
    const auto path = std::filesystem::temp_directory_path() / "oversized_level.tmj";
    // resize_file needs an existing file, so the left side of the comma creates an empty one first
    // and the right side passes on its path. The file is then one byte over the limit.
    std::filesystem::resize_file((std::ofstream(path), path), kMaxLevelFileBytes + 1);
    try {
        ReadLevelFile(path.string());
        // Records the failure without leaving the function, so the temporary file is still removed
        // below.
        ADD_FAILURE() << "an oversized file was read";
    } catch (const LevelFileError& e) {
        EXPECT_NE(std::string(e.what()).find("larger than"), std::string::npos) << e.what();
    }
    std::filesystem::remove(path);
}

TEST_F(LevelFileTest, BuiltLevelHasItsStartFirstAndTheFinishAsADirectChild) {
    engine::PhysicsWorld physics;
    engine::World world;
    world.AddSubsystem(&physics);
    world.scenes().Register(3, "empty", [] {});
    // An empty scene is loaded before any object is created, so the level's objects have a scene
    // to belong to and nothing else is in it.
    world.scenes().LoadSceneNow(3);
    engine::GameObject* levels = engine::GameObject::Create("_levels");
    LevelMap map = ParseLevelMap(SmallLevel().dump(), "small.tmj");
    engine::GameObject* level = BuildLevel(map, levels->transform());
    // The level comes back switched off, so whoever builds one has to activate it.
    EXPECT_FALSE(level->activeSelf());
    // Four children for the four objects of the file. The start is child 0 although the ground
    // layer comes first in the file.
    ASSERT_EQ(level->transform()->childCount(), 4);
    EXPECT_EQ(level->transform()->GetChild(0)->gameObject()->name(), "start");
    EXPECT_NEAR(level->transform()->GetChild(0)->position().y, 10.2f, 1e-4);
    auto* manager = level->GetComponent<LevelManager>();
    ASSERT_NE(manager, nullptr);
    engine::Transform* finish = manager->_finish_point.get();
    ASSERT_NE(finish, nullptr);
    EXPECT_EQ(finish->parent(), level->transform());
    EXPECT_TRUE(finish->gameObject()->CompareTag("Finish"));
    auto* box = finish->gameObject()->GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger());
    engine::GameObject* cp = level->transform()->GetChild(2)->gameObject();
    EXPECT_TRUE(cp->CompareTag("Checkpoint"));
}

TEST_F(LevelFileTest, ARicherTemplateReplacesTheBasicOneAndCanWrapIt) {
    // Copied by value, because registering under the same name replaces the entry. The lambda
    // below holds its own copy and so calls the basic build, not itself.
    const LevelTemplate basic = *FindLevelTemplate("Checkpoint");
    // Starting from the basic template keeps its other settings, and only the build step is
    // exchanged.
    LevelTemplate richer = basic;
    richer.build = [basic](const LevelObject& o, engine::Transform* parent, LevelBuild& b) {
        engine::GameObject* g = basic.build(o, parent, b);
        g->SetName("wrapped " + o.name);
        return g;
    };
    RegisterLevelTemplate("Checkpoint", richer);
    engine::World world;
    world.scenes().Register(3, "empty", [] {});
    world.scenes().LoadSceneNow(3);
    engine::GameObject* level =
        BuildLevel(ParseLevelMap(SmallLevel().dump(), "small.tmj"), nullptr);
    EXPECT_EQ(level->transform()->GetChild(2)->gameObject()->name(), "wrapped cp");
    RegisterGameLevelTemplates();  // back to the game's own for the other tests
}

}  // namespace
}  // namespace game
