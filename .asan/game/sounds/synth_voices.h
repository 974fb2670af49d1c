#pragma once
// Pitched instruments for the music and jingles. A note is written into a buffer at `t`
// seconds, lasting `dur` seconds (plus its release), at a MIDI note number (69 = A4, 440 Hz).
#include <cstdint>

#include "game/sounds/sound_buffer.h"

namespace game {

class SynthVoices {
  public:
    static double MidiHz(double note);

    // Round, plucky bass: saw and square through a low-pass that closes after the attack.
    static void Bass(SoundBuffer& b, double t, double dur, double note, float gain);
    // Electric piano (two-operator FM): warm chords for the menu.
    static void EPiano(SoundBuffer& b, double t, double dur, double note, float gain, float pan);
    // Three detuned saws, slow attack: sustained chords under the gameplay music.
    static void Pad(SoundBuffer& b, double t, double dur, double note, float gain, float pan,
                    std::uint32_t seed);
    // Short filtered saw: off-beat chord stabs.
    static void Pluck(SoundBuffer& b, double t, double dur, double note, float gain, float pan);
    // Pulse-wave lead with delayed vibrato.
    static void Lead(SoundBuffer& b, double t, double dur, double note, float gain, float pan);
    // Soft flute-like lead (triangle, breath and vibrato) for the menu.
    static void Flute(SoundBuffer& b, double t, double dur, double note, float gain, float pan,
                      std::uint32_t seed);
    // Brass-like swell for fanfares.
    static void Brass(SoundBuffer& b, double t, double dur, double note, float gain, float pan);
    // A struck bell or glockenspiel bar; rings for about `decay` seconds.
    static void Bell(SoundBuffer& b, double t, double note, float gain, float pan,
                     double decay = 1.0);
};

}  // namespace game
