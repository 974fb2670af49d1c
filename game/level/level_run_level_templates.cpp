// The level files' classes for the objects the level run and the rider's contact rules act on.
#include <string>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "game/level/level_manager.h"
#include "game/level/level_run_templates.h"
#include "game/level/level_templates.h"
#include "game/level/level_trigger.h"
#include "game/level/stunt_trigger.h"
#include "game/level/track_pieces.h"
#include "game/opponents/level_complete_checker_for_ai.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Vector3;

// The volume of a rectangle: its depth across the track, or a little wider than the track.
Vector3 VolumeOf(const LevelObject& o) {
    // Only the depth is replaced: a rectangle with depth 0 becomes kTrackWidth + 1 deep, while y
    // and z pass through unchanged.
    Vector3 size = o.boxSize();
    if (size.x <= 0) size.x = kTrackWidth + 1;
    return size;
}

// An empty string means the object is accepted; any other text is the reason it is refused.
std::string NeedsArea(const LevelObject& o, const LevelMap&) {
    return o.size.x > 0 && o.size.y > 0 ? "" : "a volume needs a width and a height";
}

// Made a trigger so that it reports contact without stopping the bike. The box is returned because
// a stunt volume keeps a reference to it.
engine::BoxCollider* TriggerOf(GameObject* g, Vector3 size) {
    auto* box = g->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(true);
    return box;
}

// Shared frame of the rectangle classes: it checks the area, creates the object and lets `dress`
// add what is particular to the class. The closure takes ownership of `dress`, since the template
// is used long after this call. What `dress` returns is ignored; the built object is the one
// handed to it.
LevelTemplate Volume(
    std::function<GameObject*(const LevelObject&, GameObject*, LevelBuild&)> dress) {
    LevelTemplate t;
    t.shapes = {LevelShape::Rectangle};
    t.check = NeedsArea;
    t.build = [dress = std::move(dress)](const LevelObject& o, engine::Transform* parent,
                                         LevelBuild& build) {
        GameObject* g = CreateLevelObject(o, parent);
        dress(o, g, build);
        return g;
    };
    return t;
}

}  // namespace

// A template is moved into the registry, so its check and properties have to be set before the
// call that registers it.
void RegisterLevelRunTemplates() {
    RegisterLevelTemplate("Checkpoint",
                          Volume([](const LevelObject& o, GameObject* g, LevelBuild&) {
                              MakeCheckpointFlag(g, VolumeOf(o));
                              return g;
                          }));
    RegisterLevelTemplate("Finish", Volume([](const LevelObject& o, GameObject* g, LevelBuild& b) {
                              // The gate hands back its confetti still inactive. A later finish
                              // gets its own gate and confetti, but the level's reference stays
                              // with the first one. A level object without a LevelManager records
                              // none.
                              GameObject* confetti = MakeFinishGate(g, VolumeOf(o));
                              // Decides a bet race; idle in the other modes.
                              g->AddComponent<LevelCompleteCheeckerForAI>();
                              // The level's confetti is the first finish's.
                              if (LevelManager* level = b.level()->GetComponent<LevelManager>();
                                  level && !level->confetti)
                                  level->confetti = confetti;
                              return g;
                          }));
    {
        // A point has no area, so this class does without Volume and its check; MakeFuelCan fixes
        // the size of the pickup box.
        LevelTemplate t;
        t.shapes = {LevelShape::Point};
        t.build = [](const LevelObject& o, engine::Transform* parent, LevelBuild&) {
            GameObject* g = CreateLevelObject(o, parent);
            MakeFuelCan(g);
            return g;
        };
        RegisterLevelTemplate("Collectable", std::move(t));
    }
    {
        LevelTemplate t = Volume([](const LevelObject& o, GameObject* g, LevelBuild&) {
            // The rectangle is the pipe seen from the side: 12 wide and 4 high gives a length of
            // 12 and a radius of 2.
            MakePipe(g, o.size.x, o.size.y * 0.5f);
            return g;
        });
        RegisterLevelTemplate("Pipe", std::move(t));
    }
    RegisterLevelTemplate("TNT", Volume([](const LevelObject& o, GameObject* g, LevelBuild&) {
                              MakeTnt(g, VolumeOf(o));
                              return g;
                          }));
    {
        // Any tagged volume of the contact rules: camera volumes, fire, pushes, forced death.
        LevelTemplate t = Volume([](const LevelObject& o, GameObject* g, LevelBuild&) {
            TriggerOf(g, VolumeOf(o));
            return g;
        });
        // Replaces the check set by Volume, so the area test is called again here, and first. The
        // tag is needed because nothing else on this object says what touching it does.
        t.check = [](const LevelObject& o, const LevelMap& m) -> std::string {
            if (std::string area = NeedsArea(o, m); !area.empty()) return area;
            return o.tag == "Untagged" ? "a volume needs a 'tag' saying what it does" : "";
        };
        RegisterLevelTemplate("Volume", std::move(t));
    }
    {
        LevelTemplate t = Volume([](const LevelObject& o, GameObject* g, LevelBuild&) {
            // The second argument of each read is the value used when the level file leaves the
            // property out. The names have to match those listed in t.properties below.
            auto* stunt = g->AddComponent<StuntTrigger>();
            stunt->collide = TriggerOf(g, VolumeOf(o));
            stunt->id = o.Int("id", 0);
            stunt->duration = o.Float("duration", 1);
            stunt->maxVelocity = o.Float("maxVelocity", 20);
            stunt->boost = o.Float("boost", 0);
            return g;
        });
        t.properties = {{"id", PropertyKind::Int, 0, 100, true},
                        {"duration", PropertyKind::Float, 0, 60},
                        {"maxVelocity", PropertyKind::Float, 0, 200},
                        {"boost", PropertyKind::Float, 0, 100000}};
        RegisterLevelTemplate("StuntTrigger", std::move(t));
    }
    {
        LevelTemplate t = Volume([](const LevelObject& o, GameObject* g, LevelBuild& b) {
            TriggerOf(g, VolumeOf(o));
            auto* trigger = g->AddComponent<LevelTrigger>();
            // An id of 0 stands for no object, and the matching field of the trigger is then left
            // alone.
            const int on = o.ObjectId("To_Enable"), off = o.ObjectId("To_Disable");
            engine::Ref<LevelTrigger> ref = trigger;
            // The ids are resolved only after the whole level is built, because a target may come
            // later in the file than its trigger. The trigger is held through a Ref and checked,
            // in case it is gone by then. The build is captured by reference and so must still
            // exist when the callback runs.
            b.AfterBuild([ref, on, off, &b] {
                if (LevelTrigger* t = ref.get()) {
                    if (on) t->To_Enable = b.Object(on);
                    if (off) t->To_Disable = b.Object(off);
                }
            });
            return g;
        });
        t.properties = {{"To_Enable", PropertyKind::Object}, {"To_Disable", PropertyKind::Object}};
        RegisterLevelTemplate("LevelTrigger", std::move(t));
    }
}

}  // namespace game
