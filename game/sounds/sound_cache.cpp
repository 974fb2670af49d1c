/*
 * Keeps synthesised clips as raw 16-bit files in one directory, so later runs can skip the
 * synthesis. Each file starts with a header naming the format and the synthesiser, and Load treats
 * a file that does not match as absent, which makes the caller render and store it again. An empty
 * directory name turns both loading and storing off.
 */
#include "game/sounds/sound_cache.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <vector>

#include "engine/platform/paths.h"

namespace game {
namespace {

// Version 2: 16-bit samples (version 1 files held floats and now read as absent).
constexpr char kMagic[8] = {'S', 'B', 'S', 'O', 'U', 'N', 'D', '2'};

// Written and read as raw memory, so field order, sizes and byte order are the file format;
// changing them calls for a new magic. The samples field counts values over both channels, not
// frames.
struct Header {
    char magic[8];
    char synth[16];  // the first characters of the synthesiser's hash
    std::int32_t channels;
    std::int32_t frequency;
    std::int64_t samples;
};

std::string& Dir() {
    static std::string dir;
    return dir;
}

// Pads a short hash with zeros and cuts a long one at 16 characters. The result has no terminator,
// so it is compared with memcmp.
void SynthId(char (&out)[16]) {
    constexpr std::string_view kHash = STUNTBIKE_SYNTH_HASH;
    std::memset(out, 0, sizeof out);
    std::memcpy(out, kHash.data(), std::min(kHash.size(), sizeof out));
}

std::string PathOf(std::string_view name) {
    return Dir() + "/" + std::string(name) + ".pcm";
}

}  // namespace

void SoundCache::SetDir(std::string dir) {
    Dir() = std::move(dir);
}

const std::string& SoundCache::dir() {
    return Dir();
}

engine::AudioClipPtr SoundCache::Load(std::string_view name) {
    if (Dir().empty()) return nullptr;
    std::ifstream in(PathOf(name), std::ios::binary);
    if (!in) return nullptr;
    Header h{};
    char synth[16];
    SynthId(synth);
    // The header is checked before its sample count sizes the vector; the limit of 2^28 samples
    // caps that allocation at 512 MiB.
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h) ||
        std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 ||
        std::memcmp(h.synth, synth, sizeof synth) != 0 || (h.channels != 1 && h.channels != 2) ||
        h.frequency <= 0 || h.samples <= 0 || h.samples % h.channels != 0 ||
        h.samples > (std::int64_t{1} << 28))
        return nullptr;
    std::vector<std::int16_t> samples(static_cast<std::size_t>(h.samples));
    // A file cut short fails this read and counts as absent.
    if (!in.read(reinterpret_cast<char*>(samples.data()),
                 static_cast<std::streamsize>(samples.size() * sizeof(std::int16_t))))
        return nullptr;
    return std::make_shared<const engine::AudioClip>(std::string(name), std::move(samples),
                                                     h.channels, h.frequency);
}

void SoundCache::Store(const engine::AudioClip& clip) {
    if (Dir().empty() || !engine::Paths::EnsureDir(Dir())) return;
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    SynthId(h.synth);
    h.channels = clip.channels();
    h.frequency = clip.frequency();
    // Owns the converted samples while pcm points into them, so it must outlive the write below.
    const engine::AudioClipPtr rounded =
        clip.isPcm16() ? nullptr
                       : engine::AudioClip::CreatePcm16(clip.name(), clip.interleaved(),
                                                        clip.channels(), clip.frequency());
    const std::span<const std::int16_t> pcm = rounded ? rounded->pcm16() : clip.pcm16();
    h.samples = static_cast<std::int64_t>(pcm.size());
    const std::string path = PathOf(clip.name());
    // Written under a temporary name and renamed when complete, so an interrupted write does not
    // leave a partial file under the final name.
    const std::string part = path + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(pcm.data()),
                  static_cast<std::streamsize>(pcm.size() * sizeof(std::int16_t)));
        // Flushing brings out write errors, such as a full disk, before the rename; the inner
        // scope then closes the stream.
        if (!out.flush()) {
            out.close();
            std::remove(part.c_str());
            return;
        }
    }
    std::error_code ec;
    std::filesystem::rename(part, path, ec);
    if (ec) std::filesystem::remove(part, ec);
}

}  // namespace game
