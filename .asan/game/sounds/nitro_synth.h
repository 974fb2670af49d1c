#pragma once
// The nitro burn as a seamless loop: the hiss and roar of gas rushing through a nozzle, its
// colour sweeping slowly so it breathes rather than sounding like static. Built, like the
// engine loops, from periodic noise and periodic modulation with the filters settled over
// earlier periods, so it repeats without a seam.
#include "game/sounds/sound_buffer.h"

namespace game {

class NitroSynth {
  public:
    static SoundBuffer Render(int sampleRate, double seconds = 3.0);
};

}  // namespace game
