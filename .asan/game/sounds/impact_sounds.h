#pragma once
// Explosions and crashes. Mono.
#include "game/sounds/sound_buffer.h"

namespace game {

class ImpactSounds {
  public:
    // A barrel blast: a falling low thump, a roar of noise whose brightness dies away, a long
    // rumble and crackling debris.
    static SoundBuffer Blast(int sampleRate);
    // The bike hitting the ground: a dull thud, a smack and the metal ringing and rattling.
    static SoundBuffer Crash(int sampleRate);
    // A wheel landing: the tyre's low thump, the fork bottoming with a short knock and a
    // little chain slap.
    static SoundBuffer Landing(int sampleRate);
};

}  // namespace game
