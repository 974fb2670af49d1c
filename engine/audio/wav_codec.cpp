/*
 * Converts between WAV bytes and interleaved float samples. Decode checks the RIFF header, walks
 * the chunks to collect the format fields and a pointer to the sample data, validates them, and
 * only then fills the output through ReadSample. Encode goes the other way, writing a fixed
 * 44-byte header and then 16-bit PCM through ToPcm16. Multi-byte values pass through the
 * little-endian helpers, so neither direction depends on the host's byte order or on aligned
 * input.
 */
#include "engine/audio/wav_codec.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace engine {
namespace {

// Each byte is widened before its shift, so a top byte of 0x80 or more never lands in a signed
// int's sign bit. Bytes 44 AC 00 00 give 0xAC44, which is 44100.
std::uint32_t U32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
std::uint16_t U16(const unsigned char* p) {
    return std::uint16_t(p[0] | p[1] << 8);
}

void PutU32(std::vector<unsigned char>& v, std::uint32_t x) {
    for (int i = 0; i < 4; ++i)
        v.push_back(static_cast<unsigned char>(x >> (8 * i)));
}
void PutU16(std::vector<unsigned char>& v, std::uint16_t x) {
    v.push_back(static_cast<unsigned char>(x));
    v.push_back(static_cast<unsigned char>(x >> 8));
}
// A chunk's four-letter name. Byte by byte: GCC 12 mistakes an insert of a brace list into a
// reserved vector for an overflow.
void PutTag(std::vector<unsigned char>& v, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i)
        v.push_back(static_cast<unsigned char>(tag[i]));
}

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Relies on Decode having checked the width: a float that is not 32 bits wide is read as 8 bytes,
// and an integer width without its own case is read as 4.
float ReadSample(const unsigned char* p, int bits, bool isFloat) {
    if (isFloat) {
        if (bits == 32) {
            float f;
            std::uint32_t u = U32(p);
            std::memcpy(&f, &u, 4);
            return f;
        }
        std::uint64_t u = U32(p) | std::uint64_t(U32(p + 4)) << 32;
        double d;
        std::memcpy(&d, &u, 8);
        return static_cast<float>(d);
    }
    switch (bits) {
        case 8:
            // 8-bit WAV samples are unsigned with silence at 128, so 0 gives -1.0, 128 gives 0 and
            // 255 gives about 0.992.
            return (static_cast<int>(p[0]) - 128) / 128.0f;
        case 16:
            return static_cast<std::int16_t>(U16(p)) / 32768.0f;
        case 24: {
            // The three bytes go into the top of the word so that their sign bit becomes bit 31,
            // and the shift back down extends it: FF FF FF becomes 0xFFFFFF00, then -1.
            std::int32_t v = std::int32_t(std::uint32_t(p[0]) << 8 | std::uint32_t(p[1]) << 16 |
                                          std::uint32_t(p[2]) << 24) >>
                             8;
            return v / 8388608.0f;
        }
        default:
            // Divided as a double because a float cannot hold every 32-bit integer; the value is
            // rounded once, at the final cast.
            return static_cast<float>(static_cast<std::int32_t>(U32(p)) / 2147483648.0);
    }
}

}  // namespace

std::int16_t WavCodec::ToPcm16(float x) {
    // The same scale as reading (/ 32768), so a round trip is off by half a step at most.
    const long v = std::lround(double(x) * 32768.0);
    // Full scale needs the clamp: 1.0 scales to 32768, one more than fits, and becomes 32767,
    // while -1.0 fits exactly.
    return static_cast<std::int16_t>(std::clamp(v, -32768L, 32767L));
}

bool WavCodec::IsWav(const unsigned char* bytes, std::size_t size) {
    return size >= 12 && std::memcmp(bytes, "RIFF", 4) == 0 &&
           std::memcmp(bytes + 8, "WAVE", 4) == 0;
}

bool WavCodec::Decode(const unsigned char* bytes, std::size_t size, DecodedAudio& out,
                      std::string& error) {
    if (!IsWav(bytes, size)) {
        error = "not a RIFF WAVE file";
        return false;
    }
    int channels = 0, frequency = 0, bits = 0;
    bool isFloat = false, haveFormat = false;
    const unsigned char* data = nullptr;
    std::size_t dataSize = 0;
    std::size_t at = 12;
    // Chunks are walked with every length checked against the bytes left, so a truncated or
    // hostile file ends the walk instead of reading past the buffer.
    while (at + 8 <= size) {
        const unsigned char* id = bytes + at;
        std::size_t len = U32(bytes + at + 4);
        std::size_t body = at + 8;
        // Cannot wrap below zero, because the loop condition guarantees that the 8-byte chunk
        // header fits.
        std::size_t avail = size - body;
        if (std::memcmp(id, "fmt ", 4) == 0) {
            if (len < 16 || len > avail) {
                error = "bad format chunk";
                return false;
            }
            const unsigned char* f = bytes + body;
            std::uint16_t tag = U16(f);
            channels = U16(f + 2);
            frequency = static_cast<int>(U32(f + 4));
            bits = U16(f + 14);
            // The extensible form keeps the real tag in the first two bytes of the sub-format, 24
            // bytes into the body. A shorter chunk keeps the tag 0xFFFE and is refused below.
            if (tag == kFormatExtensible && len >= 40) tag = U16(f + 24);  // sub-format GUID
            if (tag == kFormatFloat) {
                isFloat = true;
            } else if (tag != kFormatPcm) {
                error = "unsupported sample format " + std::to_string(tag);
                return false;
            }
            haveFormat = true;
        } else if (std::memcmp(id, "data", 4) == 0) {
            data = bytes + body;
            dataSize = std::min(len, avail);  // tolerate a writer that never patched the size
        }
        // A chunk that claims more than is left has to be the last one; for data, the clamped size
        // above is kept.
        if (len > avail) break;
        at = body + len + (len & 1);  // chunks are padded to even lengths
    }
    if (!haveFormat || !data) {
        error = haveFormat ? "no data chunk" : "no format chunk";
        return false;
    }
    if (channels < 1 || channels > 2) {
        error = "unsupported channel count " + std::to_string(channels);
        return false;
    }
    // A stored rate above the int range turns negative in the cast and is caught here too.
    if (frequency <= 0 || frequency > 384000) {
        error = "bad sample rate";
        return false;
    }
    bool bitsOk = isFloat ? (bits == 32 || bits == 64)
                          : (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    if (!bitsOk) {
        error = "unsupported sample width " + std::to_string(bits);
        return false;
    }
    const std::size_t stride = static_cast<std::size_t>(bits / 8) * channels;
    // Whole frames only: 10 bytes of 16-bit stereo have a stride of 4, giving 2 frames and leaving
    // 2 bytes unread. The checks above keep the stride from being zero.
    const std::size_t frames = dataSize / stride;
    out.channels = channels;
    out.frequency = frequency;
    out.samples.resize(frames * channels);
    for (std::size_t i = 0; i < frames * channels; ++i)
        out.samples[i] = ReadSample(data + i * (bits / 8), bits, isFloat);
    return true;
}

std::vector<unsigned char> WavCodec::Encode(const float* interleaved, std::size_t frames,
                                            int channels, int frequency) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(frames * channels * 2);
    std::vector<unsigned char> v;
    v.reserve(44 + dataBytes);
    PutTag(v, "RIFF");
    // The RIFF size leaves out its own tag and size field, so it counts 36 of the 44 header bytes
    // plus the data.
    PutU32(v, 36 + dataBytes);
    PutTag(v, "WAVE");
    PutTag(v, "fmt ");
    PutU32(v, 16);
    PutU16(v, kFormatPcm);
    PutU16(v, static_cast<std::uint16_t>(channels));
    PutU32(v, static_cast<std::uint32_t>(frequency));
    // Bytes per second, then bytes per frame: 176400 and 4 for 44100 Hz stereo.
    PutU32(v, static_cast<std::uint32_t>(frequency * channels * 2));
    PutU16(v, static_cast<std::uint16_t>(channels * 2));
    PutU16(v, 16);
    PutTag(v, "data");
    PutU32(v, dataBytes);
    for (std::size_t i = 0; i < frames * channels; ++i) {
        PutU16(v, static_cast<std::uint16_t>(ToPcm16(interleaved[i])));
    }
    return v;
}

}  // namespace engine
