/*
 * Checks how clips are made, stored, saved and loaded, and that an offline render writes what was
 * asked for. WAV images are put together byte by byte in memory, so each sample format and each
 * kind of damage can be tried without files on disk. Tests that need real files write them into a
 * temporary folder that goes away with the test. Bad shapes given to a constructor throw, while
 * files that cannot be read give a null clip and a single log line.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/offline_render.h"
#include "engine/audio/synth/signal_stats.h"
#include "engine/audio/wav_codec.h"
#include "engine/base/log.h"
#include "tests/engine/audio/audio_test_util.h"
#include "tests/engine/audio/tone_ogg.h"

using namespace engine;

namespace {

// A folder that lives as long as this object. Its name holds that of the running test, so it has
// to be created inside a test body, where current_test_info is not null.
class TempDir {
  public:
    TempDir() {
        path_ = std::filesystem::temp_directory_path() /
                ("audio_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                 "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(path_);
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

// Low byte first, as WAV wants it; the casts drop the higher bits, so 0x1234 becomes 34 12.
void Put16(std::vector<unsigned char>& v, unsigned x) {
    v.push_back(static_cast<unsigned char>(x));
    v.push_back(static_cast<unsigned char>(x >> 8));
}
void Put32(std::vector<unsigned char>& v, std::uint32_t x) {
    Put16(v, x & 0xFFFF);
    Put16(v, x >> 16);
}

// A WAV image with the given format tag and raw sample bytes.
std::vector<unsigned char> Wav(unsigned tag, int channels, int rate, int bits,
                               const std::vector<unsigned char>& data) {
    std::vector<unsigned char> v = {'R', 'I', 'F', 'F'};
    // The size counts what follows this field: 4 bytes for WAVE, 24 for the format chunk and 8 for
    // the data chunk's header make 36, then the samples.
    Put32(v, std::uint32_t(36 + data.size()));
    v.insert(v.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(v, 16);
    Put16(v, tag);
    Put16(v, unsigned(channels));
    Put32(v, std::uint32_t(rate));
    // Bytes per second: 16000 for 16-bit mono at 8000 Hz.
    Put32(v, std::uint32_t(rate * channels * bits / 8));
    Put16(v, unsigned(channels * bits / 8));
    Put16(v, unsigned(bits));
    v.insert(v.end(), {'d', 'a', 't', 'a'});
    Put32(v, std::uint32_t(data.size()));
    v.insert(v.end(), data.begin(), data.end());
    return v;
}

// samples() counts frames, not single values: 88200 floats in stereo are 44100 frames, one second
// at that rate.
TEST(AudioClip, ShapeIsCheckedAndLengthFollowsFromFrames) {
    auto clip = AudioClip::Create("c", std::vector<float>(44100 * 2), 2, 44100);
    EXPECT_EQ(clip->samples(), 44100);
    EXPECT_FLOAT_EQ(clip->length(), 1.0f);
    EXPECT_THROW(AudioClip("odd", std::vector<float>(3), 2, 48000), std::invalid_argument);
    // Ten values divide evenly by five, so only the channel count can be the reason to refuse
    // this.
    EXPECT_THROW(AudioClip("five", std::vector<float>(10), 5, 48000), std::invalid_argument);
    EXPECT_THROW(AudioClip("rate", std::vector<float>(10), 1, 0), std::invalid_argument);
}

TEST(AudioClip, WavRoundTripKeepsSamplesToSixteenBits) {
    TempDir dir;
    std::vector<float> s;
    for (int i = 0; i < 1000; ++i) {
        s.push_back(std::sin(i * 0.05f) * 0.8f);
        s.push_back(i % 2 ? 1.5f : -1.5f);  // out of range: clamped when written
    }
    AudioClip clip("rt", s, 2, 32000);
    ASSERT_TRUE(clip.SaveWav(dir.File("rt.wav")));
    auto back = AudioClip::Load(dir.File("rt.wav"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name(), "rt");
    EXPECT_EQ(back->channels(), 2);
    EXPECT_EQ(back->frequency(), 32000);
    ASSERT_EQ(back->samples(), 1000);
    // Steps by whole frames: the left value is the sine, within one 16-bit step, and the right one
    // was clamped to full scale on either side.
    for (std::size_t i = 0; i < s.size(); i += 2) {
        ASSERT_NEAR(back->interleaved()[i], s[i], 1.0 / 32767);
        ASSERT_NEAR(std::fabs(back->interleaved()[i + 1]), 1.0, 1.0 / 32767);
    }
}

TEST(AudioClip, A16BitClipRoundsAsAWavFileAndSavesExactly) {
    struct Case {
        float in;
        std::int16_t stored;
    };
    // Values are scaled by 32768, rounded and clamped. 1.0 would be 32768 and is held at 32767,
    // -0.7 gives -22937.6 and so -22938, and 1/65536 is exactly half a step and goes up to 1.
    const Case cases[] = {{0.0f, 0},       {0.5f, 16384},     {-0.25f, -8192},
                          {-1.0f, -32768}, {1.0f, 32767},     {1.5f, 32767},
                          {-3.0f, -32768}, {1.0f / 65536, 1}, {-0.7f, -22938}};
    std::vector<float> in;
    for (const Case& c : cases)
        in.push_back(c.in);
    // Nine cases and this zero make ten values, hence the five frames expected below.
    in.push_back(0.0f);  // a whole number of stereo frames
    auto clip = AudioClip::CreatePcm16("pcm", in, 2, 22050);
    ASSERT_TRUE(clip->isPcm16());
    EXPECT_TRUE(clip->interleaved().empty());
    EXPECT_EQ(clip->samples(), 5);
    const std::vector<float> floats = clip->ToFloats();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].in);
        EXPECT_EQ(clip->pcm16()[i], cases[i].stored);
        // Compared exactly, since a 16-bit integer divided by a power of two has an exact float
        // value.
        EXPECT_EQ(floats[i], cases[i].stored / 32768.0f);
    }
    TempDir dir;
    ASSERT_TRUE(clip->SaveWav(dir.File("pcm.wav")));
    auto back = AudioClip::Load(dir.File("pcm.wav"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->channels(), 2);
    EXPECT_EQ(back->frequency(), 22050);
    // The samples are already 16-bit, so saving them loses nothing more.
    EXPECT_EQ(std::vector<float>(back->interleaved().begin(), back->interleaved().end()), floats);
    EXPECT_THROW(AudioClip("odd", std::vector<std::int16_t>(3), 2, 48000), std::invalid_argument);
}

TEST(AudioClip, DecodesTheCommonWavSampleFormats) {
    struct Case {
        const char* what;
        std::vector<unsigned char> file;
        std::vector<float> want;
    };
    float f = -0.25f;
    std::uint32_t fb;
    // Copies the bits of the float unchanged, so Put32 can write them as a file would hold them.
    std::memcpy(&fb, &f, 4);
    std::vector<unsigned char> floatData;
    Put32(floatData, fb);
    Put32(floatData, 0x3F000000);  // 0.5
    // 8-bit samples are unsigned around 128, so 192 is 64/128, or 0.5. The wider ones are signed,
    // low byte first: 0x4000 is 16384/32768, also 0.5.
    std::vector<Case> cases = {
        {"8-bit", Wav(1, 1, 8000, 8, {0, 128, 192}), {-1.0f, 0.0f, 0.5f}},
        {"16-bit", Wav(1, 1, 8000, 16, {0x00, 0x40, 0x00, 0xC0}), {0.5f, -0.5f}},
        {"24-bit", Wav(1, 1, 8000, 24, {0x00, 0x00, 0x40, 0x00, 0x00, 0xE0}), {0.5f, -0.25f}},
        {"32-bit", Wav(1, 1, 8000, 32, {0, 0, 0, 0x40, 0, 0, 0, 0x80}), {0.5f, -1.0f}},
        {"float", Wav(3, 1, 8000, 32, floatData), {-0.25f, 0.5f}},
    };
    for (const Case& c : cases) {
        auto clip = AudioClip::LoadFromMemory(c.what, c.file.data(), c.file.size());
        ASSERT_TRUE(clip) << c.what;
        ASSERT_EQ(std::size_t(clip->samples()), c.want.size()) << c.what;
        for (std::size_t i = 0; i < c.want.size(); ++i)
            EXPECT_NEAR(clip->interleaved()[i], c.want[i], 1e-6) << c.what << " sample " << i;
    }
}

TEST(AudioClip, BrokenFilesAreRefusedWithOneLogLine) {
    auto good = Wav(1, 1, 8000, 16, {0x00, 0x40, 0x00, 0xC0});
    auto truncatedFormat = good;
    // Byte 30 lies inside the format chunk, whose fields run from 20 to 35.
    truncatedFormat.resize(30);
    auto hugeChunk = good;
    // Bytes 16 to 19 are the format chunk's length, which now claims far more than the file holds.
    hugeChunk[16] = 0xFF, hugeChunk[17] = 0xFF, hugeChunk[18] = 0xFF, hugeChunk[19] = 0x7F;
    // 24 bytes are two whole frames of six 16-bit channels, so the data fits and only the channel
    // count is wrong.
    auto sixChannels = Wav(1, 6, 8000, 16, std::vector<unsigned char>(24));
    auto adpcm = Wav(2, 1, 8000, 4, {1, 2, 3, 4});
    auto noData = Wav(1, 1, 8000, 16, {});
    const std::string garbage = "definitely not a sound";
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    std::vector<Case> cases = {{"truncated", truncatedFormat},
                               {"huge chunk", hugeChunk},
                               {"six channels", sixChannels},
                               {"adpcm", adpcm},
                               {"no samples", noData},
                               {"garbage", {garbage.begin(), garbage.end()}},
                               {"empty", {}}};
    for (const Case& c : cases) {
        // Made anew for each case, so the count covers that case alone.
        LogCapture log;
        EXPECT_FALSE(AudioClip::LoadFromMemory(c.what, c.bytes.data(), c.bytes.size())) << c.what;
        EXPECT_EQ(log.lines().size(), 1u) << c.what;
    }
    LogCapture log;
    EXPECT_FALSE(AudioClip::Load("/nonexistent/dir/sound.wav"));
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST(AudioClip, DecodesOggVorbis) {
    auto clip =
        AudioClip::LoadFromMemory("tone", audio_test::kToneOgg, sizeof(audio_test::kToneOgg));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_NEAR(clip->length(), 0.2, 0.01);
    auto s = clip->interleaved();
    EXPECT_NEAR(SignalStats::DominantFrequency(s, 1, 22050, 500, 800, 1), 660, 3);
    // A sine of peak 0.5 has an RMS of about 0.354. The window starts at sample 1000 of roughly
    // 4410 and stays clear of both ends.
    EXPECT_NEAR(SignalStats::Rms(s.subspan(1000, 2000)), 0.5 / std::sqrt(2.0), 0.05);

    TempDir dir;
    {
        // The inner scope closes the stream, so all bytes are on disk before the file is loaded.
        std::ofstream out(dir.File("tone.ogg"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(audio_test::kToneOgg),
                  sizeof(audio_test::kToneOgg));
    }
    auto fromFile = AudioClip::Load(dir.File("tone.ogg"));
    ASSERT_TRUE(fromFile);
    EXPECT_EQ(fromFile->samples(), clip->samples());
}

TEST(OfflineRender, WritesWhatTheMixerPlays) {
    TempDir dir;
    auto tone = audio_test::Sine(0.25, 1000, 0.5f);
    VoiceParams p;
    p.loop = true;
    ASSERT_TRUE(RenderToWav(*tone, dir.File("loop.wav"), 1.5, p));
    auto back = AudioClip::Load(dir.File("loop.wav"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->channels(), 2);
    // 1.5 s at 48000 frames per second, six times the length of the tone.
    EXPECT_EQ(back->samples(), 72000);
    auto s = back->interleaved();
    // Skips the first 1000 stereo frames. If the tone stopped after one pass, the silence behind
    // it would pull the RMS far below 0.354.
    EXPECT_NEAR(SignalStats::Rms(s.subspan(2000)), 0.5 / std::sqrt(2.0), 0.01)
        << "the loop goes on for the whole render";
    LogCapture log;
    EXPECT_FALSE(RenderToWav(*tone, "/nonexistent/dir/x.wav", 1.0));
    EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
