#pragma once
// The two music loops, stereo, each a whole number of bars written into a circular buffer so
// notes ringing over the end are heard at the start and the loop joins without a seam.
//   - Menu: 96 BPM, four bars (10 s) of Am - F - C - G: electric piano, round bass, soft
//     drums and a flute melody with echoes.
//   - Gameplay: 128 BPM, eight bars (15 s) of Em - C - G - D twice: four-on-the-floor drums,
//     driving eighth-note bass, pad and off-beat stabs, and a pulse lead that varies its
//     phrase the second time round.
#include "game/sounds/sound_buffer.h"

namespace game {

class MusicSynth {
  public:
    static SoundBuffer Menu(int sampleRate);
    static SoundBuffer Gameplay(int sampleRate);
};

}  // namespace game
