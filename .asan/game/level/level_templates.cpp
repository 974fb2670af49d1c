/*
 * Keeps a process-wide table of templates by class name and turns a parsed map into an object tree
 * with it. BuildLevel makes an inactive root, runs each object's factory under it, records the
 * resulting roots by id, then runs the links the factories queued. Templates must be registered
 * before BuildLevel looks them up.
 */
#include "game/level/level_templates.h"

#include <algorithm>
#include <map>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "game/level/level_manager.h"

namespace game {

namespace {
// Ordered by name so that listings are stable.
std::map<std::string, LevelTemplate, std::less<>>& Registry() {
    // Built on first call, so registration works whatever order static initialisers run in.
    static std::map<std::string, LevelTemplate, std::less<>> registry;
    return registry;
}
}  // namespace

void RegisterLevelTemplate(std::string className, LevelTemplate levelTemplate) {
    // Registering a name again assigns over the stored value, so pointers from FindLevelTemplate
    // then see the new template; copy the old one first to wrap it.
    Registry()[std::move(className)] = std::move(levelTemplate);
}

const LevelTemplate* FindLevelTemplate(std::string_view className) {
    auto it = Registry().find(className);
    return it == Registry().end() ? nullptr : &it->second;
}

std::vector<std::string> LevelTemplateNames() {
    std::vector<std::string> names;
    for (const auto& [name, t] : Registry())
        names.push_back(name);
    return names;
}

engine::GameObject* LevelBuild::Object(int id) const {
    auto it = built_.find(id);
    return it == built_.end() ? nullptr : it->second;
}

engine::GameObject* CreateLevelObject(const LevelObject& o, engine::Transform* parent) {
    engine::GameObject* g = engine::GameObject::Create(o.name, parent);
    g->SetTag(o.tag);
    // An empty layer name keeps whatever layer Create gave the object.
    if (!o.layer.empty()) g->SetLayer(engine::LayerMask::NameToLayer(o.layer));
    g->transform()->SetPositionAndRotation(o.position, o.worldRotation());
    return g;
}

engine::GameObject* BuildLevel(const LevelMap& map, engine::Transform* parent) {
    engine::GameObject* level = engine::GameObject::Create(map.name, parent);
    // Nothing of the level wakes before the controller activates it.
    level->SetActive(false);
    auto* manager = level->AddComponent<LevelManager>();
    manager->levelName = map.name;
    manager->lowestGround = map.lowestGround;

    LevelBuild build(map, level);
    auto buildOne = [&](const LevelObject& o) {
        const LevelTemplate* t = FindLevelTemplate(o.className);
        if (!t || !t->build)
            throw LevelFileError(map.file + ": object " + std::to_string(o.id) + ": class '" +
                                 o.className + "' builds nothing");
        // Recorded only after the factory returns, so a factory asking for its own id gets null.
        build.built_[o.id] = t->build(o, level->transform(), build);
    };
    try {
        // The start point is child 0 of every level.
        buildOne(map.start());
        for (const LevelObject& o : map.objects)
            if (o.id != map.startId) buildOne(o);
        // Still inside the try, so a link that throws also destroys the level.
        for (const auto& link : build.links_)
            link();
    } catch (...) {
        engine::Destroy(level);  // never a half-built level
        throw;
    }
    // With no object under finishId, _finish_point is left as it was.
    if (engine::GameObject* finish = build.Object(map.finishId))
        manager->_finish_point = finish->transform();
    return level;
}

}  // namespace game
