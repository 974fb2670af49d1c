#pragma once
// Synthesised drums, each hit written into a buffer at a time in seconds. Every hit takes a
// seed so that a pattern sounds the same each time it is generated.
#include <cstdint>

#include "game/sounds/sound_buffer.h"

namespace game {

class DrumKit {
  public:
    static void Kick(SoundBuffer& b, double t, float gain);
    static void Snare(SoundBuffer& b, double t, float gain, std::uint32_t seed, float pan = 0);
    static void HiHat(SoundBuffer& b, double t, float gain, bool open, std::uint32_t seed,
                      float pan = 0.2f);
    static void Crash(SoundBuffer& b, double t, float gain, std::uint32_t seed, float pan = -0.2f);
};

}  // namespace game
