/*
 * Collects the .tmj files under a folder, then reads, builds and steps each one in a fresh world.
 * A standard exception thrown while a level is read, built or measured refuses that file only, and
 * the loop goes on to the next. The level classes are registered once, before the first build.
 * Result lines and refusals go to separate streams, and one refusal is enough to make the result
 * 1.
 */
#include "game/scenes/level_checker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "game/level/level_map.h"
#include "game/level/level_templates.h"
#include "game/scenes/game_level_templates.h"

namespace game {

namespace {

// An object that matches by both class and tag still counts once.
int Collectables(const LevelMap& map) {
    return static_cast<int>(std::count_if(map.objects.begin(), map.objects.end(), [](auto& o) {
        return o.className == "Collectable" || o.tag == "collectables";
    }));
}

// Builds the level in a world of its own, activates it and runs one physics step, so that
// what the game would do with it is done once here.
void LoadHeadless(const LevelMap& map) {
    // Declared before the world so that it is destroyed after it: the world holds a pointer to
    // this object.
    engine::PhysicsWorld physics;
    engine::World world;
    world.AddSubsystem(&physics);
    world.scenes().Register(0, "level check", [&map] {
        BuildLevel(map, engine::GameObject::Create("_levels")->transform())->SetActive(true);
    });
    world.scenes().LoadSceneNow(0);
    // The frame lasts exactly one fixed step, which gives physics the time for a single step.
    world.Frame(world.clock().fixedDeltaTime);
}

}  // namespace

int CheckLevels(const std::string& dir, std::ostream& out, std::ostream& err) {
    namespace fs = std::filesystem;
    RegisterGameLevelTemplates();
    std::vector<fs::path> files;
    std::error_code ec;
    // A failure to open or advance the iterator sets `ec` and ends the loop, so the check below
    // tells a broken walk from a finished one.
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::end(it);
         it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".tmj") files.push_back(it->path());
    if (ec) {
        err << dir << ": " << ec.message() << "\n";
        return 1;
    }
    if (files.empty()) {
        err << dir << ": no level files (.tmj)\n";
        return 1;
    }
    // Directory order is unspecified; sorting makes the output and the "first" refused level
    // repeatable.
    std::sort(files.begin(), files.end());
    std::string firstRefused;
    int refused = 0;
    for (const fs::path& file : files) {
        const std::string shown = fs::relative(file, dir).string();
        try {
            LevelMap map = ReadLevelFile(file.string());
            LoadHeadless(map);
            // The track runs towards −Z, so the start is the larger number: 10 - (-300) = 310 m.
            const float length = map.startZ - map.endZ;
            const float run = std::fabs(map.start().position.z - map.finish().position.z);
            const int checkpoints = map.Count("Checkpoint");
            // A longer text is cut at 511 characters by snprintf, not written past the end.
            char line[512];
            std::snprintf(line, sizeof line,
                          "%s \"%s\": %zu objects, length %.0f m, start to finish %.0f m, "
                          "%d checkpoint%s, %d collectables",
                          shown.c_str(), map.name.c_str(), map.objects.size(), length, run,
                          checkpoints, checkpoints == 1 ? "" : "s", Collectables(map));
            out << line << "\n";
        } catch (const std::exception& e) {
            err << e.what() << "\n";
            if (firstRefused.empty()) firstRefused = shown;
            ++refused;
        }
    }
    if (refused) {
        err << refused << " of " << files.size() << " levels refused; the first: " << firstRefused
            << "\n";
        return 1;
    }
    out << files.size() << " levels checked\n";
    return 0;
}

}  // namespace game
