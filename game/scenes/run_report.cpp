#include "game/scenes/run_report.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "engine/base/log.h"
#include "engine/core/subsystem.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/analytics.h"
#include "game/bike/bike_controller.h"

namespace game {
namespace {

// Counts the physics steps the player's bike spends with neither wheel on the ground.
class AirTimeCounter : public engine::Subsystem {
  public:
    double seconds = 0;
    void FixedStep(float dt) override {
        if (BikeController* b = Singleton<BikeController>::instance.get(); b && b->In_Air)
            seconds += dt;
    }
};

struct Collector {
    AirTimeCounter air;
    std::vector<std::string> lines;
    std::optional<engine::RecordingAnalytics> analytics;
};
Collector* g_collector = nullptr;

}  // namespace

void BeginRunReport(engine::World& world) {
    static Collector collector;
    g_collector = &collector;
    world.AddSubsystem(&collector.air);
    // Events are seen on their way to whatever service the run already has (once: a second
    // recorder would pass events on to itself).
    if (!collector.analytics) {
        collector.analytics.emplace(engine::Analytics::Service());
        engine::Analytics::SetService(&*collector.analytics);
    }
    engine::log::SetSink([](std::string_view line) { g_collector->lines.emplace_back(line); });
}

bool WriteRunReport(engine::World& world, const std::string& path) {
    nlohmann::json r;
    const engine::Clock& c = world.clock();
    r["frames"] = c.frameCount;
    r["game_seconds"] = c.time;
    BikeController* bike = Singleton<BikeController>::instance.get();
    engine::Vector3 p = bike ? bike->transform()->position() : engine::Vector3::zero();
    r["final_position"] = {p.x, p.y, p.z};
    r["final_speed"] = bike && bike->rgdbdy ? bike->rgdbdy->velocity().magnitude() : 0.0f;
    r["front_flips"] = bike ? bike->frontFlips() : 0;
    r["back_flips"] = bike ? bike->backFlips() : 0;
    r["air_time"] = g_collector ? g_collector->air.seconds : 0.0;
    r["log"] = g_collector ? g_collector->lines : std::vector<std::string>{};
    nlohmann::json events = nlohmann::json::array();
    if (g_collector && g_collector->analytics) {
        for (const engine::RecordingAnalytics::Event& e : g_collector->analytics->events()) {
            nlohmann::json event{{"name", e.name}, {"funnel", e.standard}};
            for (const auto& [name, value] : e.parameters)
                event["parameters"][name] = value;
            events.push_back(std::move(event));
        }
    }
    r["analytics"] = std::move(events);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << r.dump(1) << "\n";
    if (!out) {
        engine::Log("Cannot write the run report " + path);
        return false;
    }
    return true;
}

}  // namespace game
