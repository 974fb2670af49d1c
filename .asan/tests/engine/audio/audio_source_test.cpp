/*
 * Drives audio sources in a world with no sound device and checks their playback state, position,
 * level and use of voices. Stepping the world moves playback forward, while the mixer is rendered
 * by hand when a test needs to hear the result. Settings such as volume and pitch are plain fields
 * that take effect once a frame has run, so tests change them, step, and then look. Some tests
 * build a second world to control the order in which world, audio system and sources come and go.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/synth/signal_stats.h"
#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "tests/engine/audio/audio_test_util.h"

using namespace engine;
using audio_test::Sine;

namespace {

// A headless world with audio; frames of 20 ms.
class AudioSourceTest : public ::testing::Test {
  protected:
    // The listener's volume and pause are static and outlive a test, so they are reset both before
    // and after each one.
    void SetUp() override {
        AudioListener::volume = 1.0f;
        AudioListener::pause = false;
    }
    void TearDown() override {
        AudioListener::volume = 1.0f;
        AudioListener::pause = false;
    }
    // Play-on-awake is turned off so that playback begins only when the test asks for it. The
    // world owns the source.
    AudioSource* MakeSource(AudioClipPtr clip, bool loop = false) {
        auto* s = GameObject::Create("speaker")->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->clip = std::move(clip);
        s->loop = loop;
        return s;
    }
    void Run(double seconds, float dt = 0.02f) {
        // Rounded, not truncated, so that 0.06 s at 0.02 s stays 3 frames even if the division
        // lands slightly below 3.
        for (int i = 0, n = int(std::lround(seconds / dt)); i < n; ++i)
            world.Frame(dt);
    }
    // The next `frames` of the mix, rendered on this thread (allowed: there is no device).
    std::vector<float> Listen(int frames = 4800) {
        // Two interleaved channels, hence two floats per frame. The default 4800 frames are 0.1 s
        // at 48 kHz.
        std::vector<float> out(std::size_t(frames) * 2);
        audio.mixer().Render(out.data(), frames);
        return out;
    }

    World world;
    // Declared after the world it is built on, and therefore destroyed before it.
    AudioSystem audio{world};
};

TEST_F(AudioSourceTest, PlayPauseUnPauseStopOverTime) {
    AudioSource* s = MakeSource(Sine(1.0, 440));
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    Run(0.4);
    EXPECT_NEAR(s->time(), 0.4, 0.001);

    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    Run(0.3);
    EXPECT_NEAR(s->time(), 0.4, 0.001) << "a paused source holds its position";

    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    Run(0.2);
    EXPECT_NEAR(s->time(), 0.6, 0.001);

    s->Pause();
    s->Play();  // Play on a paused source resumes, it does not restart
    EXPECT_NEAR(s->time(), 0.6, 0.001);
    EXPECT_TRUE(s->isPlaying());

    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
    s->UnPause();  // does nothing to a stopped source
    EXPECT_FALSE(s->isPlaying());
    Run(0.1);
    EXPECT_EQ(s->time(), 0.0f);
    // Stopping gives the voice back; a stopped source holds none.
    EXPECT_EQ(audio.voicesInUse(), 0);

    s->Play();
    Run(0.2);
    s->Play();  // Play on a playing source starts again
    EXPECT_EQ(s->time(), 0.0f);
}

TEST_F(AudioSourceTest, NonLoopingClipStopsAfterLengthOverPitch) {
    struct Case {
        float pitch;
        double seconds;  // 1 s clip
    };
    for (Case c : {Case{1.0f, 1.0}, Case{2.0f, 0.5}, Case{0.5f, 2.0}, Case{1.5f, 1.0 / 1.5}}) {
        AudioSource* s = MakeSource(Sine(1.0, 440));
        s->pitch = c.pitch;
        s->Play();
        // Stops one or two frames before the end. At pitch 2 the clip lasts 0.5 s, (0.5 - 0.03) /
        // 0.02 truncates to 23 frames, and the position is then 23 * 0.02 * 2 = 0.92 s.
        const int before = int((c.seconds - 0.03) / 0.02);  // frames short of the end
        for (int i = 0; i < before; ++i)
            world.Frame(0.02f);
        EXPECT_TRUE(s->isPlaying()) << "pitch " << c.pitch;
        EXPECT_NEAR(s->time(), before * 0.02 * c.pitch, 0.002) << "pitch " << c.pitch;
        // Three more frames pass the end at each pitch: at pitch 2, 0.46 + 0.06 = 0.52 s against
        // 0.5 s.
        Run(0.06);
        EXPECT_FALSE(s->isPlaying()) << "pitch " << c.pitch;
        // Running out rewinds the source, just as Stop does.
        EXPECT_EQ(s->time(), 0.0f);
        world.Destroy(s->gameObject());
        world.Frame(0.02f);
    }
    EXPECT_EQ(audio.voicesInUse(), 0);
}

TEST_F(AudioSourceTest, PitchChangedMidwayIntegratesOverTime) {
    AudioSource* s = MakeSource(Sine(1.0, 440));
    s->Play();
    Run(0.3);  // 0.3 s of clip
    s->pitch = 2.0f;
    Run(0.2);  // 0.4 s more
    EXPECT_NEAR(s->time(), 0.7, 0.002);
    Run(0.14);  // the last 0.3 s of the clip take 0.15 s now
    EXPECT_TRUE(s->isPlaying());
    // 0.7 + 0.14 * 2 = 0.98 s, so the next frame would reach 1.02 s and ends the clip.
    EXPECT_NEAR(s->time(), 0.98, 0.002);
    Run(0.02);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, LoopKeepsPlayingAndStopsAtTheEndOnceLoopIsCleared) {
    AudioSource* s = MakeSource(Sine(0.5, 440), true);
    s->Play();
    Run(3.3);
    EXPECT_TRUE(s->isPlaying());
    // Six whole loops take 3.0 s, which leaves 0.3 s.
    EXPECT_NEAR(s->time(), 0.3, 0.002) << "3.3 s into a 0.5 s loop";
    s->loop = false;
    // Reaches 0.46 s of the 0.5 s clip. Clearing loop lets the current round finish instead of
    // cutting it off, and the 0.08 s after this carries it past the end.
    Run(0.16);
    EXPECT_TRUE(s->isPlaying());
    Run(0.08);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, AudioFollowsRealTimeNotTheTimeScale) {
    AudioSource* s = MakeSource(Sine(2.0, 440));
    // If playback followed scaled time, one second of frames would move it by only 0.0001 s.
    Time::SetTimeScale(0.0001f);
    s->Play();
    Run(1.0);
    Time::SetTimeScale(1.0f);
    EXPECT_NEAR(s->time(), 1.0, 0.002);
}

TEST_F(AudioSourceTest, ListenerPauseHoldsEverySourceAndKeepsThemPlaying) {
    AudioSource* a = MakeSource(Sine(2.0, 440));
    AudioSource* b = MakeSource(Sine(0.5, 660), true);
    a->Play();
    b->Play();
    Run(0.2);
    AudioListener::pause = true;
    Run(1.0);
    // Unlike a source's own Pause, which makes isPlaying false, the listener's pause leaves it
    // true while the position stands still.
    EXPECT_TRUE(a->isPlaying());
    EXPECT_TRUE(b->isPlaying());
    EXPECT_NEAR(a->time(), 0.2, 0.002);
    EXPECT_NEAR(b->time(), 0.2, 0.002);
    EXPECT_LT(SignalStats::Peak(Listen()), 1e-6) << "nothing is heard while paused";
    AudioListener::pause = false;
    Run(0.4);
    EXPECT_NEAR(a->time(), 0.6, 0.002);
    // 0.2 + 0.4 = 0.6 s wraps round to 0.1 s in the 0.5 s loop.
    EXPECT_NEAR(b->time(), 0.1, 0.002);
}

TEST_F(AudioSourceTest, LevelFollowsSourceVolumeMuteAndListenerVolume) {
    AudioSource* s = MakeSource(Sine(1.0, 500, 0.5f), true);
    s->Play();
    // The source's settings reach the mixer during a frame, so one has to run before listening.
    world.Frame(0.02f);
    Listen(1024);  // past the start ramp
    const double full = SignalStats::Rms(Listen());
    // The RMS of a sine is its amplitude over the square root of two, here about 0.354.
    EXPECT_NEAR(full, 0.5 / std::sqrt(2.0), 0.01);

    struct Case {
        float volume;
        bool mute;
        float listener;
        double ratio;
    };
    // Source and listener volume multiply, so 0.5 and 0.5 give 0.25. The last two rows show that
    // values above 1 count as 1 for either of them.
    for (Case c : {Case{0.5f, false, 1.0f, 0.5}, Case{1.0f, false, 0.25f, 0.25},
                   Case{0.5f, false, 0.5f, 0.25}, Case{1.0f, true, 1.0f, 0.0},
                   Case{3.0f, false, 1.0f, 1.0}, Case{1.0f, false, 2.0f, 1.0}}) {
        s->volume = c.volume;
        s->mute = c.mute;
        AudioListener::volume = c.listener;
        world.Frame(0.02f);
        // Thrown away so that the change from the previous row's level has settled before
        // measuring.
        Listen(1024);
        EXPECT_NEAR(SignalStats::Rms(Listen()) / full, c.ratio, 0.01)
            << "volume " << c.volume << " mute " << c.mute << " listener " << c.listener;
    }
    EXPECT_TRUE(s->isPlaying()) << "muted sources go on playing";
}

TEST_F(AudioSourceTest, PlayOnAwake) {
    // In a scene batch the fields are set before the source wakes.
    world.BeginBatch();
    auto* scene = GameObject::Create("scene")->AddComponent<AudioSource>();
    scene->clip = Sine(1.0, 440);
    // The source wakes here with its clip already set, so it is playing before any frame has run.
    world.EndBatch();
    EXPECT_TRUE(scene->isPlaying());

    // Built in code: the clip arrives just after AddComponent, it still plays this frame.
    auto* code = GameObject::Create("code")->AddComponent<AudioSource>();
    code->clip = Sine(1.0, 440);
    auto* quiet = GameObject::Create("quiet")->AddComponent<AudioSource>();
    quiet->clip = Sine(1.0, 440);
    quiet->playOnAwake = false;
    world.Frame(0.02f);
    EXPECT_TRUE(code->isPlaying());
    EXPECT_FALSE(quiet->isPlaying());

    // Deactivating stops it; activating plays it again from the start.
    Run(0.3);
    code->gameObject()->SetActive(false);
    EXPECT_FALSE(code->isPlaying());
    code->gameObject()->SetActive(true);
    EXPECT_TRUE(code->isPlaying());
    EXPECT_EQ(code->time(), 0.0f);
}

TEST_F(AudioSourceTest, InactiveSourceCannotPlay) {
    AudioSource* s = MakeSource(Sine(1.0, 440));
    s->SetEnabled(false);
    LogCapture log;
    s->Play();
    s->PlayOneShot(Sine(0.1, 440));
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(audio.voicesInUse(), 0);
    // One line for Play and one for PlayOneShot; each refused call is logged.
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_TRUE(log.Contains("Can not play a disabled audio source"));
}

TEST_F(AudioSourceTest, OneShotsPlayOverTheClipAndEndOnTheirOwn) {
    AudioSource* s = MakeSource(Sine(2.0, 440), true);
    s->PlayOneShot(Sine(0.3, 880), 0.5f);
    EXPECT_FALSE(s->isPlaying()) << "one-shots are not the main clip";
    // The voice count includes one-shots, although isPlaying reports only the main clip.
    EXPECT_EQ(audio.voicesInUse(), 1);
    Run(0.4);
    EXPECT_EQ(audio.voicesInUse(), 0) << "a finished one-shot gives its voice back";

    s->Play();
    s->PlayOneShot(Sine(1.0, 880));
    s->PlayOneShot(Sine(1.0, 990));
    // The main clip and two one-shots each hold a voice of their own.
    EXPECT_EQ(audio.voicesInUse(), 3);
    s->Stop();
    EXPECT_EQ(audio.voicesInUse(), 0) << "Stop ends the one-shots too";
}

TEST_F(AudioSourceTest, TimeCanBeSetBeforeAndDuringPlay) {
    AudioSource* s = MakeSource(Sine(1.0, 440));
    // A position set while stopped is kept as the starting point for the next Play.
    s->SetTime(0.25f);
    s->Play();
    EXPECT_NEAR(s->time(), 0.25, 1e-4);
    Run(0.2);
    EXPECT_NEAR(s->time(), 0.45, 0.002);
    s->SetTime(0.9f);
    Run(0.06);
    EXPECT_NEAR(s->time(), 0.96, 0.002);
    Run(0.06);
    EXPECT_FALSE(s->isPlaying());
    s->SetTime(5.0f);  // clamped to the clip
    s->Play();
    // Play began at the very end of the clip, so a single frame finishes it.
    world.Frame(0.02f);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, DestroyedSourceReleasesItsVoicesAndClips) {
    AudioSource* s = MakeSource(Sine(1.0, 440), true);
    // A weak pointer watches the clip without keeping it alive itself.
    std::weak_ptr<const AudioClip> clip = s->clip;
    s->Play();
    s->PlayOneShot(Sine(1.0, 880));
    // Drops the source's own reference, so from here on only the playback can be holding the clip.
    s->clip.reset();
    world.Frame(0.02f);
    EXPECT_EQ(audio.voicesInUse(), 2);
    EXPECT_FALSE(clip.expired()) << "the playing clip is kept alive by the system";
    world.Destroy(s->gameObject());
    world.Frame(0.02f);
    // Two frames are allowed before the voices, the clip and the retired list must be empty, so
    // release need not be immediate.
    world.Frame(0.02f);
    EXPECT_EQ(audio.voicesInUse(), 0);
    EXPECT_TRUE(clip.expired());
    EXPECT_EQ(audio.retiredClips(), 0u);
}

TEST_F(AudioSourceTest, SourcesOutliveTheirSystem) {
    auto standalone = std::make_unique<World>();
    // Held by pointer so that the system can be destroyed first while its world and source live
    // on.
    auto system = std::make_unique<AudioSystem>(*standalone);
    auto* s = GameObject::Create("speaker")->AddComponent<AudioSource>();
    s->clip = Sine(1.0, 440);
    standalone->Frame(0.02f);
    EXPECT_TRUE(s->isPlaying());
    system.reset();
    EXPECT_TRUE(s->isPlaying()) << "the state stays, only the sound is gone";
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    standalone->Frame(0.02f);
    standalone.reset();  // tears the source down without a system
}

TEST_F(AudioSourceTest, SystemAddedLaterPicksUpPlayingSources) {
    // Create takes no world argument; objects made from here on belong to this newer world, not to
    // the fixture's.
    World other;
    auto* s = GameObject::Create("early")->AddComponent<AudioSource>();
    s->clip = Sine(1.0, 440);
    other.Frame(0.02f);
    EXPECT_TRUE(s->isPlaying()) << "without a system the state is kept but time stands still";
    EXPECT_EQ(s->time(), 0.0f);
    AudioSystem late(other);
    for (int i = 0; i < 10; ++i)
        other.Frame(0.02f);
    // Ten frames of 0.02 s, counted from the system's arrival; the frame that ran before it adds
    // nothing.
    EXPECT_NEAR(s->time(), 0.2, 0.002);
}

TEST_F(AudioSourceTest, RunningOutOfVoicesGivesUpOneShotsFirstThenLogsOnce) {
    World small;
    // Four voices only, so that the sources below use them up.
    AudioSystem few(small, AudioSystem::Options{4, 48000});
    std::vector<AudioSource*> src;
    for (int i = 0; i < 6; ++i) {
        src.push_back(GameObject::Create("speaker")->AddComponent<AudioSource>());
        src.back()->playOnAwake = false;
        src.back()->clip = Sine(1.0, 440);
    }
    src[0]->PlayOneShot(Sine(1.0, 300));
    src[0]->PlayOneShot(Sine(1.0, 330));
    // Two voices are held by one-shots, so sources 1 and 2 take the free ones, and 3 and 4 each
    // have to displace a one-shot.
    for (int i = 1; i <= 4; ++i)
        src[i]->Play();  // the last two take the one-shots' voices
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(src[i]->isPlaying());
    EXPECT_EQ(few.voicesInUse(), 4);

    LogCapture log;
    // Main clips are not displaced, so these three requests fail, and together they log a single
    // line.
    src[5]->Play();
    src[5]->Play();
    src[5]->PlayOneShot(Sine(1.0, 300));
    EXPECT_FALSE(src[5]->isPlaying());
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.Contains("voices are busy"));

    // One freed voice is enough for the refused source to play on its next try.
    src[1]->Stop();
    src[5]->Play();
    EXPECT_TRUE(src[5]->isPlaying());
}

TEST_F(AudioSourceTest, AHeadlessRunCanBeRecorded) {
    const std::string path =
        (std::filesystem::temp_directory_path() / "audio_capture_test.wav").string();
    AudioSource* s = MakeSource(Sine(0.3, 500, 0.5f));
    // Started before Play, so the tone begins at the start of the recording.
    ASSERT_TRUE(audio.StartCapture(path));
    s->Play();
    Run(0.5, 0.01f);
    ASSERT_TRUE(audio.StopCapture());
    auto heard = AudioClip::Load(path);
    // Removed before the load is checked, so a failed load leaves no file behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(heard);
    // 0.5 s at 48 kHz is 24000 samples per channel.
    EXPECT_NEAR(heard->samples(), 24000, 1) << "every frame's time, to the sample";
    auto samples = heard->interleaved();
    // Offsets count interleaved floats: 1000 to 21000 are frames 500 to 10500, inside the tone's
    // 14400 frames.
    EXPECT_NEAR(SignalStats::Rms(samples.subspan(1000, 20000)), 0.5 / std::sqrt(2.0), 0.01);
    // Float 30000 is frame 15000, or 0.3125 s, just after the tone's end at 0.3 s.
    EXPECT_EQ(SignalStats::Peak(samples.subspan(30000)), 0.0) << "the clip ended at 0.3 s";
    EXPECT_FALSE(s->isPlaying());
}

}  // namespace
