// The exhaust smoke takes the colour of where the bike rides; the city keeps the bike's own.
#include <gtest/gtest.h>

#include <array>

#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"
#include "engine/run/engine_runtime.h"
#include "game/bike/bike_controller.h"
#include "game/bike/bike_templates.h"
#include "game/bike/exhaust_color_management.h"
#include "game/progress/prefrences_manager.h"

namespace game {
namespace {

TEST(ExhaustColor, FollowsTheEnvironmentAndTheCityKeepsItsOwn) {
    engine::EngineRuntime runtime;
    PrefrencesManager::ResetShared();
    // One bike at a time (the player's bike is a single instance): built in environment `env`,
    // its first frame run, its smoke's colour and tints read, then gone.
    std::array<engine::Color, 3> tints{};  // desert, lava, snow as the bike is tuned
    auto ride = [&](int env) {
        PrefrencesManager::Shared().lastSelecteEnvironment = env;
        engine::GameObject* bike = BuildBike(1, 0);
        runtime.world().Frame(0.02f);
        const engine::Color c = bike->GetComponent<BikeController>()->exhaust_vfx->startColor;
        const auto* e = bike->GetComponent<ExhaustColorManagement>();
        tints = {e->desertColor, e->lavaColor, e->snowColor};
        engine::Destroy(bike);
        runtime.world().Frame(0.02f);
        return c;
    };
    const engine::Color own = ride(3);  // the city
    for (int env = 0; env < 3; ++env) {
        SCOPED_TRACE(env);
        EXPECT_EQ(ride(env), tints[static_cast<std::size_t>(env)]);
        EXPECT_NE(tints[static_cast<std::size_t>(env)], own);
    }
    PrefrencesManager::ResetShared();
}

}  // namespace
}  // namespace game
