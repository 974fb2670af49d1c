#pragma once
// A level as read from a Tiled map (`.tmj`, Tiled's JSON map format), already in world units:
// Tiled's x runs along the track towards −Z, its y downwards; the bottom edge of the map is world
// height 0; the map property "metresPerPixel" scales both. Reading checks the whole file (the
// JSON, the map, every object's shape, numbers and properties, and each class against the
// template registry) and refuses it with one LevelFileError before anything is built.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace game {

// One message naming the file, the object (when there is one) and the problem.
class LevelFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

enum class LevelShape { Point, Rectangle, Ellipse, Polygon, Polyline };

// One placed object of the map.
struct LevelObject {
    int id = 0;             // Tiled's object id, unique in the map
    std::string className;  // the template it names ("type" in Tiled 1.8, "class" later)
    std::string name;       // the designer's name, or the class when empty
    std::string mapLayer;   // the Tiled layer it sits on ("ground" for the ground)
    LevelShape shape = LevelShape::Point;
    // World position: the point, the centre of a rectangle or ellipse, the origin of a polygon.
    engine::Vector3 position;
    float rotation = 0;                   // Tiled's degrees, clockwise on screen
    engine::Vector2 size;                 // metres: x along the track, y upwards (0 for points)
    float depth = 0;                      // metres across the track (property "depth")
    std::vector<engine::Vector2> points;  // polygon or polyline in world (z, y)
    std::string tag = "Untagged";         // property "tag"
    std::string layer;                    // property "layer": an engine layer name, or empty
    // Custom properties by name: numbers, bools and strings as Tiled writes them, colours as
    // "#AARRGGBB" strings, object references as the referenced object's id (0: none).
    nlohmann::json properties = nlohmann::json::object();

    // The rotation about the track's side axis (X) that Tiled's clockwise angle stands for.
    engine::Quaternion worldRotation() const;
    engine::Vector3 boxSize() const { return {depth, size.y, size.x}; }

    bool Has(const char* property) const { return properties.contains(property); }
    // Typed reads of properties that validation has already checked; the fallback when absent.
    float Float(const char* property, float fallback) const;
    int Int(const char* property, int fallback) const;
    bool Bool(const char* property, bool fallback) const;
    std::string String(const char* property, const std::string& fallback) const;
    engine::Color ColorOf(const char* property, engine::Color fallback) const;
    int ObjectId(const char* property) const { return Int(property, 0); }
};

struct LevelMap {
    std::string file;  // as given to the reader, for messages
    std::string name;  // map property "name", or the file's stem
    float metresPerPixel = 0.1f;
    nlohmann::json properties = nlohmann::json::object();  // map properties, as for objects
    std::vector<LevelObject> objects;  // in file order (layers top to bottom as Tiled lists)

    // Filled while reading.
    int startId = 0;             // the "Start" object
    int finishId = 0;            // the first "Finish" object
    float lowestGround = 0;      // lowest y of any ground point, metres
    float startZ = 0, endZ = 0;  // the ground's extent along the track (startZ > endZ)

    const LevelObject* Find(int id) const;
    const LevelObject& start() const { return *Find(startId); }
    const LevelObject& finish() const { return *Find(finishId); }
    int Count(const char* className) const;
};

// Limits beyond which a file is refused as not a sane level.
inline constexpr std::size_t kMaxLevelFileBytes = 16u << 20;
inline constexpr int kMaxLevelObjects = 20000;
inline constexpr int kMaxShapePoints = 4096;
inline constexpr float kMaxLevelExtentMetres = 20000.0f;  // any coordinate, either sign
inline constexpr float kMaxObjectSizeMetres = 2000.0f;

// Reads and checks a whole map. `file` names it in messages. Throws LevelFileError.
LevelMap ParseLevelMap(const std::string& text, const std::string& file);
// Reads the file at `path` (refusing one that is missing or too large) and parses it.
LevelMap ReadLevelFile(const std::string& path);

// "#RRGGBB" or "#AARRGGBB" (Tiled's colour properties); false when malformed.
bool ParseTiledColor(const std::string& text, engine::Color& out);

}  // namespace game
