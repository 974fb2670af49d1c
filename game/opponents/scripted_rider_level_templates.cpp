/*
 * Turns map objects into scripted opponents, the volumes that act on them and the pieces hidden
 * while they race. Each register function fills a template whose build function creates the
 * object; riders and volumes then pass through AddOpponentContent, which switches them off and
 * files them with the level's manager. Links to other map objects wait until the build is over, so
 * the order in the map does not matter.
 */
#include "game/opponents/scripted_rider_level_templates.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "game/bike/make_player_child_of_a_scene_object.h"
#include "game/level/designer_fields.h"
#include "game/level/level_manager.h"
#include "game/level/level_templates.h"
#include "game/level/track_pieces.h"
#include "game/opponents/ai_trigger.h"
#include "game/opponents/disable_ai_biker_at_finnish_line.h"
#include "game/opponents/motorcycle_controller_ai.h"
#include "game/opponents/scripted_rider_template.h"

namespace game {

namespace {

using engine::GameObject;
using K = PropertyKind;

bool CarriesScriptedOpponent(const GameObject& o) {
    return o.GetComponent<Motorcycle_Controller_AI>() != nullptr;
}

// Opponent content waits inactive until the level's manager shows it; the riders come first.
void AddOpponentContent(LevelBuild& build, GameObject* g, bool rider) {
    // Switched off before the manager check, so a level without one keeps its opponents inactive.
    g->SetActive(false);
    auto* manager = build.level()->GetComponent<LevelManager>();
    if (!manager) return;
    auto& list = manager->aiLevelObjects;
    if (!rider) {
        list.push_back(g);
        return;
    }
    // Counts the riders at the head of the list; a null entry or the first volume ends the count.
    // With R1, R2, V1 listed, a new rider goes in at index 2 and gives R1, R2, R3, V1.
    std::size_t riders = 0;
    while (riders < list.size() && list[riders] &&
           list[riders]->GetComponent<Motorcycle_Controller_AI>())
        ++riders;
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(riders), g);
}

GameObject* TriggerVolume(const LevelObject& o, engine::Transform* parent) {
    GameObject* g = CreateLevelObject(o, parent);
    engine::Vector3 size = o.boxSize();
    // A size without a width becomes the track's width plus 1 m, so the volume reaches across the
    // track.
    if (size.x <= 0) size.x = kTrackWidth + 1;
    auto* box = g->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(true);
    return g;
}

std::string NeedsArea(const LevelObject& o, const LevelMap&) {
    return o.size.x > 0 && o.size.y > 0 ? "" : "a volume needs a width and a height";
}

void RegisterRider() {
    LevelTemplate t;
    t.shapes = {LevelShape::Point};
    t.properties = {
        {"extraAIname", K::String},  // the name on its slider when the search ran offline
        {"color", K::Color},
        {"lane", K::Float, -2.5, 2.5},  // metres across the track from its middle
        {"speed", K::Float, 0, 200},    // target wheel spin before the first volume
    };
    t.build = [](const LevelObject& o, engine::Transform* parent, LevelBuild& build) {
        ScriptedRiderLook look;
        // An explicit name wins, then the object's own name in the map; an object still called
        // after its class shows as RIVAL.
        look.name = o.String("extraAIname", o.name == "ScriptedRider" ? "RIVAL" : o.name);
        look.paint = o.ColorOf("color", look.paint);
        engine::Vector3 at = o.position;
        // The lane replaces the map position's x, so a rider without one starts on the middle of
        // the track.
        at.x = o.Float("lane", 0);
        GameObject* g = BuildScriptedRider(look, at, parent);
        g->SetName(o.name);
        auto* ai = g->GetComponent<Motorcycle_Controller_AI>();
        // The builder's own speed stays when the map gives none.
        ai->speed = o.Float("speed", ai->speed);
        AddOpponentContent(build, g, true);
        return g;
    };
    RegisterLevelTemplate("ScriptedRider", std::move(t));
}

void RegisterAiTrigger() {
    LevelTemplate t;
    t.shapes = {LevelShape::Rectangle};
    t.properties = PropertiesOf<AI_Trigger>();
    // Metres across the track from its middle: with a small depth, a volume for one rider's lane.
    t.properties.push_back({"lane", K::Float, -2.5, 2.5});
    t.check = NeedsArea;
    t.build = [](const LevelObject& o, engine::Transform* parent, LevelBuild& build) {
        GameObject* g = TriggerVolume(o, parent);
        engine::Vector3 at = g->transform()->position();
        // As for the riders, the lane decides x, whatever x the map position had.
        at.x = o.Float("lane", 0);
        g->transform()->SetPosition(at);
        SetDesignerFields(*g->AddComponent<AI_Trigger>(), o);
        AddOpponentContent(build, g, false);
        return g;
    };
    RegisterLevelTemplate("AI_Trigger", std::move(t));
}

void RegisterFinishStop() {
    LevelTemplate t;
    t.shapes = {LevelShape::Rectangle};
    t.properties = {{"motor", K::Object}};  // the ScriptedRider it stops
    t.check = NeedsArea;
    t.build = [](const LevelObject& o, engine::Transform* parent, LevelBuild& build) {
        GameObject* g = TriggerVolume(o, parent);
        auto* stop = g->AddComponent<DisableAiBikerAtFinnishLine>();
        if (const int id = o.ObjectId("motor"); id != 0) {
            // A Ref rather than a bare pointer, since the lambda runs later and the component may
            // be gone by then; id 0 means no rider was named.
            engine::Ref<DisableAiBikerAtFinnishLine> slot = stop;
            build.AfterBuild([&build, id, slot] {
                GameObject* target = build.Object(id);
                // A target that is not a scripted rider leaves motor null.
                if (DisableAiBikerAtFinnishLine* s = slot.get(); s && target)
                    s->motor = target->GetComponent<Motorcycle_Controller_AI>();
            });
        }
        AddOpponentContent(build, g, false);
        return g;
    };
    RegisterLevelTemplate("DisableAiBikerAtFinnishLine", std::move(t));
}

// Names a piece of the level that the riders could not pass (a gate the player's approach
// opens, a wall the player's approach breaks): it is taken away while opponents race.
void RegisterHideInRace() {
    LevelTemplate t;
    t.properties = {{"object", K::Object, -1e9, 1e9, true}};
    t.build = [](const LevelObject& o, engine::Transform* parent, LevelBuild& build) {
        GameObject* g = CreateLevelObject(o, parent);
        const int id = o.ObjectId("object");
        GameObject* level = build.level();
        // The piece joins the manager's hide list only if the id leads to an object; otherwise
        // nothing is hidden for it.
        build.AfterBuild([&build, id, level] {
            GameObject* target = build.Object(id);
            if (auto* manager = level->GetComponent<LevelManager>(); manager && target)
                manager->aiObjectsToHide.push_back(target);
        });
        return g;
    };
    RegisterLevelTemplate("HideInRace", std::move(t));
}

}  // namespace

void RegisterScriptedRiderLevelTemplates() {
    // Lets MakePlayerChildOfASceneObject recognise a scripted opponent through a function pointer,
    // so it need not know the controller's type.
    MakePlayerChildOfASceneObject::carriesScriptedOpponent = &CarriesScriptedOpponent;
    RegisterRider();
    RegisterAiTrigger();
    RegisterFinishStop();
    RegisterHideInRace();
}

}  // namespace game
