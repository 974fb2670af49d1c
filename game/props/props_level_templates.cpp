/*
 * Registers the level classes that place props from a map, by handing named LevelTemplates to the
 * level registry. SetPiece wraps a prop builder so that a point in the map becomes a whole prop,
 * while Volume turns a rectangle into a box collider carrying a single behaviour. Every entry
 * pairs the properties a map may set, with their ranges, with a lambda that reads them and
 * supplies a fallback for those left out. References between map objects pass through Link, which
 * waits for the end of the build because the target may be made later than the object naming it.
 */
#include "game/props/props_level_templates.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_renderer.h"
#include "game/level/level_map.h"
#include "game/level/level_templates.h"
#include "game/level/track_pieces.h"
#include "game/props/analytics_check_point_caaling.h"
#include "game/props/breakable_region.h"
#include "game/props/breaking_snow_region.h"
#include "game/props/destroy_asteroids.h"
#include "game/props/door_hori.h"
#include "game/props/door_vert.h"
#include "game/props/enabel_tnt.h"
#include "game/props/enable_breakable_colliders.h"
#include "game/props/enable_disable_ui.h"
#include "game/props/enable_rigid_body_component.h"
#include "game/props/environment_looks.h"
#include "game/props/hori_door_manager.h"
#include "game/props/off_a_scene_ob_ject.h"
#include "game/props/on_a_scene_object.h"
#include "game/props/on_an_object_with_time.h"
#include "game/props/play_sound_on_collision_bomb.h"
#include "game/props/prop_rules.h"
#include "game/props/prop_templates.h"
#include "game/props/truck_collision_blast.h"
#include "game/props/vert_door_manager.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Vector3;
using K = PropertyKind;

// A set piece built by a props builder at the object's position, kept under the level.
void SetPiece(const char* name, std::vector<PropertySpec> properties,
              std::function<GameObject*(const LevelObject&)> make) {
    LevelTemplate t;
    t.shapes = {LevelShape::Point};
    t.properties = std::move(properties);
    // The builder is captured by value because the template stays registered long after this call
    // returns. The LevelBuild argument is unnamed, since a set piece wires up its own parts and
    // refers to no other map object.
    t.build = [make](const LevelObject& o, engine::Transform* parent, LevelBuild&) {
        GameObject* g = make(o);
        g->SetName(o.name);
        // The builders put the root at a world position, so the second argument asks for that pose
        // to be kept when the parent changes.
        g->transform()->SetParent(parent, true);
        return g;
    };
    RegisterLevelTemplate(name, std::move(t));
}

// A reference to another object of the level, resolved once every object exists.
template <class T>
void Link(LevelBuild& build, const LevelObject& o, const char* property, engine::Ref<T>& field) {
    const int id = o.ObjectId(property);
    // Id 0 means the map names no target, so the field keeps the value it was constructed with.
    if (id == 0) return;
    // The address of the field is held until the callbacks run. The behaviour must therefore stay
    // where it is until then, and a vector that holds the field must have its final size before
    // Link is called.
    engine::Ref<T>* slot = &field;
    build.AfterBuild([&build, id, slot] {
        GameObject* target = build.Object(id);
        // A GameObject field takes the target itself. A component field takes a T found on the
        // target or below it, so a map may point at the root of a larger object. An id that yields
        // no object stores null.
        if constexpr (std::is_same_v<T, GameObject>)
            *slot = target;
        else
            *slot = target ? target->GetComponentInChildren<T>(true) : nullptr;
    });
}

// A trigger volume of the rectangle's size (across the track: its depth, or a little wider
// than the track) carrying behaviour T, set up by `fill`.
template <class T>
void Volume(const char* name, std::vector<PropertySpec> properties,
            std::function<void(T&, const LevelObject&, LevelBuild&)> fill,
            std::function<void(GameObject&, const LevelObject&)> body = nullptr) {
    LevelTemplate t;
    t.shapes = {LevelShape::Rectangle};
    t.properties = std::move(properties);
    // An empty string means the object is accepted. The test is on the drawn rectangle; the depth
    // across the track may be missing and is filled in by the build step.
    t.check = [](const LevelObject& o, const LevelMap&) -> std::string {
        return o.size.x > 0 && o.size.y > 0 ? "" : "a volume needs a width and a height";
    };
    t.build = [fill, body](const LevelObject& o, engine::Transform* parent, LevelBuild& build) {
        GameObject* g = CreateLevelObject(o, parent);
        Vector3 size = o.boxSize();
        // Here x runs across the track and is not the rectangle's drawn width. With no depth
        // given, the volume is made one metre wider than the track, so a bike at the very edge
        // still touches it.
        if (size.x <= 0) size.x = kTrackWidth + 1;
        auto* box = g->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(true);
        // The optional body step runs after the collider is set up, so it can override the trigger
        // flag, as the doors do. It also runs before T is added, so T joins an object that already
        // has its rigidbody and mesh.
        if (body) body(*g, o);
        T* behaviour = g->AddComponent<T>();
        // Filling comes after AddComponent, so code that T runs while being added still sees its
        // default fields.
        fill(*behaviour, o, build);
        return g;
    };
    RegisterLevelTemplate(name, std::move(t));
}

PropertySpec Ref(const char* name) {
    return {name, K::Object};
}
PropertySpec Flag(const char* name) {
    return {name, K::Bool};
}
// The default range of a million either way is in effect no limit; callers narrow it where a value
// has natural bounds, such as a time that starts at 0.
PropertySpec Number(const char* name, double min = -1e6, double max = 1e6) {
    return {name, K::Float, min, max};
}

// A visible block for the pieces a level breaks: a kinematic body, coloured by "color".
void Block(GameObject& g, const LevelObject& o) {
    auto* body = g.AddComponent<engine::Rigidbody>();
    // A kinematic body stays put under gravity and contacts. The mass starts to matter once
    // something clears this flag and lets the piece fall.
    body->SetIsKinematic(true);
    body->SetMass(5);
    Vector3 size = o.boxSize();
    // The fallback here is the plain track width, while Volume's collider fallback is one metre
    // more. A piece without a depth thus looks exactly as wide as the track but is touched half a
    // metre beyond either edge.
    if (size.x <= 0) size.x = kTrackWidth;
    g.AddComponent<engine::MeshRenderer>(engine::MeshBuilders::Box(size),
                                         std::make_shared<engine::Material>(o.ColorOf(
                                             "color", engine::Color::FromBytes(175, 120, 85))));
}

// The fallback values repeat the default arguments declared in prop_templates.h. They are passed
// explicitly, so changing a default there does not change what a map gets; both places have to be
// edited together. The numbers after a property's kind are its lowest and highest value, and
// builders without settings take an empty list.
void RegisterSetPieces() {
    SetPiece("BreakableWall",
             {{"columns", K::Int, 1, 12}, {"rows", K::Int, 1, 12}, Number("armAhead", 0, 100)},
             [](const LevelObject& o) {
                 return props::BuildBreakableWall(o.position, o.Int("columns", 3), o.Int("rows", 4),
                                                  o.Float("armAhead", 6));
             });
    SetPiece("PlankFence", {{"planks", K::Int, 1, 12}}, [](const LevelObject& o) {
        return props::BuildPlankFence(o.position, o.Int("planks", 4));
    });
    SetPiece("PlankBridge", {{"planks", K::Int, 1, 60}}, [](const LevelObject& o) {
        return props::BuildPlankBridge(o.position, o.Int("planks", 10));
    });
    SetPiece("SnowLedge", {{"blocks", K::Int, 1, 40}}, [](const LevelObject& o) {
        return props::BuildSnowLedge(o.position, o.Int("blocks", 6));
    });
    SetPiece("TntGate", {}, [](const LevelObject& o) { return props::BuildTntGate(o.position); });
    SetPiece("BarrelAndTruck", {Number("dropAhead", 5, 200)}, [](const LevelObject& o) {
        return props::BuildBarrelAndTruck(o.position, o.Float("dropAhead", 30));
    });
    SetPiece("RisingGate", {Number("openAhead", 2, 200)}, [](const LevelObject& o) {
        return props::BuildRisingGate(o.position, o.Float("openAhead", 30));
    });
    SetPiece("SlidingDoors", {Number("openAhead", 2, 200)}, [](const LevelObject& o) {
        return props::BuildSlidingDoors(o.position, o.Float("openAhead", 30));
    });
    SetPiece("HangingIce", {},
             [](const LevelObject& o) { return props::BuildHangingIce(o.position); });
    SetPiece("Fireball", {Flag("withKnocker")}, [](const LevelObject& o) {
        return props::BuildFireball(o.position, o.Bool("withKnocker", true));
    });
    SetPiece("MovingPlank", {Number("length", 4, 200), Number("travel", 10, 2000)},
             [](const LevelObject& o) {
                 return props::BuildMovingPlank(o.position, o.Float("length", 24),
                                                o.Float("travel", 160));
             });
    SetPiece("AsteroidBelt", {{"asteroidCount", K::Int, 0, 400}, Number("radius", 1, 1000)},
             [](const LevelObject& o) {
                 return props::BuildAsteroidBelt(o.position, o.Int("asteroidCount", 24),
                                                 o.Float("radius", 60));
             });
    SetPiece("ArrowSign", {},
             [](const LevelObject& o) { return props::BuildArrowSign(o.position); });
    SetPiece("Rain", {Number("length", 1, 5000)}, [](const LevelObject& o) {
        return props::BuildRain(o.position, o.Float("length", 80));
    });
    SetPiece("Lightning", {Number("length", 1, 5000)}, [](const LevelObject& o) {
        return props::BuildLightning(o.position, o.Float("length", 120));
    });
    SetPiece(
        "EnvironmentLook",
        {{"environment", K::Int, 0, 3}, {"level", K::Int, -1, 100}, Number("length", 1, 20000)},
        [](const LevelObject& o) {
            // Level −1: the selected level. The sky dome rides on the main camera.
            GameObject* cam = GameObject::FindWithTag("MainCamera");
            const float from = o.position.z;
            // The look starts at the object's z and runs towards −Z, so an object at z 20 with the
            // default length covers 20 down to −580. The numbers 0 to 3 follow the order desert,
            // lava, snow, city. The camera is looked up at build time, and null is passed on when
            // none is tagged.
            return props::BuildEnvironmentLook(
                static_cast<props::Environment>(o.Int("environment", 0)),
                o.Int("level", -1) < 0 ? props::SelectedLevel() : o.Int("level", -1),
                cam ? cam->transform() : nullptr, from, from - o.Float("length", 600));
        });
}

// A behaviour with nothing to set gets an empty fill function. Plain values are read straight
// away, whereas references are queued through Link and are still unset when fill returns.
void RegisterVolumes() {
    Volume<BreakableRegion>(
        "BreakableRegion", {Flag("isWood"), {"color", K::Color}},
        [](BreakableRegion& r, const LevelObject& o, LevelBuild&) {
            r.isWood = o.Bool("isWood", false);
        },
        Block);
    // Block reads the colour, not the fill function, which is why the latter has nothing to do
    // although a property is declared.
    Volume<BreakingSnowRegion>(
        "BreakingSnowRegion", {{"color", K::Color}},
        [](BreakingSnowRegion&, const LevelObject&, LevelBuild&) {}, Block);
    Volume<EnableBreakableColliders>(
        "EnableBreakableColliders",
        {Ref("offff"), Ref("region1"), Ref("region2"), Ref("region3"), Ref("region4")},
        [](EnableBreakableColliders& e, const LevelObject& o, LevelBuild& b) {
            Link(b, o, "offff", e.offff);
            // Both vectors get their final size before the first Link, because Link remembers the
            // address of each element and a later resize could move them.
            e.breakableRegion.resize(4);
            e.collider.resize(4);
            const char* regions[] = {"region1", "region2", "region3", "region4"};
            for (int i = 0; i < 4; ++i) {
                // Each region id is linked twice, once for its BreakableRegion and once for its
                // collider, so index i in both vectors describes the same map object. A region
                // left out leaves both entries at that index unset.
                Link(b, o, regions[i], e.breakableRegion[static_cast<std::size_t>(i)]);
                Link(b, o, regions[i], e.collider[static_cast<std::size_t>(i)]);
            }
        });
    Volume<TruckCollisionBlast>("TruckCollisionBlast", {},
                                [](TruckCollisionBlast&, const LevelObject&, LevelBuild&) {});
    Volume<EnabelTNT>("EnabelTNT", {Ref("objectToDes"), Ref("tnt")},
                      [](EnabelTNT& t, const LevelObject& o, LevelBuild& b) {
                          Link(b, o, "objectToDes", t.objectToDes);
                          Link(b, o, "tnt", t.tnt);
                          // The explosion is a template built in code, so the map has no property
                          // for it.
                          t.explosion = props::ExplosionTemplate();
                      });
    // This flag falls back to true, while the flags of the other volumes fall back to false.
    Volume<PlaySoundOnCollisionBomb>("PlaySoundOnCollisionBomb", {Flag("isSound")},
                                     [](PlaySoundOnCollisionBomb& p, const LevelObject& o,
                                        LevelBuild&) { p.isSound = o.Bool("isSound", true); });
    Volume<HoriDoorManager>("HoriDoorManager", {Ref("door1"), Ref("door2")},
                            [](HoriDoorManager& m, const LevelObject& o, LevelBuild& b) {
                                Link(b, o, "door1", m.door1);
                                Link(b, o, "door2", m.door2);
                            });
    Volume<VertDoorManager>("VertDoorManager", {Ref("door1")},
                            [](VertDoorManager& m, const LevelObject& o, LevelBuild& b) {
                                Link(b, o, "door1", m.door1);
                            });
    // One property list serves both door classes, and Volume takes its own copy for each.
    const std::vector<PropertySpec> door = {Number("translateValue"),
                                            Number("easeTime", 0, 60),
                                            {"ease", K::Int, 0, 3},
                                            Number("waitTime", -1, 600),
                                            {"color", K::Color}};
    // Working on the SlidingDoor base lets both door classes share this. The fallbacks are the
    // door's own current values, so a property left out keeps the default set in the class, and
    // that default lives in one place.
    auto doorFields = [](SlidingDoor& d, const LevelObject& o) {
        d.translateValue = o.Float("translateValue", d.translateValue);
        d.easeTime = o.Float("easeTime", d.easeTime);
        d.ease = static_cast<DoorEase>(o.Int("ease", static_cast<int>(d.ease)));
        d.waitTime = o.Float("waitTime", d.waitTime);
    };
    // A door is solid: its box stops the bike until it slides away.
    auto solidDoor = [](GameObject& g, const LevelObject& o) {
        // Volume has already added the box as a trigger by the time this runs, so the collider is
        // there to be found and the flag is turned back. Block supplies the kinematic body and the
        // mesh.
        Block(g, o);
        g.GetComponent<engine::BoxCollider>()->SetIsTrigger(false);
    };
    Volume<DoorHori>(
        "DoorHori", door,
        [doorFields](DoorHori& d, const LevelObject& o, LevelBuild&) { doorFields(d, o); },
        solidDoor);
    Volume<DoorVert>(
        "DoorVert", door,
        [doorFields](DoorVert& d, const LevelObject& o, LevelBuild&) { doorFields(d, o); },
        solidDoor);
    Volume<DestroyAsteroids>("DestroyAsteroids", {},
                             [](DestroyAsteroids&, const LevelObject&, LevelBuild&) {});
    Volume<OnASceneObject>("OnASceneObject",
                           {Flag("isEnableOnStartUp"), Ref("onObject"), Ref("offObject"),
                            Flag("isObject"), Flag("isObjectOff"), Flag("isSkipForAI")},
                           [](OnASceneObject& s, const LevelObject& o, LevelBuild& b) {
                               s.isEnableOnStartUp = o.Bool("isEnableOnStartUp", false);
                               s.isObject = o.Bool("isObject", false);
                               s.isObjectOff = o.Bool("isObjectOff", false);
                               s.isSkipForAI = o.Bool("isSkipForAI", false);
                               Link(b, o, "onObject", s.onObject);
                               Link(b, o, "offObject", s.offObject);
                           });
    Volume<OffASceneObJect>(
        "OffASceneObJect", {Ref("gam")},
        [](OffASceneObJect& s, const LevelObject& o, LevelBuild& b) { Link(b, o, "gam", s.gam); });
    // Both times fall back to 0 and each belongs to its own object reference, so a map can set one
    // pair and leave out the other.
    Volume<OnAnObjectWithTime>(
        "OnAnObjectWithTime",
        {Ref("obj"), Number("objTime", 0, 600), Ref("offObj"), Number("offObjTime", 0, 600)},
        [](OnAnObjectWithTime& s, const LevelObject& o, LevelBuild& b) {
            s.objTime = o.Float("objTime", 0);
            s.offObjTime = o.Float("offObjTime", 0);
            Link(b, o, "obj", s.obj);
            Link(b, o, "offObj", s.offObj);
        });
    Volume<EnableRigidBodyComponent>(
        "EnableRigidBodyComponent", {},
        [](EnableRigidBodyComponent&, const LevelObject&, LevelBuild&) {});
    Volume<EnableDisableUI>("EnableDisableUI", {Flag("isUIOn"), Flag("isUIOff")},
                            [](EnableDisableUI& s, const LevelObject& o, LevelBuild&) {
                                s.isUIOn = o.Bool("isUIOn", false);
                                s.isUIOff = o.Bool("isUIOff", false);
                            });
    Volume<AnalyticsCheckPointCaaling>(
        "AnalyticsCheckPointCaaling", {},
        [](AnalyticsCheckPointCaaling&, const LevelObject&, LevelBuild&) {});
}

}  // namespace

// Has to run before a map using these class names is built, since the registry is what ties a name
// to its builder.
void RegisterPropsLevelTemplates() {
    RegisterSetPieces();
    RegisterVolumes();
}

}  // namespace game
