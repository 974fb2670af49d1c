/*
 * Serves the game's sounds by name from one table that pairs each name with a loop flag and a
 * function that synthesises it. Get looks in the in-memory map first, then in the disk cache, and
 * synthesises only when both miss, filling the faster stores on the way back. The name list and
 * the loop query read the same table, so a new sound needs just one new entry.
 */
#include "game/sounds/game_sounds.h"

#include <array>
#include <cstdint>
#include <iterator>
#include <map>
#include <string>

#include "engine/base/log.h"
#include "game/sounds/engine_loop_synth.h"
#include "game/sounds/impact_sounds.h"
#include "game/sounds/jingles.h"
#include "game/sounds/music_synth.h"
#include "game/sounds/nitro_synth.h"
#include "game/sounds/sound_cache.h"
#include "game/sounds/ui_sounds.h"

namespace game {
namespace {

constexpr int kRate = GameSounds::kSampleRate;

// Renders a two-second engine loop. Normalising to a common RMS of 0.16 keeps the engine loops
// about equally loud whatever their rpm, unless the 0.8 peak limit holds one lower.
SoundBuffer Engine(double rpm, double wobble, double jitter, double strength, double weak,
                   double load, std::uint32_t seed) {
    EngineLoopSynth::Params p;
    p.rpm = rpm;
    p.seconds = 2.0;
    p.wobble = wobble;
    p.jitter = jitter;
    p.strengthJitter = strength;
    p.weakCycles = weak;
    p.load = load;
    p.seed = seed;
    SoundBuffer b = EngineLoopSynth::Render(p, kRate);
    b.NormalizeRms(0.16f, 0.8f);
    return b;
}

// A plain function pointer is enough because the lambdas in the table capture nothing, which also
// lets the table be constexpr.
struct Entry {
    std::string_view name;
    bool loop;
    SoundBuffer (*make)();
};

// The idle lopes (uneven, with weak firings); the higher the rpm, the steadier and brighter.
constexpr Entry kEntries[] = {
    {"engineIdle", true, [] { return Engine(1500, 0.025, 0.03, 0.25, 0.08, 0.1, 11); }},
    {"engineLow", true, [] { return Engine(3200, 0.008, 0.012, 0.15, 0.02, 0.35, 12); }},
    {"engineMid", true, [] { return Engine(5600, 0.006, 0.008, 0.1, 0.0, 0.6, 13); }},
    {"engineHigh", true, [] { return Engine(8400, 0.005, 0.006, 0.08, 0.0, 0.9, 14); }},
    {"nitro", true, [] { return NitroSynth::Render(kRate); }},
    {"click", false, [] { return UiSounds::Click(kRate); }},
    {"achievement", false, [] { return UiSounds::Achievement(kRate); }},
    {"coin", false, [] { return UiSounds::Coin(kRate); }},
    {"spray", false, [] { return UiSounds::Spray(kRate); }},
    {"checkpoint", false, [] { return UiSounds::Checkpoint(kRate); }},
    {"blast", false, [] { return ImpactSounds::Blast(kRate); }},
    {"crash", false, [] { return ImpactSounds::Crash(kRate); }},
    {"landing", false, [] { return ImpactSounds::Landing(kRate); }},
    {"win1", false, [] { return Jingles::Win1(kRate); }},
    {"win2", false, [] { return Jingles::Win2(kRate); }},
    {"countdownBeep", false, [] { return UiSounds::CountdownBeep(kRate); }},
    {"countdownGo", false, [] { return UiSounds::CountdownGo(kRate); }},
    {"musicMenu", true, [] { return MusicSynth::Menu(kRate); }},
    {"musicGameplay", true, [] { return MusicSynth::Gameplay(kRate); }},
};

// Built at compile time from the table, in table order. It has static storage, so the span that
// Names returns stays valid for the whole run.
constexpr auto kNames = [] {
    std::array<std::string_view, std::size(kEntries)> names{};
    for (std::size_t i = 0; i < names.size(); ++i)
        names[i] = kEntries[i].name;
    return names;
}();

const Entry* Find(std::string_view name) {
    for (const Entry& e : kEntries)
        if (e.name == name) return &e;
    return nullptr;
}

// The transparent std::less<> lets find take a string_view without building a string for each
// lookup.
std::map<std::string, engine::AudioClipPtr, std::less<>>& Cache() {
    static std::map<std::string, engine::AudioClipPtr, std::less<>> cache;
    return cache;
}

}  // namespace

std::span<const std::string_view> GameSounds::Names() {
    return kNames;
}

bool GameSounds::IsLoop(std::string_view name) {
    const Entry* e = Find(name);
    // An unknown name counts as not looping and is not logged here.
    return e && e->loop;
}

engine::AudioClipPtr GameSounds::Generate(std::string_view name) {
    const Entry* e = Find(name);
    if (!e) {
        engine::Log("GameSounds: no sound named \"" + std::string(name) + "\"");
        return nullptr;
    }
    return e->make().ToClip(std::string(name));
}

engine::AudioClipPtr GameSounds::Get(std::string_view name) {
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    engine::AudioClipPtr clip = SoundCache::Load(name);
    // A clip made here is already 16-bit, the format the disk cache keeps, so later runs load the
    // same samples.
    if (!clip) {
        clip = Generate(name);
        if (clip) SoundCache::Store(*clip);
    }
    // A null result is not remembered, so asking again for an unknown name searches and logs
    // again.
    if (clip) cache.emplace(std::string(name), clip);
    return clip;
}

// Empties the in-memory map only: files on disk stay, and clips still held elsewhere live on
// through their shared pointers.
void GameSounds::ClearCache() {
    Cache().clear();
}

}  // namespace game
