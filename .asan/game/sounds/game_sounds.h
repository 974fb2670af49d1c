#pragma once
// The game's own sounds, all synthesised in code, by name. A clip is made the first time it is
// asked for (or read from the SoundCache folder, when one is set, which then keeps it for the
// next start) and shared afterwards (main thread only). Generation is deterministic: the same
// name always gives the same samples.
//
// Loops (play them with loop on; each joins its end to its start without a seam):
//   "engineIdle"      the bike ticking over, ~1500 rpm (engine sound item 0)
//   "engineLow"       driving loops at ~3200, ~5600 and ~8400 rpm (items 1 to 3), meant to be
//   "engineMid"       cross-faded by speed and bent by pitch
//   "engineHigh"
//   "nitro"           the nitro burn, hiss and roar
//   "musicMenu"       menu music, 96 BPM, 10 s
//   "musicGameplay"   level music, 128 BPM, 15 s
// One-shots:
//   "click"           menu button
//   "achievement"     purchase or unlock
//   "coin"            collectable picked up
//   "checkpoint"      checkpoint crossed
//   "blast"           explosion of a "blast" volume
//   "crash"           the bike hitting the ground
//   "landing"         a wheel landing after a jump
//   "win1", "win2"    finish jingles
//   "countdownBeep"   the countdown's 3, 2, 1
//   "countdownGo"     the countdown's final, higher "go"
//
// Levels: one-shots peak at 0.45 to 0.8 (clicks and beeps lowest, blast and crash highest),
// engine loops and nitro sit near RMS 0.15 and music near RMS 0.1, so none drowns another
// at equal source volumes.
#include <span>
#include <string_view>

#include "engine/audio/audio_clip.h"

namespace game {

class GameSounds {
  public:
    static constexpr int kSampleRate = 48000;

    static std::span<const std::string_view> Names();
    static bool IsLoop(std::string_view name);
    // The shared clip; nullptr and one log line for a name not in the catalogue.
    static engine::AudioClipPtr Get(std::string_view name);
    // A new clip, not cached (tests and offline rendering).
    static engine::AudioClipPtr Generate(std::string_view name);
    static void ClearCache();
};

}  // namespace game
