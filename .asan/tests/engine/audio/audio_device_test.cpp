#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "tests/engine/audio/audio_test_util.h"

using namespace engine;
using audio_test::Sine;

namespace {

// Chooses SDL's audio driver for one test and puts the previous choice back.
class DriverScope {
  public:
    explicit DriverScope(const char* driver) {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) old_ = old, hadOld_ = true;
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~DriverScope() {
        if (hadOld_)
            setenv("SDL_AUDIODRIVER", old_.c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }

  private:
    std::string old_;
    bool hadOld_ = false;
};

TEST(AudioDevice, AMissingDeviceCostsOnlyTheSound) {
    DriverScope driver("no_such_driver");
    World world;
    AudioSystem audio(world);
    LogCapture log;
    EXPECT_FALSE(audio.OpenDevice());
    EXPECT_FALSE(audio.hasDevice());
    EXPECT_EQ(log.lines().size(), 1u);
    auto* s = GameObject::Create("speaker")->AddComponent<AudioSource>();
    s->clip = Sine(0.1, 440);
    for (int i = 0; i < 10; ++i)
        world.Frame(0.02f);
    EXPECT_FALSE(s->isPlaying()) << "headless time still runs the clip out";
}

// With SDL's silent "dummy" driver a real audio thread renders the mixer while the main thread
// starts, restarts and stops sounds with clips it drops at once. The sanitizer build turns any
// use of a clip after it was freed into a failure.
TEST(AudioDevice, TheAudioThreadPlaysSourcesWhileTheGameChangesThem) {
    DriverScope driver("dummy");
    World world;
    AudioSystem audio(world);
    if (!audio.OpenDevice()) GTEST_SKIP() << "no dummy audio driver in this SDL build";

    auto* shortOne = GameObject::Create("short")->AddComponent<AudioSource>();
    shortOne->clip = Sine(0.05, 440);
    auto* busy = GameObject::Create("busy")->AddComponent<AudioSource>();
    busy->playOnAwake = false;
    busy->loop = true;

    const auto start = std::chrono::steady_clock::now();
    bool ranOut = false;
    for (int i = 0; std::chrono::steady_clock::now() - start < std::chrono::milliseconds(600);
         ++i) {
        busy->clip = Sine(0.01 + 0.001 * (i % 7), 300 + i % 50);  // the old clip is dropped here
        if (i % 3 == 0) busy->Play();
        if (i % 5 == 0) busy->PlayOneShot(Sine(0.005, 900));
        if (i % 11 == 0) busy->Stop();
        busy->pitch = 0.5f + 0.1f * float(i % 10);
        world.Frame(0.002f);
        ranOut = ranOut || !shortOne->isPlaying();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(ranOut) << "the device's clock ran the short clip out";
    audio.CloseDevice();
    EXPECT_EQ(audio.retiredClips(), 0u);
}

}  // namespace
