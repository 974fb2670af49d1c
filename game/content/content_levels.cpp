/*
 * Turns an environment and a level number into content keys, the keys into stored file paths, and
 * the paths into a scene or a level map. The keys come from the container of this launch, or from
 * the service settings while there is none. An empty string stands for absence along the whole
 * path, so a missing key, a missing service and a pack that is not stored end in the same refusal.
 * LevelContentStored tells a caller beforehand whether both loads can find their packs.
 */
#include "game/content/content_levels.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/base/log.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/content_service.h"
#include "game/content/content_data_container.h"
#include "game/level/game_level_manager_controller.h"
#include "game/level/level_map.h"
#include "game/level/level_templates.h"
#include "game/services/service_settings.h"

namespace game {

namespace {

// The sceneries a pack may name: the game's own, never another scene.
constexpr const char* kSceneries[] = {"LavaEnvironment", "SnowEnvironment", "CityEnvironment"};

}  // namespace

std::string SceneryKeyOf(int environment) {
    if (const ContentDataContainer* c = ContentDataContainer::Instance())
        return c->SceneKeyOf(environment);
    const ServiceSettings& s = ServiceSettings::Current();
    switch (environment) {
        case 1:
            return s.lavaScene;
        case 2:
            return s.snowScene;
        case 3:
            return s.cityScene;
    }
    return {};
}

namespace {

// Returns a reference, so the empty answer is a static that outlives the call.
const std::vector<std::string>& LevelKeys(int environment) {
    static const std::vector<std::string> none;
    if (const ContentDataContainer* c = ContentDataContainer::Instance())
        return c->LevelKeysOf(environment);
    const ServiceSettings& s = ServiceSettings::Current();
    switch (environment) {
        case 1:
            return s.group1Levels;
        case 2:
            return s.group2Levels;
        case 3:
            return s.cityLevels;
    }
    return none;
}

// An empty path covers a missing service and an empty key, so callers need one test.
std::string Stored(const std::string& key) {
    engine::ContentService* service = engine::ContentService::Current();
    return service && !key.empty() ? service->StoredPath(key) : std::string();
}

}  // namespace

std::string LevelKeyOf(int environment, int level) {
    const std::vector<std::string>& keys = LevelKeys(environment);
    if (keys.empty()) return {};
    // With three keys, level 2 takes the third key, while level 3 and level -1 both fall back to
    // the first.
    if (level >= 0 && level < static_cast<int>(keys.size()))
        return keys[static_cast<std::size_t>(level)];
    return keys.front();
}

bool LevelContentStored(int environment, int level) {
    return !Stored(SceneryKeyOf(environment)).empty() &&
           !Stored(LevelKeyOf(environment, level)).empty();
}

bool LoadDownloadedScenery(int environment) {
    const std::string key = SceneryKeyOf(environment);
    const std::string path = Stored(key);
    if (path.empty()) {
        engine::Log("The scenery " + key + " is not on this device");
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // Parsing with exceptions off turns a malformed pack into a discarded value, which is not an
    // object and falls through to the log line below.
    const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    const auto name = doc.is_object() ? doc.find("scenery") : doc.end();
    if (doc.is_object() && name != doc.end() && name->is_string())
        for (const char* scenery : kSceneries)
            if (*name == scenery) {
                // The name passed on is the game's own constant that matched, not the text read
                // from the pack.
                engine::Scenes::LoadScene(scenery, engine::LoadSceneMode::Additive);
                return true;
            }
    engine::Log("The scenery pack " + key + " names no scenery of the game");
    return false;
}

engine::GameObject* BuildDownloadedLevel(int environment, int level, engine::Transform* levels) {
    const std::vector<std::string>& keys = LevelKeys(environment);
    const std::string key = LevelKeyOf(environment, level);
    if (level >= static_cast<int>(keys.size()) && !keys.empty())
        engine::Log("Level " + std::to_string(level + 1) + " of the " +
                    EnvironmentName(environment) + " is not available; level 1 stands in");
    const std::string path = Stored(key);
    if (path.empty()) {
        engine::Log("The level " + key + " is not on this device");
        return nullptr;
    }
    // Only LevelFileError is caught here: it is logged and becomes null, while other exceptions
    // reach the caller.
    try {
        return BuildLevel(ReadLevelFile(path), levels);
    } catch (const LevelFileError& e) {
        engine::Log(e.what());
    }
    return nullptr;
}

}  // namespace game
