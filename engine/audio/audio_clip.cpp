/*
 * Turns WAV or Ogg Vorbis bytes, or samples already in memory, into immutable clips, and writes
 * clips back out as WAV. Load reads a file whole and hands it to LoadFromMemory, which picks a
 * decoder and passes the resulting floats to Create. Both constructors end in CheckShape, which
 * rejects a bad shape by throwing and sets the frame count. A clip fills at most one of its two
 * sample vectors, and ToFloats and SaveWav branch on which one it is.
 */
#include "engine/audio/audio_clip.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/audio/wav_codec.h"
#include "engine/audio/wav_writer.h"
#include "engine/base/log.h"

// The decoder itself is compiled into the system's stb library.
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace engine {
namespace {

bool DecodeOgg(const unsigned char* bytes, std::size_t size, DecodedAudio& out,
               std::string& error) {
    // stb_vorbis takes the length as an int, so a larger size would not survive the cast below.
    if (size > static_cast<std::size_t>(INT32_MAX)) {
        error = "file too large";
        return false;
    }
    int err = 0;
    stb_vorbis* v = stb_vorbis_open_memory(bytes, static_cast<int>(size), &err, nullptr);
    if (!v) {
        error = "not an Ogg Vorbis stream (error " + std::to_string(err) + ")";
        return false;
    }
    stb_vorbis_info info = stb_vorbis_get_info(v);
    // Checked before `out` is touched and before the division by the channel count; the decoder
    // has to be closed on this path too.
    if (info.channels < 1 || info.channels > 2) {
        stb_vorbis_close(v);
        error = "unsupported channel count " + std::to_string(info.channels);
        return false;
    }
    out.channels = info.channels;
    out.frequency = static_cast<int>(info.sample_rate);
    out.samples.clear();
    // The reported length only sizes the reservation; what the loop appends decides the real
    // length.
    const unsigned int expected = stb_vorbis_stream_length_in_samples(v);
    out.samples.reserve(static_cast<std::size_t>(expected) * info.channels);
    float chunk[4096];
    // Frames that fit the buffer: 4096 for mono, 2048 for stereo. The call takes its limit in
    // floats but returns frames per channel, hence the multiplications by the channel count.
    const int perCall = 4096 / info.channels;
    for (;;) {
        int frames = stb_vorbis_get_samples_float_interleaved(v, info.channels, chunk,
                                                              perCall * info.channels);
        if (frames <= 0) break;
        out.samples.insert(out.samples.end(), chunk, chunk + frames * info.channels);
    }
    stb_vorbis_close(v);
    return true;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int frequency)
    : name_(std::move(name)),
      data_(std::move(samples)),
      channels_(channels),
      frequency_(frequency) {
    CheckShape(data_.size());
}

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples, int channels,
                     int frequency)
    : name_(std::move(name)),
      pcm16_(std::move(samples)),
      channels_(channels),
      frequency_(frequency) {
    CheckShape(pcm16_.size());
}

// The channel check comes first because the later ones divide by it. Seven stereo samples are
// refused, eight give 4 frames, and zero samples pass as an empty clip.
void AudioClip::CheckShape(std::size_t count) {
    if (channels_ < 1 || channels_ > 2)
        throw std::invalid_argument("AudioClip: channels must be 1 or 2");
    if (frequency_ <= 0) throw std::invalid_argument("AudioClip: frequency must be positive");
    if (count % channels_ != 0)
        throw std::invalid_argument("AudioClip: sample count is not a whole number of frames");
    // The frame count is kept as an int, so this bound keeps the cast below exact.
    if (count / channels_ > static_cast<std::size_t>(INT32_MAX))
        throw std::invalid_argument("AudioClip: too long");
    frames_ = static_cast<int>(count / channels_);
}

AudioClipPtr AudioClip::Create(std::string name, std::vector<float> samples, int channels,
                               int frequency) {
    return std::make_shared<const AudioClip>(std::move(name), std::move(samples), channels,
                                             frequency);
}

AudioClipPtr AudioClip::CreatePcm16(std::string name, std::span<const float> samples, int channels,
                                    int frequency) {
    std::vector<std::int16_t> pcm(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
        pcm[i] = WavCodec::ToPcm16(samples[i]);
    return std::make_shared<const AudioClip>(std::move(name), std::move(pcm), channels, frequency);
}

std::vector<float> AudioClip::ToFloats() const {
    // An empty 16-bit clip also counts as a float clip here and gives back an empty vector.
    if (!isPcm16()) return data_;
    std::vector<float> out(pcm16_.size());
    // For example, -16384 becomes -0.5.
    for (std::size_t i = 0; i < pcm16_.size(); ++i)
        out[i] = static_cast<float>(pcm16_[i]) * kPcm16Scale;
    return out;
}

AudioClipPtr AudioClip::LoadFromMemory(std::string name, const void* bytes, std::size_t size) {
    const auto* b = static_cast<const unsigned char*>(bytes);
    DecodedAudio decoded;
    std::string error;
    bool ok = WavCodec::IsWav(b, size) ? WavCodec::Decode(b, size, decoded, error)
                                       : DecodeOgg(b, size, decoded, error);
    // The constructors accept an empty clip, but a file that decodes to nothing counts as a
    // failure.
    if (ok && decoded.samples.empty()) {
        ok = false;
        error = "no samples";
    }
    if (!ok) {
        Log("Audio: cannot decode " + name + ": " + error);
        return nullptr;
    }
    return Create(std::move(name), std::move(decoded.samples), decoded.channels, decoded.frequency);
}

AudioClipPtr AudioClip::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log("Audio: cannot open " + path);
        return nullptr;
    }
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    // The directory goes first so that a dot in it is never taken for the extension.
    // "sfx/door.open.wav" gives "door.open", while ".wav" keeps its name because its dot is at
    // index 0.
    std::string name = path;
    if (auto slash = name.find_last_of("/\\"); slash != std::string::npos)
        name = name.substr(slash + 1);
    if (auto dot = name.find_last_of('.'); dot != std::string::npos && dot > 0)
        name = name.substr(0, dot);
    return LoadFromMemory(std::move(name), bytes.data(), bytes.size());
}

bool AudioClip::SaveWav(const std::string& path) const {
    if (isPcm16()) {
        // WriteFile is given floats, so a 16-bit clip is widened into a local copy that lives
        // until the call returns.
        const std::vector<float> samples = ToFloats();
        return WavWriter::WriteFile(path, samples.data(), static_cast<std::size_t>(frames_),
                                    channels_, frequency_);
    }
    return WavWriter::WriteFile(path, data_.data(), static_cast<std::size_t>(frames_), channels_,
                                frequency_);
}

}  // namespace engine
