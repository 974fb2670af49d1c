// The sound cache gives back exactly what was stored, and anything else it finds reads as absent.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "game/sounds/game_sounds.h"
#include "game/sounds/sound_cache.h"

namespace game {
namespace {

// Gives each test a cache folder of its own and an empty memory cache, and takes both away
// afterwards. The process id in the folder's name keeps test binaries running at the same time
// apart.
class SoundCacheTest : public ::testing::Test {
  protected:
    SoundCacheTest()
        : dir_(std::filesystem::temp_directory_path() /
               ("sound-cache-test-" + std::to_string(::getpid()))) {
        SoundCache::SetDir(dir_.string());
        // Clips kept in memory by earlier tests must go, or Get would return them without writing
        // a file to the new folder.
        GameSounds::ClearCache();
    }
    ~SoundCacheTest() override {
        SoundCache::SetDir("");
        GameSounds::ClearCache();
        std::filesystem::remove_all(dir_);
    }
    // Has to match the naming SoundCache uses, because the tests look for and damage files by this
    // path.
    std::string File(const std::string& name) const { return (dir_ / (name + ".pcm")).string(); }

    std::filesystem::path dir_;
};

TEST_F(SoundCacheTest, AStoredSoundComesBackSampleForSample) {
    const engine::AudioClipPtr made = GameSounds::Get("click");
    ASSERT_TRUE(made);
    // Nothing here stores the sound explicitly: Get does so when it makes one.
    ASSERT_TRUE(std::filesystem::exists(File("click")));
    const engine::AudioClipPtr read = SoundCache::Load("click");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->channels(), made->channels());
    EXPECT_EQ(read->frequency(), made->frequency());
    ASSERT_TRUE(read->isPcm16());
    ASSERT_EQ(read->pcm16().size(), made->pcm16().size());
    EXPECT_TRUE(std::ranges::equal(read->pcm16(), made->pcm16()));
    // A later start takes it from the file.
    GameSounds::ClearCache();
    EXPECT_EQ(GameSounds::Get("click")->pcm16().size(), made->pcm16().size());
}

TEST_F(SoundCacheTest, DamagedOrForeignFilesReadAsAbsent) {
    ASSERT_TRUE(GameSounds::Get("coin"));
    const std::string path = File("coin");
    const auto size = std::filesystem::file_size(path);
    const std::pair<const char*, std::function<void()>> damage[] = {
        {"cut short", [&] { std::filesystem::resize_file(path, size - 6); }},
        {"another synthesiser",
         [&] {
             // Opening for both reading and writing keeps the contents, so only bytes 8 to 23
             // change and the file's length stays right.
             std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(8);
             f.write("0000000000000000", 16);
         }},
        {"not a sound file", [&] { std::ofstream(path, std::ios::trunc) << "hello"; }},
    };
    for (const auto& [what, spoil] : damage) {
        // Both copies have to go before each case: with the clip still in memory Get would not
        // write the file again, and the damage would have nothing to act on.
        GameSounds::ClearCache();
        std::filesystem::remove(path);
        ASSERT_TRUE(GameSounds::Get("coin"));  // made again and stored
        // Shows that the file loads before it is spoiled, so the failure afterwards is due to the
        // damage alone.
        ASSERT_TRUE(SoundCache::Load("coin")) << what;
        spoil();
        EXPECT_FALSE(SoundCache::Load("coin")) << what;
    }
}

TEST_F(SoundCacheTest, WithoutAFolderNothingIsKept) {
    SoundCache::SetDir("");
    ASSERT_TRUE(GameSounds::Get("checkpoint"));
    EXPECT_FALSE(SoundCache::Load("checkpoint"));
    // The fixture only names the folder and never creates it, so its absence shows that nothing
    // was written there.
    EXPECT_FALSE(std::filesystem::exists(dir_));
}

}  // namespace
}  // namespace game
