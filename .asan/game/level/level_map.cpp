/*
 * Turns a Tiled JSON map into a LevelMap in metres, and refuses a bad one by throwing
 * LevelFileError. ReadLevelFile loads the text and ParseLevelMap runs a MapReader over it. The
 * reader takes the map's own values first, because objects are converted from pixels with them,
 * then walks the layers, and at the end checks what needs every object, such as references and the
 * templates' own rules. Properties are checked twice: against the type Tiled wrote, then against
 * the specs of the map or class. The level templates must be registered beforehand.
 */
#include "game/level/level_map.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/layers.h"
#include "game/level/level_templates.h"

namespace game {

using engine::Vector2;
using nlohmann::json;

namespace {

constexpr const char* kGroundLayer = "ground";

// Everything a map may say about itself.
const std::vector<PropertySpec>& MapProperties() {
    static const std::vector<PropertySpec> specs = {
        {"metresPerPixel", PropertyKind::Float, 0.001, 10},
        {"name", PropertyKind::String},
        {"groundColor", PropertyKind::Color},  // ambient ground colour of the lighting
    };
    return specs;
}

// Properties every placed object accepts.
const std::vector<PropertySpec>& CommonProperties() {
    // Static, so the address CheckWhole passes on stays valid. The 0.05 minimum for 'depth' leaves
    // 0 free to mean that no depth was given.
    static const std::vector<PropertySpec> specs = {
        {"tag", PropertyKind::String},
        {"layer", PropertyKind::String},
        {"depth", PropertyKind::Float, 0.05, 200},  // metres across the track
    };
    return specs;
}

// Throws with the file and, when given, the object.
class Reporter {
  public:
    explicit Reporter(const std::string& file) : file_(file) {}
    [[noreturn]] void Fail(const std::string& problem) const {
        throw LevelFileError(file_ + ": " + problem);
    }
    [[noreturn]] void Fail(int objectId, const std::string& problem) const {
        throw LevelFileError(file_ + ": object " + std::to_string(objectId) + ": " + problem);
    }

  private:
    // A reference, not a copy: the string given to the constructor must outlive the reporter. In
    // ParseLevelMap it is the caller's argument, which lasts until Read is done.
    const std::string& file_;
};

const char* KindName(PropertyKind k) {
    switch (k) {
        case PropertyKind::Bool:
            return "bool";
        case PropertyKind::Int:
            return "int";
        case PropertyKind::Float:
            return "float";
        case PropertyKind::String:
            return "string";
        case PropertyKind::Color:
            return "color";
        case PropertyKind::Object:
            return "object";
    }
    return "?";
}

// A stream prints 0.05 as "0.05", where std::to_string would give "0.050000".
std::string Number(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// A number member that must be finite; `fallback` when absent and not required.
double FiniteMember(const json& o, const char* key, bool required, double fallback,
                    const std::function<void(const std::string&)>& fail) {
    // `fail` has to throw. The code after it carries on as if the test had passed, so a callback
    // that returned would lead to reading through a missing entry or converting the wrong type.
    // The other helpers that take `fail` count on the same.
    auto it = o.find(key);
    if (it == o.end()) {
        if (required) fail(std::string("no '") + key + "'");
        return fallback;
    }
    if (!it->is_number()) fail(std::string("'") + key + "' is not a number");
    const double v = it->get<double>();
    if (!std::isfinite(v)) fail(std::string("'") + key + "' is not a finite number");
    return v;
}

// A string member, `fallback` when absent; anything else is a problem.
std::string StringMember(const json& o, const char* key, const std::string& fallback,
                         const std::function<void(const std::string&)>& fail) {
    auto it = o.find(key);
    if (it == o.end()) return fallback;
    if (!it->is_string()) fail(std::string("'") + key + "' is not a string");
    return it->get<std::string>();
}

bool BoolMember(const json& o, const char* key,
                const std::function<void(const std::string&)>& fail) {
    auto it = o.find(key);
    if (it == o.end()) return false;
    if (!it->is_boolean()) fail(std::string("'") + key + "' is not true or false");
    return it->get<bool>();
}

// Reads Tiled's property list into name → value, checking each entry's own shape (the types
// expected by the class are checked later).
json ReadProperties(const json& owner, const std::function<void(const std::string&)>& fail) {
    // The list [{"name": "radius", "type": "float", "value": 5}] becomes {"radius": 5}. The
    // declared type is dropped here; CheckProperties later judges the bare value against the spec.
    // An entry without a type counts as a string.
    json out = json::object();
    auto it = owner.find("properties");
    if (it == owner.end()) return out;
    if (!it->is_array()) fail("'properties' is not a list");
    for (const json& p : *it) {
        if (!p.is_object() || !p.contains("name") || !p["name"].is_string() || p["name"] == "")
            fail("a property without a name");
        const std::string name = p["name"];
        const std::string type = StringMember(p, "type", "string", fail);
        if (!p.contains("value")) fail("property '" + name + "' has no value");
        const json& v = p["value"];
        bool ok = false;
        if (type == "bool") {
            ok = v.is_boolean();
        } else if (type == "int" || type == "object") {
            // An object property holds the id of another map object, so it is a whole number like
            // an int.
            ok = v.is_number_integer();
        } else if (type == "float") {
            ok = v.is_number();
            if (ok && !std::isfinite(v.get<double>()))
                fail("property '" + name + "' is not a finite number");
        } else if (type == "string" || type == "file") {
            ok = v.is_string();
        } else if (type == "color") {
            // Just a target for the trial parse; the text itself is stored, and ColorOf parses it
            // again when a template asks.
            engine::Color c;
            ok = v.is_string() && (v == "" || ParseTiledColor(v.get<std::string>(), c));
        } else {
            fail("property '" + name + "' has the unsupported type '" + type + "'");
        }
        if (!ok) fail("property '" + name + "' does not hold a " + type);
        if (out.contains(name)) fail("property '" + name + "' appears twice");
        // Tiled writes an unset colour as ""; it means the property is not set.
        if (type == "color" && v == "") continue;
        out[name] = v;
    }
    return out;
}

// Checks `props` against the specs: no unknown names, the right kinds, within range.
void CheckProperties(const json& props, const std::vector<const std::vector<PropertySpec>*>& specs,
                     const std::string& owner, const LevelMap* map, int selfId,
                     const std::function<void(const std::string&)>& fail) {
    // A required colour left unset in Tiled counts as missing, because ReadProperties has dropped
    // it.
    for (const auto& list : specs)
        for (const PropertySpec& s : *list)
            if (s.required && !props.contains(s.name))
                fail("property '" + s.name + "' is required");
    for (auto it = props.begin(); it != props.end(); ++it) {
        const PropertySpec* spec = nullptr;
        // The search does not stop at the first match, so a later list wins when two name the same
        // property. CheckWhole passes the class's list after the common one, which lets a class
        // set its own range for, say, 'depth'.
        for (const auto& list : specs)
            for (const PropertySpec& s : *list)
                if (s.name == it.key()) spec = &s;
        if (!spec) fail("unknown property '" + it.key() + "' for " + owner);
        const json& v = it.value();
        const std::string what = "property '" + spec->name + "'";
        bool kindOk = false;
        switch (spec->kind) {
            case PropertyKind::Bool:
                kindOk = v.is_boolean();
                break;
            case PropertyKind::Int:
            case PropertyKind::Object:
                kindOk = v.is_number_integer();
                break;
            case PropertyKind::Float:
                kindOk = v.is_number();
                break;
            case PropertyKind::String:
                kindOk = v.is_string();
                break;
            case PropertyKind::Color: {
                engine::Color c;
                kindOk = v.is_string() && ParseTiledColor(v.get<std::string>(), c);
                break;
            }
        }
        if (!kindOk) fail(what + " must be a " + KindName(spec->kind));
        if (spec->kind == PropertyKind::Int || spec->kind == PropertyKind::Float) {
            const double d = v.get<double>();
            // Both limits are allowed: a 'cornerRadius' of 200 passes, 200.5 does not.
            if (d < spec->min || d > spec->max)
                fail(what + " is " + Number(d) + ", outside " + Number(spec->min) + ".." +
                     Number(spec->max));
        }
        // The map's own properties are checked with a null map, before any object has been read,
        // so no reference can be looked up then.
        if (spec->kind == PropertyKind::Object && map) {
            // Read as 64 bits and tested before narrowing; cut straight to 32 bits, 4294967297
            // would turn into id 1 and point at the wrong object.
            const long long ref = v.get<long long>();
            if (ref < 0 || ref > INT32_MAX) fail(what + " is not an object id");
            const int id = static_cast<int>(ref);
            // Id 0 passes without a lookup as a reference to nothing, since real ids start at 1.
            if (id != 0 && !map->Find(id))
                fail(what + " refers to object " + std::to_string(id) +
                     ", which is not in the map");
            if (id != 0 && id == selfId) fail(what + " refers to the object itself");
        }
    }
}

// Proper crossing of segments ab and cd (touching ends do not count).
bool SegmentsCross(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
    // Tells on which side of the line p–q the point r lies: 1 or −1 for the two sides, 0 when the
    // three are in line within 1e-9.
    auto orient = [](Vector2 p, Vector2 q, Vector2 r) {
        const float v = (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
        return (v > 1e-9f) - (v < -1e-9f);
    };
    const int o1 = orient(a, b, c), o2 = orient(a, b, d), o3 = orient(c, d, a),
              o4 = orient(c, d, b);
    // The segments cross when each has the other's ends on opposite sides. For (0,0)–(2,2) and
    // (0,2)–(2,0) the signs are 1, −1, −1, 1, which is a crossing. A zero means an end lies on the
    // other line, which is a touch and is let through.
    if (o1 != o2 && o3 != o4 && o1 != 0 && o2 != 0 && o3 != 0 && o4 != 0) return true;
    // Collinear overlaps also make a shape fold on itself.
    auto onSegment = [](Vector2 p, Vector2 q, Vector2 r) {
        // A box test is enough, because it runs just when all four points are on one line.
        // (0,0)–(2,0) and (1,0)–(3,0) overlap, since (2,0) falls within the second; with
        // (3,0)–(4,0) as the second there is no hit.
        return std::min(p.x, q.x) - 1e-6f <= r.x && r.x <= std::max(p.x, q.x) + 1e-6f &&
               std::min(p.y, q.y) - 1e-6f <= r.y && r.y <= std::max(p.y, q.y) + 1e-6f;
    };
    if (o1 == 0 && o2 == 0 && o3 == 0 && o4 == 0)
        return onSegment(a, b, c) || onSegment(a, b, d) || onSegment(c, d, a) || onSegment(c, d, b);
    return false;
}

// Index of a segment that crosses another one, or -1.
int FindSelfCrossing(const std::vector<Vector2>& p, bool closed) {
    // Compares each pair of segments once, so the cost grows with the square of the point count,
    // which ReadObject has limited by then. A closed shape has one segment more, from the last
    // point back to the first.
    const int n = static_cast<int>(p.size());
    const int segments = closed ? n : n - 1;
    for (int i = 0; i < segments; ++i)
        for (int j = i + 1; j < segments; ++j) {
            // Neighbours share a point and must be skipped: on a straight run such as (0,0),
            // (1,0), (2,0) the in-line test would take the shared point for an overlap. In a
            // closed shape the first and last segments are neighbours too.
            const bool adjacent = j == i + 1 || (closed && i == 0 && j == n - 1);
            if (adjacent) continue;
            if (SegmentsCross(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return i;
        }
    return -1;
}

// Good for one Read: objects and ids pile up in the members, and the finished map is moved out at
// the end. metresPerPixel and bottomPx_ must be set before ReadLayers, since World depends on
// both.
class MapReader {
  public:
    MapReader(const std::string& file) : report_(file) { map_.file = file; }

    LevelMap Read(const std::string& text) {
        // Tested here as well as in ReadLevelFile, because ParseLevelMap can be given text that
        // did not come from a file. The shift by 20 turns bytes into megabytes.
        if (text.size() > kMaxLevelFileBytes)
            report_.Fail("the file is larger than " + std::to_string(kMaxLevelFileBytes >> 20) +
                         " MB");
        json root;
        try {
            root = json::parse(text);
        } catch (const json::exception& e) {
            report_.Fail(std::string("not JSON (") + e.what() + ")");
        }
        auto mapFail = [this](const std::string& p) { report_.Fail("map: " + p); };
        if (!root.is_object() || !root.contains("type") || root["type"] != "map" ||
            !root.contains("layers"))
            report_.Fail("not a Tiled map (no \"type\": \"map\" with layers)");
        const std::string orientation = StringMember(root, "orientation", "orthogonal", mapFail);
        if (orientation != "orthogonal")
            report_.Fail("the map is " + orientation + "; levels are orthogonal maps");
        const double height = FiniteMember(root, "height", true, 0, mapFail);
        const double tileHeight = FiniteMember(root, "tileheight", true, 0, mapFail);
        // Height counts tiles and tile height counts pixels; their product is the map's height in
        // pixels, so 40 rows of 32 give 1280.
        if (height < 0 || tileHeight <= 0 || height * tileHeight > 1e7)
            mapFail("height and tile height out of range");
        map_.properties = ReadProperties(root, mapFail);
        CheckProperties(map_.properties, {&MapProperties()}, "the map", nullptr, 0, mapFail);
        // CheckProperties has already held the value to 0.001..10, so the scale cannot be zero or
        // negative.
        if (map_.properties.contains("metresPerPixel"))
            map_.metresPerPixel = map_.properties["metresPerPixel"].get<float>();
        bottomPx_ = height * tileHeight;
        map_.name = StringMember(map_.properties, "name", StemOf(map_.file), mapFail);

        ReadLayers(root["layers"]);
        CheckWhole();
        return std::move(map_);
    }

  private:
    static std::string StemOf(const std::string& path) {
        // "levels/dune.v2.json" gives "dune.v2". Without a slash the search returns npos, and
        // adding 1 wraps to 0, so the whole name is taken.
        std::string s = path.substr(path.find_last_of('/') + 1);
        return s.substr(0, s.find_last_of('.'));
    }

    // Tiled's x grows to the right and its y downwards, while the track runs towards −Z with y up.
    // The result's x is world z and its y is height. With 0.01 m per pixel and a map 1280 pixels
    // high, pixel (500, 1080) becomes (−5, 2).
    Vector2 World(double xPx, double yPx) const {
        return {static_cast<float>(-xPx * map_.metresPerPixel),
                static_cast<float>((bottomPx_ - yPx) * map_.metresPerPixel)};
    }

    void ReadLayers(const json& layers) {
        if (!layers.is_array()) report_.Fail("map: 'layers' is not a list");
        auto fail = [this](const std::string& p) { report_.Fail("map: " + p); };
        for (const json& layer : layers) {
            if (!layer.is_object()) report_.Fail("map: a layer is not an object");
            const std::string type = StringMember(layer, "type", "", fail);
            if (type == "group") {
                if (!layer.contains("layers")) report_.Fail("map: a group layer without layers");
                // Groups may nest. An object gets the name of its own object layer, not of the
                // groups around it, so a "ground" layer works at any level.
                ReadLayers(layer["layers"]);
            } else if (type == "objectgroup") {
                const std::string name = StringMember(layer, "name", "", fail);
                if (!layer.contains("objects")) continue;
                const json& objects = layer["objects"];
                if (!objects.is_array()) fail("the objects of layer '" + name + "' are not a list");
                for (const json& o : objects)
                    ReadObject(o, name);
            }
            // Tile and image layers are the designer's backdrop; the game ignores them.
        }
    }

    void ReadObject(const json& o, const std::string& layerName) {
        if (!o.is_object()) report_.Fail("map: an object is not an object");
        // The id is tested as 64 bits before it becomes an int, so a huge one is refused, not
        // wrapped. Ids start at 1, which lets startId and finishId use 0 for "not found".
        if (!o.contains("id") || !o["id"].is_number_integer() || o["id"].get<long long>() <= 0 ||
            o["id"].get<long long>() > INT32_MAX)
            report_.Fail("map: an object without a positive id");
        const int id = o["id"].get<int>();
        auto fail = [this, id](const std::string& p) { report_.Fail(id, p); };
        // This runs before notes are skipped, so a text note uses up its id as well. A note does
        // not enter the object list, though, and a property that refers to one is refused.
        if (!ids_.insert(id).second) fail("the id is used twice");
        if (o.contains("text")) return;  // a designer's note
        if (o.contains("gid")) fail("tile objects are not level objects");
        // Tested before the object is added, so exactly kMaxLevelObjects objects still pass.
        if (static_cast<int>(map_.objects.size()) >= kMaxLevelObjects)
            fail("more than " + std::to_string(kMaxLevelObjects) + " objects");

        LevelObject lo;
        lo.id = id;
        lo.mapLayer = layerName;
        // Tiled 1.8 writes the class as "type"; 1.9 wrote "class".
        std::string cls;
        // "class" is looked at first and wins when both keys hold text; an empty one gives way to
        // the other.
        for (const char* key : {"class", "type"})
            if (o.contains(key)) {
                if (!o[key].is_string()) fail(std::string("'") + key + "' is not a string");
                if (cls.empty()) cls = o[key].get<std::string>();
            }
        // Ground can be drawn without naming a class; on any other layer an empty class is an
        // error.
        if (cls.empty() && layerName == kGroundLayer) cls = "Ground";
        if (cls.empty()) fail("no class (every object outside the ground layer names a template)");
        lo.className = cls;
        lo.name = StringMember(o, "name", "", fail);
        if (lo.name.empty()) lo.name = cls;

        const double x = FiniteMember(o, "x", true, 0, fail);
        const double y = FiniteMember(o, "y", true, 0, fail);
        const double w = FiniteMember(o, "width", false, 0, fail);
        const double h = FiniteMember(o, "height", false, 0, fail);
        const double rot = FiniteMember(o, "rotation", false, 0, fail);
        // Sizes are checked in double precision, before the narrowing to float below.
        if (w < 0 || h < 0) fail("a negative size");
        lo.rotation = static_cast<float>(rot);
        const double mpp = map_.metresPerPixel;
        if (w * mpp > kMaxObjectSizeMetres || h * mpp > kMaxObjectSizeMetres)
            fail("larger than " + Number(kMaxObjectSizeMetres) + " m");
        lo.size = {static_cast<float>(w * mpp), static_cast<float>(h * mpp)};
        // Tiled turns an object about its own x and y, not its centre, so offsets are rotated in
        // pixels first and converted afterwards. For a 100 × 40 rectangle turned by 90 degrees the
        // centre's offset (50, 20) becomes (−20, 50).
        const double c = std::cos(rot * M_PI / 180), s = std::sin(rot * M_PI / 180);
        auto rotated = [&](double px, double py) {
            return World(x + c * px - s * py, y + s * px + c * py);
        };

        Vector2 at = World(x, y);
        if (BoolMember(o, "point", fail)) {
            lo.shape = LevelShape::Point;
        } else if (o.contains("polygon") || o.contains("polyline")) {
            const bool closed = o.contains("polygon");
            lo.shape = closed ? LevelShape::Polygon : LevelShape::Polyline;
            const json& pts = o[closed ? "polygon" : "polyline"];
            if (!pts.is_array()) fail("the points are not a list");
            // A polygon needs three points to enclose an area, a polyline two to have a segment.
            const std::size_t least = closed ? 3 : 2;
            if (pts.size() < least)
                fail(std::string(closed ? "a polygon" : "a polyline") + " with fewer than " +
                     std::to_string(least) + " points");
            if (pts.size() > static_cast<std::size_t>(kMaxShapePoints))
                fail("more than " + std::to_string(kMaxShapePoints) + " points");
            for (const json& p : pts) {
                if (!p.is_object()) fail("a point is not an object");
                const double px = FiniteMember(p, "x", true, 0, fail);
                const double py = FiniteMember(p, "y", true, 0, fail);
                // The stored points are in level metres with the rotation already applied; the
                // object's rotation field must not be applied to them again.
                lo.points.push_back(rotated(px, py));
            }
            // The last point is compared with the first just for polygons. The limit is a squared
            // distance, so points closer than 0.1 mm count as repeated. A segment that short has
            // no usable direction, which is why this comes before the crossing test.
            for (std::size_t i = 0; i < lo.points.size(); ++i) {
                const std::size_t next = (i + 1) % lo.points.size();
                if ((next != 0 || closed) &&
                    (lo.points[i] - lo.points[next]).sqrMagnitude() < 1e-8f)
                    fail("point " + std::to_string(i) + " repeats its neighbour");
            }
            if (int seg = FindSelfCrossing(lo.points, closed); seg >= 0)
                fail(std::string(closed ? "the polygon" : "the polyline") +
                     " crosses itself (segment " + std::to_string(seg) + ")");
        } else {
            lo.shape = BoolMember(o, "ellipse", fail) ? LevelShape::Ellipse : LevelShape::Rectangle;
            // Rectangles and ellipses are placed by their centre, while points, polygons and
            // polylines keep the object's own x and y.
            at = rotated(w / 2, h / 2);
        }
        // World's result is (z, height), hence the swapped order. x is 0, the middle of the track,
        // as the map has no axis across it.
        lo.position = {0, at.y, at.x};
        auto tooFar = [](Vector2 p) {
            return std::fabs(p.x) > kMaxLevelExtentMetres || std::fabs(p.y) > kMaxLevelExtentMetres;
        };
        if (tooFar(at)) fail("placed beyond " + Number(kMaxLevelExtentMetres) + " m");
        for (Vector2 p : lo.points)
            if (tooFar(p)) fail("a point beyond " + Number(kMaxLevelExtentMetres) + " m");

        lo.properties = ReadProperties(o, fail);
        // Their types are checked with the class's properties.
        lo.tag = lo.String("tag", "Untagged");
        lo.layer = lo.String("layer", "");
        map_.objects.push_back(std::move(lo));
    }

    // Checks that need every object: classes, properties per class, references, start and
    // finish, and the templates' own checks.
    void CheckWhole() {
        // The first loop finishes the class, shape and property checks of all objects before the
        // second runs a template's own check, so such a check may follow a reference to another
        // object and find its properties already validated. The depth field is filled in during
        // the second loop, so a check cannot rely on it for objects later in the list.
        bool haveGround = false;
        for (const LevelObject& o : map_.objects) {
            auto fail = [this, &o](const std::string& p) { report_.Fail(o.id, p); };
            // Null for a class that was not registered; the use of t below depends on `fail`
            // throwing.
            const LevelTemplate* t = FindLevelTemplate(o.className);
            if (!t) fail("unknown class '" + o.className + "'");
            if (!t->shapes.empty() &&
                std::find(t->shapes.begin(), t->shapes.end(), o.shape) == t->shapes.end())
                fail("class '" + o.className + "' does not take this shape");
            CheckProperties(o.properties, {&CommonProperties(), &t->properties},
                            "class '" + o.className + "'", &map_, o.id, fail);
            // This is the physics layer from the object's 'layer' property, which has to exist in
            // the engine; mapLayer is the Tiled layer it was drawn on.
            if (!o.layer.empty() && engine::LayerMask::NameToLayer(o.layer) < 0)
                fail("unknown layer '" + o.layer + "'");
            if (o.mapLayer == kGroundLayer) haveGround = true;
        }
        for (LevelObject& o : map_.objects) {
            const LevelTemplate* t = FindLevelTemplate(o.className);
            o.depth = o.Float("depth", 0);
            if (t->check)
                if (std::string problem = t->check(o, map_); !problem.empty())
                    report_.Fail(o.id, problem);
        }
        if (!haveGround) report_.Fail("no ground (polygons or polylines on the layer \"ground\")");
        for (const LevelObject& o : map_.objects) {
            // A second start is an error, while further finishes are allowed and the first in map
            // order is kept.
            if (o.className == "Start") {
                if (map_.startId) report_.Fail(o.id, "a second start point");
                map_.startId = o.id;
            }
            if (o.className == "Finish" && !map_.finishId) map_.finishId = o.id;
        }
        if (!map_.startId) report_.Fail("no start point (an object of class \"Start\")");
        if (!map_.finishId) report_.Fail("no finish (an object of class \"Finish\")");

        bool first = true;
        for (const LevelObject& o : map_.objects) {
            if (o.mapLayer != kGroundLayer) continue;
            std::vector<Vector2> pts = o.points;
            if (pts.empty()) {
                // An object on the ground layer without an outline is measured by two opposite
                // corners, leaving its rotation out. A centre at z −10, y 2 with size 4 × 2 gives
                // (−8, 1) and (−12, 3).
                pts.push_back({o.position.z + o.size.x / 2, o.position.y - o.size.y / 2});
                pts.push_back({o.position.z - o.size.x / 2, o.position.y + o.size.y / 2});
            }
            for (Vector2 p : pts) {
                // The limits begin at a real point, because starting from 0 would give a wrong
                // lowest ground for a level that lies wholly above 0. The haveGround test makes
                // sure there is at least one.
                if (first) {
                    map_.lowestGround = p.y;
                    map_.startZ = map_.endZ = p.x;
                    first = false;
                }
                map_.lowestGround = std::min(map_.lowestGround, p.y);
                // Levels run towards −Z, so the start is the largest z and the end the smallest.
                map_.startZ = std::max(map_.startZ, p.x);
                map_.endZ = std::min(map_.endZ, p.x);
            }
        }
    }

    Reporter report_;
    LevelMap map_;
    double bottomPx_ = 0;
    std::set<int> ids_;
};

}  // namespace

engine::Quaternion LevelObject::worldRotation() const {
    // A turn within the map's plane is a turn about X, the axis across the track, with the sign
    // flipped.
    return engine::Quaternion::Euler(-rotation, 0, 0);
}

// These getters do not fail: a missing property or one of the wrong kind gives the fallback.
// ReadObject uses that for 'tag' and 'layer' before their kinds have been checked. Float takes
// whole numbers too, while Int turns down 5.0.
float LevelObject::Float(const char* p, float fallback) const {
    auto it = properties.find(p);
    return it != properties.end() && it->is_number() ? it->get<float>() : fallback;
}
int LevelObject::Int(const char* p, int fallback) const {
    auto it = properties.find(p);
    return it != properties.end() && it->is_number_integer() ? it->get<int>() : fallback;
}
bool LevelObject::Bool(const char* p, bool fallback) const {
    auto it = properties.find(p);
    return it != properties.end() && it->is_boolean() ? it->get<bool>() : fallback;
}
std::string LevelObject::String(const char* p, const std::string& fallback) const {
    auto it = properties.find(p);
    return it != properties.end() && it->is_string() ? it->get<std::string>() : fallback;
}
engine::Color LevelObject::ColorOf(const char* p, engine::Color fallback) const {
    engine::Color c;
    // A missing colour reads as "", which does not parse, so the fallback is returned.
    return ParseTiledColor(String(p, ""), c) ? c : fallback;
}

// The pointer leads into the objects vector and goes stale when that grows or the map is
// destroyed. Null when no object has the id.
const LevelObject* LevelMap::Find(int id) const {
    for (const LevelObject& o : objects)
        if (o.id == id) return &o;
    return nullptr;
}

int LevelMap::Count(const char* className) const {
    return static_cast<int>(
        std::count_if(objects.begin(), objects.end(),
                      [&](const LevelObject& o) { return o.className == className; }));
}

bool ParseTiledColor(const std::string& text, engine::Color& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    // Slots are alpha, red, green, blue, as Tiled writes alpha first. "#FF0000" has three bytes,
    // which start at slot 1 and leave alpha at 255; "#80FF0000" fills all four with 128, 255, 0, 0
    // and is passed on as red 255 with alpha 128.
    unsigned v[4] = {255, 0, 0, 0};
    const std::size_t count = (text.size() - 1) / 2;
    const std::size_t first = count == 3 ? 1 : 0;
    for (std::size_t i = 0; i < count; ++i) {
        unsigned byte = 0;
        for (std::size_t k = 0; k < 2; ++k) {
            const char ch = text[1 + 2 * i + k];
            int d = ch >= '0' && ch <= '9'   ? ch - '0'
                    : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                    : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                             : -1;
            // Returning here leaves `out` untouched, so a caller's colour survives bad text.
            if (d < 0) return false;
            byte = byte * 16 + static_cast<unsigned>(d);
        }
        v[first + i] = byte;
    }
    out = engine::Color::FromBytes(static_cast<int>(v[1]), static_cast<int>(v[2]),
                                   static_cast<int>(v[3]), static_cast<int>(v[0]));
    return true;
}

LevelMap ParseLevelMap(const std::string& text, const std::string& file) {
    try {
        return MapReader(file).Read(text);
    } catch (const json::exception& e) {
        // Every member is checked before it is read; this is the last guard, not the rule.
        throw LevelFileError(file + ": malformed map (" + e.what() + ")");
    }
}

LevelMap ReadLevelFile(const std::string& path) {
    // Binary mode keeps the length found by seeking equal to the bytes read. The length is tested
    // before the buffer is made, so an oversized file is refused without being loaded.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw LevelFileError(path + ": cannot be read");
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // tellg gives −1 on failure, which would turn into an enormous size in the cast below.
    if (size < 0) throw LevelFileError(path + ": cannot be read");
    if (static_cast<std::size_t>(size) > kMaxLevelFileBytes)
        throw LevelFileError(path + ": the file is larger than " +
                             std::to_string(kMaxLevelFileBytes >> 20) + " MB");
    in.seekg(0);
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), size);
    return ParseLevelMap(text, path);
}

}  // namespace game
