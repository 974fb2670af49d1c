#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/audio/audio_clip.h"

namespace engine {

namespace {

constexpr std::uint32_t kLoopFlag = 1;
constexpr std::uint32_t kPausedFlag = 2;
constexpr double kFixedOne = 4294967296.0;  // positions are 32.32 fixed-point clip frames

std::uint32_t Flags(const VoiceParams& p) {
    return (p.loop ? kLoopFlag : 0) | (p.paused ? kPausedFlag : 0);
}

inline float Sample(float x) {
    return x;
}
inline float Sample(std::int16_t x) {
    return static_cast<float>(x) * AudioClip::kPcm16Scale;
}

// Adds up to `n` frames of one clip into `out` (stereo), the gain moving by `dg` per frame.
// Returns the frames produced: fewer than `n` when a non-looping clip runs out.
template <int C, class S>
int MixSpan(const S* data, std::uint32_t frames, bool loop, std::uint64_t& position,
            std::uint64_t step, float* out, int n, float& gain, float dg) {
    const std::uint64_t len = std::uint64_t(frames) << 32;
    const std::uint64_t lastStart = std::uint64_t(frames - 1) << 32;
    constexpr float kFrac = 1.0f / 4294967296.0f;
    // Locals, not the references: `gain` could alias the output as far as the compiler knows.
    std::uint64_t pos = position;
    float g = gain;
    int i = 0;
    while (i < n) {
        if (pos >= len) {
            if (!loop) break;
            pos %= len;
        }
        if (pos < lastStart) {
            // Frames whose right-hand neighbour is inside the clip: the hot loop, no checks.
            std::uint64_t m = step ? (lastStart - 1 - pos) / step + 1 : std::uint64_t(n - i);
            const int count = static_cast<int>(std::min<std::uint64_t>(m, std::uint64_t(n - i)));
            float* o = out + 2 * i;
            for (int k = 0; k < count; ++k) {
                const std::uint32_t idx = static_cast<std::uint32_t>(pos >> 32);
                const float f = static_cast<float>(static_cast<std::uint32_t>(pos)) * kFrac;
                if constexpr (C == 1) {
                    const float a = Sample(data[idx]), b = Sample(data[idx + 1]);
                    const float v = (a + (b - a) * f) * g;
                    o[2 * k] += v;
                    o[2 * k + 1] += v;
                } else {
                    const S* p = data + 2 * idx;
                    const float l0 = Sample(p[0]), r0 = Sample(p[1]);
                    o[2 * k] += (l0 + (Sample(p[2]) - l0) * f) * g;
                    o[2 * k + 1] += (r0 + (Sample(p[3]) - r0) * f) * g;
                }
                g += dg;
                pos += step;
            }
            i += count;
        } else {
            // The last frame interpolates towards the loop start, or towards silence.
            const std::uint32_t idx = frames - 1;
            const float f = static_cast<float>(static_cast<std::uint32_t>(pos)) * kFrac;
            for (int c = 0; c < 2; ++c) {
                const int ch = C == 1 ? 0 : c;
                const float a = Sample(data[C * idx + ch]);
                const float b = loop ? Sample(data[ch]) : 0.0f;
                out[2 * i + c] += (a + (b - a) * f) * g;
            }
            g += dg;
            pos += step;
            ++i;
        }
    }
    position = pos;
    gain = g;
    return i;
}

int MixClip(const AudioClip& clip, bool loop, std::uint64_t& pos, std::uint64_t step, float* out,
            int n, float& g, float dg) {
    const auto frames = static_cast<std::uint32_t>(clip.samples());
    if (clip.isPcm16()) {
        const std::int16_t* pcm = clip.pcm16().data();
        if (clip.channels() == 1) return MixSpan<1>(pcm, frames, loop, pos, step, out, n, g, dg);
        return MixSpan<2>(pcm, frames, loop, pos, step, out, n, g, dg);
    }
    if (clip.channels() == 1)
        return MixSpan<1>(clip.data(), frames, loop, pos, step, out, n, g, dg);
    return MixSpan<2>(clip.data(), frames, loop, pos, step, out, n, g, dg);
}

}  // namespace

struct alignas(64) AudioMixer::Slot {
    // Control -> render, published together by `seq` (odd while being written).
    std::atomic<std::uint32_t> seq{0};
    std::atomic<const AudioClip*> clip{nullptr};
    std::atomic<double> startFrame{0};
    // Control -> render, read at every block.
    std::atomic<float> volume{0};
    std::atomic<float> pitch{1};
    std::atomic<std::uint32_t> flags{0};
    // Render -> control.
    std::atomic<std::uint32_t> playingSeq{0};  // the start the render side is playing
    std::atomic<std::uint32_t> endedSeq{0};    // the start that has run out
    std::atomic<double> position{0};
};

// Render-side state of one voice; only the render side touches it.
struct AudioMixer::Live {
    std::uint32_t seq = 0;
    const AudioClip* clip = nullptr;
    std::uint64_t pos = 0;
    std::uint64_t step = 0;
    float gain = 0;
    bool loop = false;
    bool ended = true;
    // What the voice played before a restart or stop, faded out within the next block so the
    // change does not click.
    const AudioClip* tailClip = nullptr;
    std::uint64_t tailPos = 0;
    std::uint64_t tailStep = 0;
    float tailGain = 0;
    bool tailLoop = false;
    // Advanced and published with no clip to play: the next advances have nothing to do until
    // the control side starts the voice again.
    bool idleAdvanced = false;
};

AudioMixer::AudioMixer(int voiceCount, int sampleRate)
    : voiceCount_(voiceCount),
      sampleRate_(sampleRate),
      slots_(new Slot[static_cast<std::size_t>(std::max(voiceCount, 0))]),
      live_(new Live[static_cast<std::size_t>(std::max(voiceCount, 0))]) {
    if (voiceCount <= 0) throw std::invalid_argument("AudioMixer: voiceCount must be positive");
    if (sampleRate <= 0) throw std::invalid_argument("AudioMixer: sampleRate must be positive");
}

AudioMixer::~AudioMixer() = default;

void AudioMixer::SetSampleRate(int rate) {
    if (rate > 0) sampleRate_ = rate;
}

void AudioMixer::SetMasterVolume(float volume) {
    masterVolume_.store(std::isfinite(volume) ? std::max(volume, 0.0f) : 0.0f,
                        std::memory_order_relaxed);
}

void AudioMixer::SetPaused(bool paused) {
    paused_.store(paused, std::memory_order_relaxed);
}

void AudioMixer::SetParams(int voice, const VoiceParams& p) {
    Slot& s = slots_[voice];
    s.volume.store(std::isfinite(p.volume) ? std::max(p.volume, 0.0f) : 0.0f,
                   std::memory_order_relaxed);
    s.pitch.store(std::isfinite(p.pitch) ? std::clamp(p.pitch, 0.0f, kMaxPitch) : 1.0f,
                  std::memory_order_relaxed);
    s.flags.store(Flags(p), std::memory_order_relaxed);
}

void AudioMixer::Start(int voice, const AudioClip* clip, double startFrame,
                       const VoiceParams& params) {
    Slot& s = slots_[voice];
    const std::uint32_t seq = s.seq.load(std::memory_order_relaxed);  // we are the only writer
    s.seq.store(seq + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    s.clip.store(clip, std::memory_order_relaxed);
    s.startFrame.store(std::max(startFrame, 0.0), std::memory_order_relaxed);
    SetParams(voice, params);
    // Sequentially consistent so that a block started after a later read of blocksStarted()
    // is sure to see this start (the clip bookkeeping relies on it).
    s.seq.store(seq + 2, std::memory_order_seq_cst);
}

VoiceStatus AudioMixer::Status(int voice) const {
    const Slot& s = slots_[voice];
    const std::uint32_t mine = s.seq.load(std::memory_order_relaxed);
    if (s.playingSeq.load(std::memory_order_acquire) != mine) {
        // Not picked up yet: the voice is where it was asked to start.
        return {s.startFrame.load(std::memory_order_relaxed),
                s.clip.load(std::memory_order_relaxed) == nullptr};
    }
    return {s.position.load(std::memory_order_relaxed),
            s.endedSeq.load(std::memory_order_acquire) == mine};
}

std::uint64_t AudioMixer::StepFor(const AudioClip& clip, float pitch) const {
    const double ratio = double(clip.frequency()) / double(sampleRate_) * double(pitch);
    return static_cast<std::uint64_t>(ratio * kFixedOne + 0.5);
}

void AudioMixer::Adopt(int voice, bool keepTail) {
    Slot& s = slots_[voice];
    Live& v = live_[voice];
    const std::uint32_t s1 = s.seq.load(std::memory_order_seq_cst);
    if (s1 == v.seq) return;
    v.idleAdvanced = false;
    // Caught in the middle of a write: the old clip may be let go at any moment after this
    // block, so the voice falls silent now and takes up the new start next block.
    auto drop = [&] {
        v.clip = nullptr;
        v.ended = true;
    };
    if (s1 & 1) return drop();
    const AudioClip* clip = s.clip.load(std::memory_order_relaxed);
    const double start = s.startFrame.load(std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_acquire);
    if (s.seq.load(std::memory_order_relaxed) != s1) return drop();
    if (keepTail && v.clip && !v.ended && v.gain > 0) {
        v.tailClip = v.clip;
        v.tailPos = v.pos;
        v.tailStep = v.step;
        v.tailGain = v.gain;
        v.tailLoop = v.loop;
    }
    v.seq = s1;
    v.clip = clip;
    v.gain = 0;
    v.ended = clip == nullptr;
    v.pos = 0;
    if (clip) {
        const double len = clip->samples();
        const bool loop = (s.flags.load(std::memory_order_relaxed) & kLoopFlag) != 0;
        double frame = start;
        if (frame >= len) {
            if (loop && len > 0)
                frame = std::fmod(frame, len);
            else
                v.ended = true;
        }
        if (!v.ended) v.pos = static_cast<std::uint64_t>(frame * kFixedOne);
        if (len == 0) v.ended = true;
    }
    if (v.ended) s.endedSeq.store(v.seq, std::memory_order_release);
}

void AudioMixer::Publish(int voice) {
    Slot& s = slots_[voice];
    const Live& v = live_[voice];
    s.position.store(double(v.pos) / kFixedOne, std::memory_order_relaxed);
    if (v.ended) s.endedSeq.store(v.seq, std::memory_order_release);
    s.playingSeq.store(v.seq, std::memory_order_release);
}

void AudioMixer::Skip(Live& v, std::uint64_t frames) {
    const auto len = static_cast<unsigned __int128>(v.clip->samples()) << 32;
    unsigned __int128 pos = v.pos + static_cast<unsigned __int128>(frames) * v.step;
    if (pos >= len) {
        if (!v.loop) {
            v.ended = true;
            return;
        }
        pos %= len;
    }
    v.pos = static_cast<std::uint64_t>(pos);
}

void AudioMixer::MixVoice(Live& v, float target, bool holding, float* out, int frames) {
    int done = 0;
    if (v.gain != target) {
        const int ramp = std::min(kRampFrames, frames);
        float g = v.gain;
        done = MixClip(*v.clip, v.loop, v.pos, v.step, out, ramp, g, (target - v.gain) / ramp);
        v.gain = target;
        if (done < ramp) {
            v.ended = true;
            return;
        }
    }
    const int rest = frames - done;
    if (rest <= 0) return;
    if (target > 0) {
        float g = target;
        if (MixClip(*v.clip, v.loop, v.pos, v.step, out + 2 * done, rest, g, 0) < rest)
            v.ended = true;
    } else if (!holding) {
        Skip(v, std::uint64_t(rest));  // muted: silent, but time goes on
    }
}

void AudioMixer::Render(float* out, int frames) {
    blocksStarted_.fetch_add(1, std::memory_order_seq_cst);
    std::fill(out, out + std::size_t(frames) * kChannels, 0.0f);
    const float master = masterVolume_.load(std::memory_order_relaxed);
    const bool allPaused = paused_.load(std::memory_order_relaxed);
    for (int i = 0; i < voiceCount_; ++i) {
        Live& v = live_[i];
        Slot& s = slots_[i];
        Adopt(i, true);
        if (v.tailClip) {
            const int n = std::min(kRampFrames, frames);
            float g = v.tailGain;
            MixClip(*v.tailClip, v.tailLoop, v.tailPos, v.tailStep, out, n, g, -v.tailGain / n);
            v.tailClip = nullptr;
        }
        if (v.clip && !v.ended) {
            const std::uint32_t flags = s.flags.load(std::memory_order_relaxed);
            v.loop = (flags & kLoopFlag) != 0;
            v.step = StepFor(*v.clip, s.pitch.load(std::memory_order_relaxed));
            // Held voices (paused, or pitch 0) fade out and then keep their place.
            const bool holding = allPaused || (flags & kPausedFlag) || v.step == 0;
            const float target = holding ? 0.0f : s.volume.load(std::memory_order_relaxed) * master;
            if (!(holding && v.gain == 0)) MixVoice(v, target, holding, out, frames);
        }
        Publish(i);
    }
    for (std::size_t k = 0; k < std::size_t(frames) * kChannels; ++k)
        out[k] = std::clamp(out[k], -1.0f, 1.0f);
    blocksFinished_.fetch_add(1, std::memory_order_release);
}

void AudioMixer::Advance(double seconds) {
    blocksStarted_.fetch_add(1, std::memory_order_seq_cst);
    const bool allPaused = paused_.load(std::memory_order_relaxed);
    const double exact =
        (std::isfinite(seconds) && seconds > 0 && !allPaused ? seconds : 0.0) * sampleRate_ +
        advanceCarry_;
    const double whole = std::floor(exact);
    advanceCarry_ = exact - whole;
    const auto frames = static_cast<std::uint64_t>(whole);
    const float master = masterVolume_.load(std::memory_order_relaxed);
    for (int i = 0; i < voiceCount_; ++i) {
        Live& v = live_[i];
        Slot& s = slots_[i];
        if (v.idleAdvanced && s.seq.load(std::memory_order_seq_cst) == v.seq) continue;
        Adopt(i, false);
        v.tailClip = nullptr;
        if (v.clip && !v.ended) {
            const std::uint32_t flags = s.flags.load(std::memory_order_relaxed);
            v.loop = (flags & kLoopFlag) != 0;
            v.step = StepFor(*v.clip, s.pitch.load(std::memory_order_relaxed));
            const bool holding = allPaused || (flags & kPausedFlag) || v.step == 0;
            // Rendering after an advance starts at the level reached, without a ramp.
            v.gain = holding ? 0.0f : s.volume.load(std::memory_order_relaxed) * master;
            if (!holding && frames > 0) Skip(v, frames);
        }
        Publish(i);
        v.idleAdvanced = !v.clip || v.ended;
    }
    blocksFinished_.fetch_add(1, std::memory_order_release);
}

}  // namespace engine
