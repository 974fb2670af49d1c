/*
 * Composes two short stereo tunes by placing notes and drum hits at computed times in one buffer.
 * Each method derives every start time from one small time unit, so changing that unit shifts the
 * tempo of melody, bass and drums together. The buffers are longer than the notes to leave room
 * for their ends, and Finish then trims, fades and levels the result.
 */
#include "game/sounds/jingles.h"

#include "game/sounds/drum_kit.h"
#include "game/sounds/synth_voices.h"

namespace game {
namespace {

// The order matters: the fade must lie on the end left by the trim, and the peak is set last
// because clipping and fading change it.
void Finish(SoundBuffer& b) {
    b.SoftClip(0.95f);
    b.TrimTail(0.0005f, 0.02);
    b.FadeOut(0.08);
    b.NormalizePeak(0.7f);
}

}  // namespace

SoundBuffer Jingles::Win1(int sampleRate) {
    SoundBuffer b = SoundBuffer::Seconds(sampleRate, 2, 3.4, false);
    const double e = 0.11;  // an eighth note
    struct Note {
        double at, dur, note;
    };
    // Start and length are in units of e, the pitch is a MIDI note. The last entry, at 7 for 11
    // units, must match hold and len below, or the chord and top note come apart.
    const Note melody[] = {{0, 0.9, 67}, {1, 0.9, 72}, {2, 0.9, 76}, {3, 1.8, 79},
                           {5, 0.9, 76}, {6, 0.9, 79}, {7, 11, 84}};
    for (const Note& n : melody)
        SynthVoices::Brass(b, n.at * e, n.dur * e, n.note, 0.5f, 0);
    // The final chord under the top note.
    const double hold = 7 * e, len = 11 * e;
    SynthVoices::Brass(b, hold, len, 76, 0.3f, -0.4f);
    SynthVoices::Brass(b, hold, len, 67, 0.3f, 0.4f);
    SynthVoices::Brass(b, hold, len, 72, 0.25f, 0.1f);
    SynthVoices::Bass(b, hold, len, 48, 0.45f);
    SynthVoices::Bass(b, 3 * e, 1.8 * e, 43, 0.35f);
    SynthVoices::Bell(b, hold, 96, 0.2f, 0.5f, 1.2);
    SynthVoices::Bell(b, hold + 0.05, 100, 0.15f, -0.5f, 1.2);
    DrumKit::Snare(b, 3 * e, 0.35f, 1);
    DrumKit::Snare(b, 5 * e, 0.3f, 2);
    DrumKit::Snare(b, 6 * e, 0.35f, 3);
    DrumKit::Kick(b, hold, 0.7f);
    DrumKit::Crash(b, hold, 0.35f, 4);
    Finish(b);
    return b;
}

SoundBuffer Jingles::Win2(int sampleRate) {
    SoundBuffer b = SoundBuffer::Seconds(sampleRate, 2, 3.6, false);
    const double t = 0.13;  // a triplet
    for (int i = 0; i < 3; ++i)
        SynthVoices::Lead(b, i * t, 0.09, 69, 0.4f, 0);
    SynthVoices::Lead(b, 3 * t, 0.28, 78, 0.4f, 0);
    SynthVoices::Lead(b, 5.5 * t, 0.1, 76, 0.35f, 0);
    SynthVoices::Lead(b, 6.3 * t, 0.1, 78, 0.35f, 0);
    // 7.2 * 0.13 = 0.936 s, where the lead, pad chord, bass, kick and cymbal all land.
    const double top = 7.2 * t;
    SynthVoices::Lead(b, top, 1.1, 81, 0.42f, 0);
    for (double note : {62.0, 66.0, 69.0, 74.0})
        SynthVoices::Pad(b, top, 1.1, note, 0.22f, 0, 9);
    const double arp[5] = {74, 78, 81, 86, 90};
    // The bells enter 60 ms apart and move across the stereo field from -0.6 to 0.6.
    for (int i = 0; i < 5; ++i)
        SynthVoices::Bell(b, top + 0.06 * i, arp[i], 0.25f, -0.6f + 0.3f * i, 0.9);
    SynthVoices::Bass(b, 3 * t, 0.35, 45, 0.4f);
    SynthVoices::Bass(b, top, 1.1, 50, 0.5f);
    DrumKit::Kick(b, 3 * t, 0.55f);
    DrumKit::Kick(b, top, 0.7f);
    DrumKit::Snare(b, 5.5 * t, 0.25f, 5);
    DrumKit::Snare(b, 6.3 * t, 0.3f, 6);
    DrumKit::Crash(b, top, 0.35f, 7);
    Finish(b);
    return b;
}

}  // namespace game
