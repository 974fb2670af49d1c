#pragma once
// Streams interleaved float frames to a 16-bit PCM WAV file, so long offline renders need no
// buffer of their own. The header's sizes are patched on Close.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace engine {

class WavWriter {
  public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // False (and one log line) when the file cannot be created.
    bool Open(const std::string& path, int channels, int frequency);
    void Write(const float* interleaved, std::size_t frames);
    // Finishes the header; false when a write failed along the way.
    bool Close();
    bool isOpen() const { return file_ != nullptr; }
    std::uint64_t framesWritten() const { return frames_; }

    // One-call form for a buffer already in memory.
    static bool WriteFile(const std::string& path, const float* interleaved, std::size_t frames,
                          int channels, int frequency);

  private:
    std::FILE* file_ = nullptr;
    std::string path_;
    int channels_ = 0;
    std::uint64_t frames_ = 0;
    bool failed_ = false;
    std::vector<std::int16_t> scratch_;  // conversion buffer, grown only by larger writes
};

}  // namespace engine
