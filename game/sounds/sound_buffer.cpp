/*
 * Holds interleaved float samples that synthesisers add into and then finish with gain, fades and
 * trimming before turning them into a clip. Writes accumulate, so overlapping notes sum and may
 * pass 1 until a finishing step brings them down. The Add overloads decide whether a frame outside
 * the buffer is dropped or wrapped, and panning and mixing go through them to get the same
 * treatment.
 */
#include "game/sounds/sound_buffer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace game {

SoundBuffer::SoundBuffer(int sampleRate, int channels, std::int64_t frames, bool circular)
    : rate_(sampleRate), channels_(channels), frames_(frames), circular_(circular) {
    if (channels < 1 || channels > 2 || frames <= 0 || sampleRate <= 0)
        throw std::invalid_argument("SoundBuffer: bad shape");
    data_.assign(static_cast<std::size_t>(frames * channels), 0.0f);
}

SoundBuffer SoundBuffer::Seconds(int sampleRate, int channels, double seconds, bool circular) {
    return SoundBuffer(sampleRate, channels, std::llround(seconds * sampleRate), circular);
}

std::int64_t SoundBuffer::FrameAt(double seconds) const {
    return std::llround(seconds * rate_);
}

// Gives the position of the frame's first channel. In C++ the remainder keeps the sign, so in a
// circular buffer of 100 frames, frame -1 stays -1 and needs the addition to become 99. A buffer
// that is not circular needs a frame already in range.
std::size_t SoundBuffer::Index(std::int64_t frame) const {
    if (circular_) {
        frame %= frames_;
        if (frame < 0) frame += frames_;
    }
    return static_cast<std::size_t>(frame) * channels_;
}

void SoundBuffer::Add(std::int64_t frame, float mono) {
    if (!circular_ && (frame < 0 || frame >= frames_)) return;
    const std::size_t i = Index(frame);
    data_[i] += mono;
    if (channels_ == 2) data_[i + 1] += mono;
}

void SoundBuffer::Add(std::int64_t frame, float left, float right) {
    if (!circular_ && (frame < 0 || frame >= frames_)) return;
    const std::size_t i = Index(frame);
    if (channels_ == 1) {
        data_[i] += 0.5f * (left + right);
    } else {
        data_[i] += left;
        data_[i + 1] += right;
    }
}

void SoundBuffer::PanGains(float pan, float& left, float& right) {
    // Maps pan -1..1 to an angle of 0..pi/2. The squares of cosine and sine sum to 1, so power
    // stays constant; the centre gives about 0.707 on each side.
    const float a = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.25f * 3.14159265f;
    left = std::cos(a);
    right = std::sin(a);
}

void SoundBuffer::AddPanned(std::int64_t frame, float value, float pan) {
    if (channels_ == 1) return Add(frame, value);
    float l, r;
    PanGains(pan, l, r);
    Add(frame, value * l, value * r);
}

// Frames are added one for one without resampling, so both buffers need the same rate. A mono
// source goes to both sides, and a stereo source is averaged into a mono target.
void SoundBuffer::Mix(const SoundBuffer& other, std::int64_t frame, float gain) {
    for (std::int64_t f = 0; f < other.frames_; ++f) {
        const std::size_t j = static_cast<std::size_t>(f) * other.channels_;
        if (other.channels_ == 1)
            Add(frame + f, other.data_[j] * gain);
        else
            Add(frame + f, other.data_[j] * gain, other.data_[j + 1] * gain);
    }
}

void SoundBuffer::Scale(float gain) {
    for (float& x : data_)
        x *= gain;
}

double SoundBuffer::Peak() const {
    double p = 0;
    for (float x : data_)
        p = std::max(p, double(std::fabs(x)));
    return p;
}

double SoundBuffer::Rms() const {
    double s = 0;
    for (float x : data_)
        s += double(x) * x;
    return std::sqrt(s / double(data_.size()));
}

void SoundBuffer::NormalizePeak(float peak) {
    const double p = Peak();
    if (p > 0) Scale(static_cast<float>(peak / p));
}

void SoundBuffer::NormalizeRms(float rms, float maxPeak) {
    const double r = Rms(), p = Peak();
    if (r <= 0) return;
    double g = rms / r;
    // With RMS 0.1, peak 0.9, a target of 0.16 and a limit of 0.8, the gain of 1.6 would give a
    // peak of 1.44, so it drops to about 0.89.
    if (p * g > maxPeak) g = maxPeak / p;
    Scale(static_cast<float>(g));
}

void SoundBuffer::SoftClip(float ceiling) {
    for (float& x : data_)
        x = ceiling * std::tanh(x / ceiling);
}

void SoundBuffer::FadeIn(double seconds) {
    // The gain runs from 0 up to (n-1)/n. When n is 0 the loop does not run, so nothing is divided
    // by zero.
    const std::int64_t n = std::min(frames_, FrameAt(seconds));
    for (std::int64_t f = 0; f < n; ++f)
        for (int c = 0; c < channels_; ++c)
            data_[f * channels_ + c] *= float(f) / float(n);
}

void SoundBuffer::FadeOut(double seconds) {
    const std::int64_t n = std::min(frames_, FrameAt(seconds));
    for (std::int64_t k = 0; k < n; ++k) {
        // Counted back from the end, so the very last frame becomes exactly 0.
        const std::int64_t f = frames_ - 1 - k;
        for (int c = 0; c < channels_; ++c)
            data_[f * channels_ + c] *= float(k) / float(n);
    }
}

void SoundBuffer::TrimTail(float threshold, double keepSeconds) {
    std::int64_t last = frames_ - 1;
    // One loud channel is enough to keep a frame. Stopping at frame 0 leaves a silent buffer at
    // least one frame.
    while (last > 0) {
        bool loud = false;
        for (int c = 0; c < channels_; ++c)
            loud = loud || std::fabs(data_[last * channels_ + c]) > threshold;
        if (loud) break;
        --last;
    }
    // If the last loud frame of 1000 is 599 and the tail is 100 frames, 700 remain.
    const std::int64_t keep = std::min(frames_, last + 1 + FrameAt(keepSeconds));
    frames_ = std::max<std::int64_t>(keep, 1);
    data_.resize(static_cast<std::size_t>(frames_ * channels_));
}

engine::AudioClipPtr SoundBuffer::ToClip(std::string name) const {
    return engine::AudioClip::CreatePcm16(std::move(name), data_, channels_, rate_);
}

}  // namespace game
