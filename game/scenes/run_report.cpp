#include "game/scenes/run_report.h"

#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/write_file.h"
#include "engine/core/subsystem.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/ad_services.h"
#include "engine/platform/analytics.h"
#include "engine/ui/text.h"
#include "game/bike/bike_controller.h"
#include "game/bike/bike_templates.h"
#include "game/bike/rider_templates.h"
#include "game/bike/wheel.h"
#include "game/level/game_level_manager_controller.h"
#include "game/level/game_manager.h"
#include "game/level/level_manager.h"
#include "game/level/new_game_play_panel.h"
#include "game/level/new_objective_manager_for_contracts.h"
#include "game/level/revive_v_ideo_panel.h"
#include "game/multiplayer/find_multi_player.h"
#include "game/opponents/ai_bike_controller.h"
#include "game/opponents/level_complete_checker_for_ai.h"
#include "game/opponents/motorcycle_controller_ai.h"
#include "game/opponents/opponent_bike_templates.h"
#include "game/opponents/opponent_identity.h"
#include "game/opponents/position_manager.h"
#include "game/progress/prefrences_manager.h"
#include "game/services/ads_manager.h"
#include "game/services/local_video_ads.h"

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

// What the bike did around its nitro burns: the flips completed while a burn lasted, and the
// top speed along the ground (a jump's push is not speed) riding on both wheels from a second after
// a burn, when the bike's own cap holds again (half a second after touching down: a landing on a
// down slope may still be shedding the speed the fall gave it).
class NitroWatcher : public engine::Subsystem {
  public:
    int burns = 0, flipsDuring = 0;
    float topSpeedAfter = 0;
    void FixedStep(float dt) override {
        BikeController* b = Singleton<BikeController>::instance.get();
        if (!b || !b->rgdbdy) return;
        const int flips = b->backFlips() + b->frontFlips();
        if (b->Nos_active) {
            if (!burning_) ++burns;
            burning_ = true;
            flipsDuring += flips - lastFlips_;
            sinceBurn_ = 0;
        } else {
            burning_ = false;
            if (sinceBurn_ >= 0) sinceBurn_ += dt;
            const bool riding = !b->isdead && b->Front_wheel && b->Rear_wheel &&
                                b->Front_wheel->grounded && b->Rear_wheel->grounded;
            groundedFor_ = riding ? groundedFor_ + dt : 0;
            if (sinceBurn_ > 1.0f && groundedFor_ > 0.5f)
                topSpeedAfter = std::fmax(
                    topSpeedAfter,
                    std::fabs(engine::Vector3::Dot(b->rgdbdy->velocity(), b->GetGroundForward())));
        }
        lastFlips_ = flips;
    }

  private:
    bool burning_ = false;
    int lastFlips_ = 0;
    float sinceBurn_ = -1;  // no burn yet
    float groundedFor_ = 0;
};

// What the level run showed, kept frame by frame: the display goes with the complete screen and
// the run object with the scene, but the report is written at the end.
class LevelRunWatcher : public engine::Subsystem {
  public:
    bool sawRun = false, won = false;
    int crashes = 0, collectables = 0;
    // The revive offer: how often it opened, how often a video revived the rider from it, and
    // whether it is still open (a video closed early, or no video).
    int reviveOffers = 0, revives = 0;
    bool reviveOfferOpen = false;
    float playTime = 0;
    int mode = 0, environment = 0, level = 0;
    int bike = 0, paint = 0;    // the bike ridden and its paint
    int rider = 0, outfit = 0;  // who rode it, in which outfit
    // The contracts of the level and whether each was fulfilled by this run's counters.
    std::vector<std::pair<Objectives, bool>> contracts;
    // The record's unlock flags when the run began, to tell what it unlocked.
    std::optional<PrefrencesManager> before;

    void EndFrame() override {
        GameManager* run = GameManager::instance.get();
        NewGamePlayPanel* d = NewGamePlayPanel::instanceGamePlay.get();
        if (!run) return;
        PrefrencesManager& p = *run->prefManager;
        if (!sawRun) {
            sawRun = true;
            before = p;
            bike = ChosenBike();
            paint = ChosenPaint(bike);
            rider = ChosenRider(p);
            outfit = ChosenOutfit(p);
        }
        won = run->isWin;
        const bool offerOpen = static_cast<bool>(ReviveVIdeoPanel::instance);
        if (offerOpen && !reviveOfferOpen) ++reviveOffers;
        if (!offerOpen && reviveOfferOpen && !run->isDead) ++revives;
        reviveOfferOpen = offerOpen;
        mode = p.lastSelectedMode;
        environment = p.lastSelecteEnvironment;
        level = p.lastSelecteLevel;
        if (!d) return;
        playTime = d->_play_time;
        collectables = d->_collectables_index;
        crashes = run->tutorialCount;
        if (engine::Text* t = d->_deaths_count_text.get()) {
            try {
                crashes = std::stoi(t->text());
            } catch (const std::exception&) {
            }
        }
        contracts.clear();
        if (const Level* l = LevelOf(p))
            for (const contractObjective& c : l->totalStar.levelsObjective)
                contracts.emplace_back(c.contractLevelObjective,
                                       NewObjectiveManagerForContracts::IsFulfilled(
                                           c.contractLevelObjective, *d, *run));
    }

    const Level* LevelOf(const PrefrencesManager& p) const {
        if (mode < 1 || mode > static_cast<int>(p.mode.size())) return nullptr;
        const auto& envs = p.mode[static_cast<std::size_t>(mode - 1)].enviroment;
        if (environment < 0 || environment >= static_cast<int>(envs.size())) return nullptr;
        const auto& levels = envs[static_cast<std::size_t>(environment)].levels;
        if (level < 0 || level >= static_cast<int>(levels.size())) return nullptr;
        return &levels[static_cast<std::size_t>(level)];
    }
};

// The bet race's opponent bike: which template rode, whether it finished, and every few
// seconds of the race its distance to the player and whether it led.
class OpponentWatcher : public engine::Subsystem {
  public:
    struct Sample {
        float time, distance, drive;
        bool leading;
    };
    static constexpr float kEvery = 5.0f;  // seconds of race between samples
    static constexpr std::size_t kMaxSamples = 120;

    bool saw = false;
    int templateIndex = -1;
    bool finished = false;
    float finishTime = -1;  // seconds of race when it reached the finish
    float raceTime = 0;     // since the countdown ended
    int frontFlips = 0, backFlips = 0;
    std::array<Sample, kMaxSamples> samples{};
    std::size_t count = 0;

    void FixedStep(float dt) override {
        GameLevelManagerController* level = GameLevelManagerController::ins.get();
        LevelManager* content = level ? level->_level_manager.get() : nullptr;
        engine::GameObject* bike = content ? content->bikeAI.get() : nullptr;
        if (!bike) return;
        saw = true;
        templateIndex = content->aiTemplate;
        const GameManager* run = GameManager::instance.get();
        if (!run || !run->isStart) return;
        AIBikeController* ai = bike->GetComponent<AIBikeController>();
        if (!ai) return;
        if (!finished)
            if (const PositionManager* p = bike->GetComponentInChildren<PositionManager>(true);
                p && p->finished) {
                finished = true;
                finishTime = raceTime;
            }
        frontFlips = ai->frontFlips();
        backFlips = ai->backFlips();
        if (raceTime >= next_ && count < kMaxSamples) {
            samples[count++] = {raceTime, ai->distanceFromPlayer, ai->motortorque,
                                ai->isLeadingPlayer % 2 != 0};
            next_ += kEvery;
        }
        raceTime += dt;
    }

  private:
    float next_ = 0;
};

const char* const kObjectiveNames[kObjectiveCount] = {"finnishLine",
                                                      "frontFlip",
                                                      "frontFlip_2",
                                                      "frontFlip_3",
                                                      "frontFlip_4",
                                                      "backFlip",
                                                      "backFlip_2",
                                                      "backFlip_3",
                                                      "backFlip_4",
                                                      "flips_2",
                                                      "flips_3",
                                                      "flips_4",
                                                      "flips_5",
                                                      "noMoreThan2Crashes",
                                                      "beatAI",
                                                      "isCollectEasyStar",
                                                      "isCollectHardStar",
                                                      "totalStars",
                                                      "airTime",
                                                      "CompleteTime"};
// What a contract asks for, in its own unit: flips, crashes, items, seconds (1 for yes-or-no).
const float kObjectiveTargets[kObjectiveCount] = {1, 1, 2, 3, 4, 1, 2, 3, 4, 2,
                                                  3, 4, 5, 2, 1, 1, 2, 2, 5, 60};

nlohmann::json Contract(Objectives kind, bool met) {
    const int k = static_cast<int>(kind);
    if (k < 0 || k >= kObjectiveCount) return {{"kind", k}, {"target", nullptr}, {"met", met}};
    return {{"kind", kObjectiveNames[k]}, {"target", kObjectiveTargets[k]}, {"met", met}};
}

// Every unlock flag that is set now and was not when the run began, in words.
std::vector<std::string> Unlocked(const PrefrencesManager& was, const PrefrencesManager& now) {
    std::vector<std::string> out;
    for (std::size_t m = 0; m < now.mode.size() && m < was.mode.size(); ++m) {
        const std::string mode = now.mode[m].ModeName;
        if (now.mode[m].modeUnlocked == 1 && was.mode[m].modeUnlocked != 1)
            out.push_back(mode + " mode");
        const auto& envs = now.mode[m].enviroment;
        for (std::size_t e = 0; e < envs.size() && e < was.mode[m].enviroment.size(); ++e) {
            const Enviroment& env = envs[e];
            const Enviroment& old = was.mode[m].enviroment[e];
            if (env.environmentUnlocked == 1 && old.environmentUnlocked != 1)
                out.push_back(mode + " " + env.EnviromentName);
            for (std::size_t l = 0; l < env.levels.size() && l < old.levels.size(); ++l)
                if (env.levels[l].levelUnlocked == 1 && old.levels[l].levelUnlocked != 1)
                    out.push_back(mode + " " + env.levels[l].levelName);
        }
    }
    return out;
}

// A long run keeps the first lines and events of each kind (enough for any check or support
// question) and counts the rest, so the report's memory stays bounded.
constexpr std::size_t kMaxLines = 20000;
constexpr std::size_t kMaxEvents = 20000;

struct Collector {
    AirTimeCounter air;
    NitroWatcher nitro;
    LevelRunWatcher run;
    OpponentWatcher opponent;
    std::vector<std::string> lines;
    std::size_t linesDropped = 0;
    std::optional<engine::RecordingAnalytics> analytics;
};
Collector* g_collector = nullptr;

}  // namespace

void BeginRunReport(engine::World& world) {
    static Collector collector;
    g_collector = &collector;
    world.AddSubsystem(&collector.air);
    world.AddSubsystem(&collector.nitro);
    world.AddSubsystem(&collector.run);
    world.AddSubsystem(&collector.opponent);
    // Events are seen on their way to whatever service the run already has (once: a second
    // recorder would pass events on to itself).
    if (!collector.analytics) {
        collector.analytics.emplace(engine::Analytics::Service(), kMaxEvents);
        engine::Analytics::SetService(&*collector.analytics);
    }
    engine::log::SetSink([](std::string_view line) {
        if (g_collector->lines.size() < kMaxLines)
            g_collector->lines.emplace_back(line);
        else
            ++g_collector->linesDropped;
    });
}

bool WriteRunReport(engine::World& world, const std::string& path, std::string* error) {
    nlohmann::json r;
    const engine::Clock& c = world.clock();
    r["frames"] = c.frameCount;
    r["game_seconds"] = c.time;
    // Where the run ended, and the level the menus chose (1-based mode, 0-based environment and
    // level, as the progress record keeps them).
    r["scene"] = world.scenes().activeSceneBuildIndex();
    const PrefrencesManager& progress = PrefrencesManager::Shared();
    r["selection"] = {{"mode", progress.lastSelectedMode},
                      {"environment", progress.lastSelecteEnvironment},
                      {"level", progress.lastSelecteLevel}};
    // The bet race: the stake taken, the cash it left and the rival it was set against.
    if (progress.lastSelectedMode == 4)
        r["bet"] = {{"stake", progress.betAmount},
                    {"cash", progress.currentCash.cash},
                    {"rival", findMultiPlayer::OpponentName()}};
    BikeController* bike = Singleton<BikeController>::instance.get();
    engine::Vector3 p = bike ? bike->transform()->position() : engine::Vector3::zero();
    r["final_position"] = {p.x, p.y, p.z};
    r["final_speed"] = bike && bike->rgdbdy ? bike->rgdbdy->velocity().magnitude() : 0.0f;
    r["front_flips"] = bike ? bike->frontFlips() : 0;
    r["back_flips"] = bike ? bike->backFlips() : 0;
    r["air_time"] = g_collector ? g_collector->air.seconds : 0.0;
    // The bike's up direction at the end (y near 0: lying on its side) and whether it crashed.
    const engine::Vector3 up = bike ? bike->transform()->up() : engine::Vector3::up();
    r["final_up"] = {up.x, up.y, up.z};
    r["crashed"] = bike ? bike->isdead : false;
    if (g_collector) {
        const NitroWatcher& n = g_collector->nitro;
        r["nitro"] = {{"burns", n.burns},
                      {"flips_during", n.flipsDuring},
                      {"top_speed_after", n.topSpeedAfter},
                      {"speed_cap", bike ? bike->maxVelocityMagnitude : 0.0f}};
    }
    if (g_collector && g_collector->run.sawRun) {
        const LevelRunWatcher& w = g_collector->run;
        const PrefrencesManager& now = PrefrencesManager::Shared();
        r["won"] = w.won;
        r["bike"] = {{"number", w.bike}, {"name", BikeTuningOf(w.bike).name}, {"paint", w.paint}};
        r["rider"] = {{"number", w.rider},
                      {"name", RiderName(w.rider)},
                      {"outfit", w.outfit},
                      {"outfit_name", OutfitName(w.outfit)}};
        r["crashes"] = w.crashes;
        r["collectables"] = w.collectables;
        r["play_time"] = w.playTime;
        r["revive_offers"] = w.reviveOffers;
        r["revives"] = w.revives;
        r["revive_offer_open"] = w.reviveOfferOpen;
        const Level* l = w.LevelOf(now);
        r["stars"] = l ? l->totalStar.star : std::vector<int>{};
        nlohmann::json contracts = nlohmann::json::array();
        for (const auto& [kind, met] : w.contracts)
            contracts.push_back(Contract(kind, met));
        r["contracts"] = std::move(contracts);
        r["unlocked"] = w.before ? Unlocked(*w.before, now) : std::vector<std::string>{};
    }
    if (g_collector && g_collector->opponent.saw) {
        const OpponentWatcher& o = g_collector->opponent;
        const OpponentIdentity who = ReadOpponentIdentity();
        const LevelCompleteCheeckerForAI* finish = LevelCompleteCheeckerForAI::ins.get();
        nlohmann::json track = nlohmann::json::array();
        for (std::size_t i = 0; i < o.count; ++i) {
            const OpponentWatcher::Sample& s = o.samples[i];
            track.push_back({{"time", s.time},
                             {"distance", s.distance},
                             {"leading", s.leading},
                             {"drive", s.drive}});
        }
        nlohmann::json templ = nullptr;
        if (o.templateIndex >= 0 && o.templateIndex < kOpponentBikeCount)
            templ = {{"number", o.templateIndex},
                     {"name", OpponentLookOf(o.templateIndex).name},
                     {"bike", OpponentLookOf(o.templateIndex).bike}};
        r["opponent"] = {{"template", std::move(templ)},
                         {"name", who.name},
                         {"country", who.countryIndex},
                         {"finished", o.finished},
                         {"finish_time", o.finished ? nlohmann::json(o.finishTime) : nullptr},
                         {"race_decided", finish ? finish->once : false},
                         {"player_won", LevelCompleteCheeckerForAI::PlayerWon()},
                         {"front_flips", o.frontFlips},
                         {"back_flips", o.backFlips},
                         {"track", std::move(track)}};
    }
    // The scripted riders that took part (none outside the races against them).
    std::vector<Motorcycle_Controller_AI*> riders;
    world.FindObjectsOfType<Motorcycle_Controller_AI>(riders);
    if (!riders.empty()) {
        nlohmann::json list = nlohmann::json::array();
        for (const Motorcycle_Controller_AI* m : riders) {
            nlohmann::json one{{"name", m->extraAIname},
                               {"finished", m->crossedFinish},
                               {"reached_end_point", m->reachedEndPoint},
                               {"progress", m->Progress()}};
            if (const engine::Rigidbody* b = m->body.get()) {
                const engine::Vector3 at = b->position();
                one["position"] = {at.x, at.y, at.z};
                one["pitch"] = Motorcycle_Controller_AI::PitchOf(*b);
            }
            if (m->crossedFinish) one["finish_time"] = m->finishClock;
            list.push_back(std::move(one));
        }
        r["opponents"] = std::move(list);
    }
    const VideoStats& v = _ads_manager::stats;
    r["videos"] = {{"forced", engine::ForcedVideoOutcomeName(LocalVideoDefaults().forced)},
                   {"shown", v.shown},
                   {"watched", v.watched},
                   {"closed_early", v.closedEarly},
                   {"failed", v.failed},
                   {"no_video", v.noVideo}};
    r["log"] = g_collector ? g_collector->lines : std::vector<std::string>{};
    r["log_lines_dropped"] = g_collector ? g_collector->linesDropped : 0;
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
    r["analytics_dropped"] =
        g_collector && g_collector->analytics ? g_collector->analytics->dropped() : 0;
    // Log lines are valid UTF-8 already; event names come from the game, but a stray byte must
    // never cost the report: it is written as U+FFFD.
    const std::string text = r.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::string why;
    if (!engine::WriteWholeFile(path, text, why)) {
        if (error) *error = why;
        return false;
    }
    return true;
}

}  // namespace game
