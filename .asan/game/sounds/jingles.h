#pragma once
// The finish-line jingles, stereo. Two, so that a finish does not always sound the same.
#include "game/sounds/sound_buffer.h"

namespace game {

class Jingles {
  public:
    // A brass fanfare rising through C major to a held top C, with a cymbal.
    static SoundBuffer Win1(int sampleRate);
    // Triplet call in D major answered by a rising arpeggio over the final chord.
    static SoundBuffer Win2(int sampleRate);
};

}  // namespace game
