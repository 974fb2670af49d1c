/*
 * Sequences two loops from note tables, bar by bar, into circular stereo buffers. Each bar adds
 * its chords, bass and drums to mix, while the melody goes to a separate lead buffer so that only
 * it gets echoes. After the last bar the dry lead is mixed in, AddEchoes adds its delayed copies,
 * and Master clips and levels the whole. Times in the tables are in beats and become seconds only
 * when a voice is called.
 */
#include "game/sounds/music_synth.h"

#include <cmath>
#include <cstdint>

#include "game/sounds/drum_kit.h"
#include "game/sounds/synth_voices.h"

namespace game {
namespace {

struct Note {
    double beat;  // within the bar
    double dur;   // beats
    double note;  // MIDI
};

// Echoes of `dry` added to `out`, alternating sides. On a circular buffer a shift is exact, so
// the echoes of the last notes wrap around to the start with the rest of the loop.
void AddEchoes(SoundBuffer& out, const SoundBuffer& dry, double delaySeconds, float feedback,
               int taps) {
    // Both buffers must be stereo, as samples are read in pairs. Every tap reads dry and not out,
    // so dry has to be a separate buffer; otherwise echoes already written would be echoed again.
    const std::int64_t d = dry.FrameAt(delaySeconds);
    float gain = 1.0f;
    for (int k = 1; k <= taps; ++k) {
        // The gain falls geometrically: a feedback of 0.35 gives 0.35, 0.12, 0.043 and 0.015 over
        // four taps.
        gain *= feedback;
        const bool swap = k % 2 == 1;
        for (std::int64_t f = 0; f < dry.frames(); ++f) {
            const float l = dry.samples()[static_cast<std::size_t>(f * 2)];
            const float r = dry.samples()[static_cast<std::size_t>(f * 2 + 1)];
            out.Add(f + k * d, (swap ? r : l) * gain, (swap ? l : r) * gain);
        }
    }
}

// Clipping comes first because it changes the RMS that the next call sets.
void Master(SoundBuffer& b, float rms) {
    b.SoftClip(0.9f);
    b.NormalizeRms(rms, 0.85f);
}

}  // namespace

SoundBuffer MusicSynth::Menu(int sampleRate) {
    // One beat is 0.625 s and a bar 2.5 s, so four bars fill exactly 10 s.
    const double beat = 60.0 / 96.0, bar = 4 * beat;
    const int bars = 4;
    SoundBuffer mix = SoundBuffer::Seconds(sampleRate, 2, bars * bar, true);
    SoundBuffer lead = SoundBuffer::Seconds(sampleRate, 2, bars * bar, true);

    // Am - F - C - G.
    const double roots[4] = {45, 41, 48, 43};
    const double chords[4][3] = {{57, 60, 64}, {57, 60, 65}, {55, 60, 64}, {55, 59, 62}};
    // The {0, 0, 0} entries only fill up the rows; the duration check in the loop skips them.
    const Note melody[4][6] = {
        {{0, 1, 76}, {1, 0.5, 74}, {1.5, 0.5, 72}, {2, 1.5, 69}, {3.5, 0.5, 72}, {0, 0, 0}},
        {{0, 0.5, 72}, {0.5, 0.5, 74}, {1, 1, 76}, {2, 0.5, 72}, {2.5, 1.5, 69}, {0, 0, 0}},
        {{0, 1, 79}, {1, 1, 76}, {2, 0.5, 74}, {2.5, 1, 72}, {3.5, 0.5, 74}, {0, 0, 0}},
        {{0, 1.5, 74}, {1.5, 0.5, 71}, {2, 1, 67}, {3, 0.5, 71}, {3.5, 0.5, 74}, {0, 0, 0}}};
    // Here the third value is not a MIDI note but semitones above the bar's root: in the first
    // bar, 45 + 7 gives 52.
    const Note bassLine[5] = {
        {0, 1.25, 0}, {1.5, 0.45, 0}, {2, 0.9, 7}, {3, 0.45, 12}, {3.5, 0.45, 7}};
    // Each flute note, snare and hat takes the next seed, so their noise differs from hit to hit
    // yet repeats on every render. A bar uses 5 + 2 + 8 = 15 of them; adding a note shifts the
    // seeds of everything after it.
    std::uint32_t seed = 1;
    for (int b = 0; b < bars; ++b) {
        const double t0 = b * bar;
        for (double hit : {0.0, 2.5})
            for (int v = 0; v < 3; ++v)
                SynthVoices::EPiano(mix, t0 + hit * beat, 1.4 * beat, chords[b][v], 0.2f,
                                    -0.3f + 0.3f * v);
        for (const Note& n : bassLine)
            SynthVoices::Bass(mix, t0 + n.beat * beat, n.dur * beat, roots[b] + n.note, 0.27f);
        for (const Note& n : melody[b])
            if (n.dur > 0)
                SynthVoices::Flute(lead, t0 + n.beat * beat, n.dur * beat * 0.95, n.note, 0.27f,
                                   0.15f, seed++);
        DrumKit::Kick(mix, t0, 0.42f);
        DrumKit::Kick(mix, t0 + 1.75 * beat, 0.27f);
        DrumKit::Kick(mix, t0 + 2 * beat, 0.38f);
        DrumKit::Snare(mix, t0 + beat, 0.22f, seed++, -0.1f);
        DrumKit::Snare(mix, t0 + 3 * beat, 0.24f, seed++, -0.1f);
        for (int h = 0; h < 8; ++h) {
            // The last eighth of the bar is an open hat, leading into the next bar.
            const bool open = h == 7;
            DrumKit::HiHat(mix, t0 + h * 0.5 * beat, h % 2 ? 0.13f : 0.2f, open, seed++, 0.3f);
        }
    }
    mix.Mix(lead, 0, 1.0f);
    // The delay of three quarters of a beat is about 0.47 s, which puts the echoes between the
    // beats.
    AddEchoes(mix, lead, 0.75 * beat, 0.35f, 4);
    Master(mix, 0.1f);
    return mix;
}

SoundBuffer MusicSynth::Gameplay(int sampleRate) {
    const double beat = 60.0 / 128.0, bar = 4 * beat;
    const int bars = 8;
    SoundBuffer mix = SoundBuffer::Seconds(sampleRate, 2, bars * bar, true);
    SoundBuffer lead = SoundBuffer::Seconds(sampleRate, 2, bars * bar, true);

    // Em - C - G - D, twice.
    const double roots[4] = {40, 36, 43, 38};
    const double chords[4][3] = {{64, 67, 71}, {64, 67, 72}, {62, 67, 71}, {62, 66, 69}};
    // Rows with fewer than eight notes are filled with zeros by the language, and the duration
    // check skips those entries. Unlike the chords, the riff has a row for each of the eight bars.
    const Note riff[8][8] = {
        {{0, 0.5, 71},
         {0.5, 0.5, 76},
         {1, 0.5, 79},
         {1.5, 0.5, 76},
         {2, 0.5, 78},
         {2.5, 0.5, 76},
         {3, 1, 74}},
        {{0, 0.75, 76}, {0.75, 0.75, 79}, {1.5, 0.5, 76}, {2, 1, 72}, {3, 0.5, 74}, {3.5, 0.5, 76}},
        {{0, 0.5, 74}, {0.5, 0.5, 79}, {1, 1, 83}, {2, 0.5, 81}, {2.5, 0.5, 79}, {3, 1, 74}},
        {{0, 1, 78}, {1, 0.5, 81}, {1.5, 0.5, 78}, {2, 1.5, 74}},
        {{0, 0.5, 83},
         {0.5, 0.5, 79},
         {1, 0.5, 76},
         {1.5, 0.5, 79},
         {2, 0.5, 83},
         {2.5, 0.5, 86},
         {3, 1, 83}},
        {{0, 0.75, 84}, {0.75, 0.75, 83}, {1.5, 0.5, 79}, {2, 1, 76}, {3, 0.5, 79}, {3.5, 0.5, 83}},
        {{0, 0.5, 86}, {0.5, 0.5, 83}, {1, 1, 79}, {2, 0.5, 81}, {2.5, 0.5, 83}, {3, 1, 86}},
        {{0, 0.5, 78},
         {0.5, 0.5, 76},
         {1, 0.5, 74},
         {1.5, 0.5, 71},
         {2, 0.5, 69},
         {2.5, 0.5, 71},
         {3, 0.5, 74},
         {3.5, 0.5, 76}}};
    std::uint32_t seed = 100;
    for (int b = 0; b < bars; ++b) {
        const double t0 = b * bar;
        // The four chords repeat, so bar 5 (b = 4) is back at the first one.
        const int c = b % 4;
        for (int v = 0; v < 3; ++v) {
            SynthVoices::Pad(mix, t0, 3.8 * beat, chords[c][v], 0.07f, -0.5f + 0.5f * v, seed++);
            // The stabs play the chord an octave up, halfway between the kicks, and are panned
            // opposite to the pad voice of the same note.
            for (double off : {0.5, 1.5, 2.5, 3.5})
                SynthVoices::Pluck(mix, t0 + off * beat, 0.22 * beat, chords[c][v] + 12, 0.09f,
                                   0.4f - 0.4f * v);
        }
        // Eight eighth notes per bar; steps 2 and 6 jump up an octave, one and three beats into
        // the bar, together with the snares.
        for (int e = 0; e < 8; ++e) {
            const double step = e % 4 == 2 ? 12 : 0;  // an octave pop on each "and" of 2 and 4
            SynthVoices::Bass(mix, t0 + e * 0.5 * beat, 0.42 * beat, roots[c] + step, 0.25f);
        }
        for (const Note& n : riff[b])
            if (n.dur > 0)
                SynthVoices::Lead(lead, t0 + n.beat * beat, n.dur * beat * 0.9, n.note, 0.22f,
                                  -0.1f);
        for (int k = 0; k < 4; ++k)
            DrumKit::Kick(mix, t0 + k * beat, 0.45f);
        DrumKit::Snare(mix, t0 + beat, 0.38f, seed++);
        DrumKit::Snare(mix, t0 + 3 * beat, 0.4f, seed++);
        if (b == bars - 1) {  // a fill into the top of the loop
            DrumKit::Snare(mix, t0 + 3.5 * beat, 0.25f, seed++);
            DrumKit::Snare(mix, t0 + 3.75 * beat, 0.3f, seed++);
        }
        for (int h = 0; h < 16; ++h) {
            // Of the sixteenths, h = 2, 6, 10 and 14 fall halfway between the kicks and are the
            // loud open hats; the others stay quiet and closed.
            const bool offbeat = h % 4 == 2;
            DrumKit::HiHat(mix, t0 + h * 0.25 * beat, offbeat ? 0.16f : (h % 2 ? 0.06f : 0.09f),
                           offbeat, seed++, 0.3f);
        }
        // A cymbal marks the start of each pass through the chords.
        if (b == 0 || b == 4) DrumKit::Crash(mix, t0, 0.18f, seed++);
    }
    mix.Mix(lead, 0, 1.0f);
    AddEchoes(mix, lead, 0.75 * beat, 0.3f, 3);
    Master(mix, 0.11f);
    return mix;
}

}  // namespace game
