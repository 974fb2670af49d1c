#pragma once
// The bike's engine as a seamless loop: a single-cylinder two-stroke firing once per turn of
// the crank. Each firing is a short pressure pulse with a burst of combustion noise; the
// pulses ring the exhaust's resonances (body, expansion chamber and the tinny rasp), pass a
// gentle saturation and a low-pass. The rpm drifts slowly and every cycle differs a little in
// length and strength, as a real engine does.
//
// Seamless by construction: the loop holds a whole number of cycles whose lengths add up to
// the loop exactly, the drift completes whole periods, and all randomness comes from tables
// indexed by cycle; the filters run over the repeating excitation until they settle, and the
// last period is kept, so the end flows into the start like any two neighbouring samples.
#include <cstdint>

#include "game/sounds/sound_buffer.h"

namespace game {

class EngineLoopSynth {
  public:
    struct Params {
        double rpm = 3000;
        double seconds = 2.0;          // loop length (rounded to whole samples)
        double wobble = 0.006;         // slow rpm drift, fraction of rpm
        double jitter = 0.01;          // cycle-to-cycle length variation
        double strengthJitter = 0.12;  // cycle-to-cycle strength variation
        double weakCycles = 0;         // share of weak firings: the lope of a slow idle
        double load = 0.5;             // 0..1: harder driving is brighter and raspier
        std::uint32_t seed = 1;
    };
    static SoundBuffer Render(const Params& p, int sampleRate = 48000);
};

}  // namespace game
