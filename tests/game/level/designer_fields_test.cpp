// A behaviour's designer-set fields come from the level file's custom properties, checked
// against the fields' types and ranges before the level is built.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/level/designer_fields.h"
#include "game/level/level_map.h"
#include "game/scenes/game_level_templates.h"

namespace game {
namespace {

using nlohmann::json;

// An enum field travels in the level file as an int property, so 1 there means Anticlockwise.
enum class SpinWay : int { Clockwise = 0, Anticlockwise = 1 };

// Has one field for each type the tests set, plus a vector, which cannot be a property. The single
// list in `fields` serves both uses: PropertiesOf derives the accepted names and types from it,
// and SetDesignerFields writes the values through it. The names given there are the ones the level
// file must use.
class Spinner : public engine::Behaviour {
  public:
    float speed = 90;
    int turns = 1;
    bool startsOn = true;
    std::string sound = "whirr";
    SpinWay way = SpinWay::Clockwise;
    std::vector<int> notAProperty;
    template <class V>
    void fields(V& v) {
        v("speed", speed);
        v("turns", turns);
        v("startsOn", startsOn);
        v("sound", sound);
        v("way", way);
        v("notAProperty", notAProperty);
    }
};

// Builds the smallest level these tests need: a ground line, a start, a finish and one TestFan
// that carries the given properties.
json Level(json spinnerProperties) {
    json m = json::parse(R"({
      "type": "map", "width": 100, "height": 40, "tilewidth": 10, "tileheight": 10,
      "layers": [
        {"type": "objectgroup", "name": "ground", "objects": [
          {"id": 1, "x": 0, "y": 300, "polyline": [{"x": 0, "y": 0}, {"x": 1000, "y": 0}]}]},
        {"type": "objectgroup", "name": "objects", "objects": [
          {"id": 2, "type": "Start", "x": 20, "y": 298, "point": true},
          {"id": 3, "type": "Finish", "x": 900, "y": 220, "width": 20, "height": 80},
          {"id": 4, "name": "fan", "type": "TestFan", "x": 500, "y": 280, "point": true}]}]})");
    // Reached by position: the second layer's third object is the fan with id 4. Reordering the
    // text above would put the properties on another object and change the "object 4" that the
    // error messages are checked for.
    m["layers"][1]["objects"][2]["properties"] = std::move(spinnerProperties);
    return m;
}

json Property(const char* name, const char* type, json value) {
    return {{"name", name}, {"type", type}, {"value", std::move(value)}};
}

class DesignerFields : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterGameLevelTemplates();
        LevelTemplate t;
        t.shapes = {LevelShape::Point};
        // Parsing checks the file against this list, while `build` runs only later, in BuildLevel.
        // A wrong property is therefore refused before any object exists.
        t.properties = PropertiesOf<Spinner>();
        t.build = [](const LevelObject& o, engine::Transform* parent, LevelBuild&) {
            engine::GameObject* g = CreateLevelObject(o, parent);
            // The component is created first with its own defaults, and only the properties
            // present in the file then overwrite them.
            SetDesignerFields(*g->AddComponent<Spinner>(), o);
            return g;
        };
        RegisterLevelTemplate("TestFan", std::move(t));
    }
    // The registration of TestFan is not tied to the fixture's lifetime, so the game's own
    // templates are registered again after each test.
    void TearDown() override { RegisterGameLevelTemplates(); }
};

TEST_F(DesignerFields, PropertiesSetTheFieldsOfTheirNamesAndTheRestKeepTheirDefaults) {
    const json props = {Property("speed", "float", 45.5), Property("turns", "int", 3),
                        Property("startsOn", "bool", false), Property("way", "int", 1)};
    engine::World world;
    world.scenes().Register(3, "empty", [] {});
    // BuildLevel creates game objects, so a world with a loaded scene has to be there first.
    world.scenes().LoadSceneNow(3);
    engine::GameObject* level = BuildLevel(ParseLevelMap(Level(props).dump(), "f.tmj"), nullptr);
    auto* spinner = level->transform()->Find("fan")->gameObject()->GetComponent<Spinner>();
    ASSERT_NE(spinner, nullptr);
    EXPECT_FLOAT_EQ(spinner->speed, 45.5f);
    EXPECT_EQ(spinner->turns, 3);
    EXPECT_FALSE(spinner->startsOn);
    EXPECT_EQ(spinner->way, SpinWay::Anticlockwise);
    // No `sound` property was given, so the default remains.
    EXPECT_EQ(spinner->sound, "whirr");
}

TEST_F(DesignerFields, APropertyThatDoesNotFitItsFieldRefusesTheFile) {
    // A fraction does not fit an int, and 1000000000000 has the right type but lies beyond 32
    // bits. `notAProperty` is a listed field, yet its vector type gives it no property, so its
    // name is unknown to the file.
    const struct {
        json property;
        const char* message;
    } cases[] = {
        {Property("turns", "float", 2.5), "property 'turns' must be a int"},
        {Property("turns", "int", json(1000000000000LL)), "property 'turns' is 1e+12, outside"},
        {Property("speed", "string", "fast"), "property 'speed' must be a float"},
        {Property("notAProperty", "int", 1), "unknown property 'notAProperty'"},
        {Property("sound", "bool", true), "property 'sound' must be a string"},
    };
    for (const auto& c : cases) {
        try {
            ParseLevelMap(Level(json::array({c.property})).dump(), "f.tmj");
            ADD_FAILURE() << c.message << ": accepted";
        } catch (const LevelFileError& e) {
            // Only a part of the message is matched, so the wording after it, such as the
            // permitted range, may change freely.
            EXPECT_NE(std::string(e.what()).find(std::string("object 4: ") + c.message),
                      std::string::npos)
                << e.what();
        }
    }
}

}  // namespace
}  // namespace game
