/*
 * Converts float frames to 16-bit samples and streams them to a file behind a provisional header.
 * Open writes that header, Write appends samples and counts frames, and Close goes back to fill in
 * the sizes, known only then. A failed write is remembered in failed_ and reported by Close, not
 * at the call where it happened.
 */
#include "engine/audio/wav_writer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/wav_codec.h"
#include "engine/base/log.h"

namespace engine {

WavWriter::~WavWriter() {
    Close();
}

bool WavWriter::Open(const std::string& path, int channels, int frequency) {
    // A writer can be reused: the previous file is finished before the new one starts.
    Close();
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        Log("Audio: cannot write " + path);
        return false;
    }
    path_ = path;
    channels_ = channels;
    frames_ = 0;
    failed_ = false;
    // The header of an empty file; Close rewrites it with the real sizes.
    std::vector<unsigned char> header = WavCodec::Encode(nullptr, 0, channels, frequency);
    failed_ = std::fwrite(header.data(), 1, header.size(), file_) != header.size();
    return true;
}

void WavWriter::Write(const float* interleaved, std::size_t frames) {
    if (!file_ || frames == 0) return;
    const std::size_t n = frames * channels_;
    if (scratch_.size() < n) scratch_.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        scratch_[i] = WavCodec::ToPcm16(interleaved[i]);
    // The file is little-endian like every platform we ship on.
    if (std::fwrite(scratch_.data(), sizeof(std::int16_t), n, file_) != n) failed_ = true;
    frames_ += frames;
}

bool WavWriter::Close() {
    // Closing again repeats the earlier outcome, and a writer that was never opened reports
    // success.
    if (!file_) return !failed_;
    // Two bytes per sample: 1000 stereo frames make 4000 data bytes, and the RIFF size below
    // becomes 4036.
    const std::uint64_t dataBytes = frames_ * channels_ * 2;
    auto put32 = [&](long offset, std::uint32_t x) {
        unsigned char b[4] = {static_cast<unsigned char>(x), static_cast<unsigned char>(x >> 8),
                              static_cast<unsigned char>(x >> 16),
                              static_cast<unsigned char>(x >> 24)};
        if (std::fseek(file_, offset, SEEK_SET) != 0 || std::fwrite(b, 1, 4, file_) != 4)
            failed_ = true;
    };
    // These offsets rely on the plain 44-byte header, whose RIFF size leaves out its first 8
    // bytes.
    put32(4, static_cast<std::uint32_t>(36 + dataBytes));
    put32(40, static_cast<std::uint32_t>(dataBytes));
    // Buffered data may reach the disk only here, so this result counts as a write too.
    if (std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
    if (failed_) Log("Audio: writing " + path_ + " failed");
    return !failed_;
}

bool WavWriter::WriteFile(const std::string& path, const float* interleaved, std::size_t frames,
                          int channels, int frequency) {
    WavWriter w;
    if (!w.Open(path, channels, frequency)) return false;
    w.Write(interleaved, frames);
    return w.Close();
}

}  // namespace engine
