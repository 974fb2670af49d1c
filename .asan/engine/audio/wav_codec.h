#pragma once
// Reading and writing RIFF WAVE data. Reading accepts PCM 8, 16, 24 and 32-bit integers and
// 32/64-bit floats (plain or "extensible" headers), mono or stereo; writing produces 16-bit PCM.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct DecodedAudio {
    std::vector<float> samples;  // interleaved, -1..1
    int channels = 0;
    int frequency = 0;
};

class WavCodec {
  public:
    // Returns false and sets `error` when the bytes are not a WAV file this codec reads.
    static bool Decode(const unsigned char* bytes, std::size_t size, DecodedAudio& out,
                       std::string& error);
    // The complete file image of interleaved float samples as 16-bit PCM (clamped, rounded).
    static std::vector<unsigned char> Encode(const float* interleaved, std::size_t frames,
                                             int channels, int frequency);
    static bool IsWav(const unsigned char* bytes, std::size_t size);
    // One sample as written: scaled by 32768, rounded and clamped.
    static std::int16_t ToPcm16(float x);
};

}  // namespace engine
