#pragma once
// The level object templates: a table from a Tiled class name to what the class accepts (its
// custom properties with their types and ranges, its shapes, an optional check of its own) and a
// factory that builds the object's tree under the level object. Subsystems register their
// classes once at start-up (RegisterGameLevelTemplates in the scenes calls them in order);
// registering a class again replaces it, so a richer template can take over a simple one and
// still call it (FindLevelTemplate returns a copy to wrap).
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/level/level_map.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

enum class PropertyKind { Bool, Int, Float, String, Color, Object };

// A custom property a class accepts. Numbers must lie within [min, max]; an Object property
// holds the id of another object of the same map (0: none).
struct PropertySpec {
    std::string name;
    PropertyKind kind = PropertyKind::Float;
    double min = -1e9;
    double max = 1e9;
    bool required = false;
};

class LevelBuild;

struct LevelTemplate {
    std::vector<PropertySpec> properties;  // besides "tag", "layer" and "depth", which all take
    std::vector<LevelShape> shapes;        // the shapes it accepts; empty: any
    // A problem with the object beyond its properties' types and ranges, or empty. Runs for
    // every object of the class before anything of the level is built.
    std::function<std::string(const LevelObject&, const LevelMap&)> check;
    // Builds the object under `parent` (usually through CreateLevelObject) and returns its root.
    std::function<engine::GameObject*(const LevelObject&, engine::Transform* parent, LevelBuild&)>
        build;
};

// What a factory may ask of the level being built.
class LevelBuild {
  public:
    LevelBuild(const LevelMap& map, engine::GameObject* level) : map_(map), level_(level) {}
    const LevelMap& map() const { return map_; }
    engine::GameObject* level() const { return level_; }
    // The root built for the object with Tiled id `id`; null before it is built. Factories that
    // point at other objects resolve them in AfterBuild, when all exist.
    engine::GameObject* Object(int id) const;
    // Runs once every object of the level is built, in the order added.
    void AfterBuild(std::function<void()> link) { links_.push_back(std::move(link)); }

  private:
    friend engine::GameObject* BuildLevel(const LevelMap&, engine::Transform*);
    const LevelMap& map_;
    engine::GameObject* level_;
    std::unordered_map<int, engine::GameObject*> built_;
    std::vector<std::function<void()>> links_;
};

void RegisterLevelTemplate(std::string className, LevelTemplate levelTemplate);
// Null when no template has that class name.
const LevelTemplate* FindLevelTemplate(std::string_view className);
std::vector<std::string> LevelTemplateNames();

// An object named, tagged, layered and placed as the level object describes, under `parent`.
engine::GameObject* CreateLevelObject(const LevelObject& o, engine::Transform* parent);

// Builds a level object (with its LevelManager) under `parent`, inactive: child 0 is the start
// point, then every other object in file order as a direct child. The map must have been read by
// ParseLevelMap with the same templates registered.
engine::GameObject* BuildLevel(const LevelMap& map, engine::Transform* parent);

}  // namespace game
