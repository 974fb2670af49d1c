/*
 * Makes a level class available that puts a ColliderAdjustmentForMultiplayer on another object.
 * The template's check rejects a marker whose target id the map cannot find. Its build creates the
 * marker at once but adds the component in a later step, so the target may stand anywhere in the
 * level file.
 */
#include "game/multiplayer/multiplayer_level_templates.h"

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/level/level_map.h"
#include "game/level/level_templates.h"
#include "game/multiplayer/collider_adjustment_for_multiplayer.h"

namespace game {

namespace {

using engine::Vector3;

// Three properties of one vector ("<name>X", "<name>Y", "<name>Z"), each the fallback's part
// when absent.
Vector3 VectorOf(const LevelObject& o, const std::string& name, Vector3 fallback) {
    return {o.Float((name + "X").c_str(), fallback.x), o.Float((name + "Y").c_str(), fallback.y),
            o.Float((name + "Z").c_str(), fallback.z)};
}

}  // namespace

void RegisterMultiplayerLevelTemplates() {
    LevelTemplate t;
    t.shapes = {LevelShape::Point};
    t.properties.push_back({"target", PropertyKind::Object, 0, 1e9, true});
    // Adds nine float properties, positionX to scaleZ, whose names must match those VectorOf puts
    // together.
    for (const char* v : {"position", "rotation", "scale"})
        for (const char* axis : {"X", "Y", "Z"})
            t.properties.push_back({std::string(v) + axis, PropertyKind::Float, -1e6, 1e6});
    t.check = [](const LevelObject& o, const LevelMap& map) -> std::string {
        return map.Find(o.ObjectId("target")) ? "" : "its target is not an object of the level";
    };
    t.build = [](const LevelObject& o, engine::Transform* parent, LevelBuild& build) {
        engine::GameObject* marker = CreateLevelObject(o, parent);
        // The later step outlives this call, so it takes its own copy of the description; the
        // build is held by reference and must still exist then.
        const LevelObject spec = o;
        build.AfterBuild([&build, spec] {
            engine::GameObject* target = build.Object(spec.ObjectId("target"));
            if (!target) return;
            engine::Transform* t = target->transform();
            auto* a = target->AddComponent<ColliderAdjustmentForMultiplayer>();
            // With only positionY set to 3 and a target at (1, 2, 5), the result is (1, 3, 5).
            a->objectPositions = VectorOf(spec, "position", t->localPosition());
            a->objectRotation = VectorOf(spec, "rotation", t->localEulerAngles());
            a->objectScale = VectorOf(spec, "scale", t->localScale());
        });
        return marker;
    };
    RegisterLevelTemplate("ColliderAdjustmentForMultiplayer", std::move(t));
}

}  // namespace game
