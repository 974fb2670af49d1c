// Seeded mutations of every text the game takes from outside (stored progress, level files,
// input scripts), fed through the same entry points a launch uses. Each kind runs for a bounded
// time; the same seed gives the same texts. Nothing may crash, throw anything but the reader's
// own error, or (for progress) lose the stored text.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/utf8.h"
#include "engine/platform/json_record.h"
#include "engine/platform/paths.h"
#include "engine/platform/prefs.h"
#include "engine/run/input_script.h"
#include "game/level/level_map.h"
#include "game/progress/prefrences_manager.h"
#include "game/progress/progress_store.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Per kind of input: enough for a few thousand texts, short enough for a sanitizer build.
constexpr auto kBudget = std::chrono::milliseconds(2000);
constexpr int kMaxTexts = 4000;
// Every run tries at least this many texts, however slow the machine: the budget only decides
// how many more a quick machine tries.
constexpr int kMinTexts = 24;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

fs::path SourceDir() {
    const char* assets = std::getenv("STUNTBIKE_TEST_ASSETS");
    return assets ? fs::path(assets).parent_path() : fs::current_path();
}

// One mutation of `text`: bit flips, inserted or deleted spans, a copied span, a cut, or a
// token that readers find hard (huge and negative numbers, NaN, stray quotes and brackets,
// bytes that are not UTF-8).
std::string Mutate(std::string text, std::mt19937& random) {
    static const char* const kTokens[] = {"99999999999999999999",
                                          "-2147483649",
                                          "1e999",
                                          "NaN",
                                          "-0",
                                          "null",
                                          "true",
                                          "\"",
                                          "\\u0000",
                                          "\\ud800",
                                          "[",
                                          "]",
                                          "{",
                                          "}",
                                          ",",
                                          ":",
                                          "\xff",
                                          "\xc3",
                                          "\xed\xa0\x80",
                                          "\n",
                                          "\r\n",
                                          "#",
                                          " key ",
                                          " down ",
                                          "1e-400",
                                          "0x10"};
    auto pick = [&](std::size_t n) {
        return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    const int edits = 1 + static_cast<int>(pick(4));
    for (int e = 0; e < edits; ++e) {
        const std::size_t at = pick(text.size() + 1);
        switch (pick(6)) {
            case 0:
                if (!text.empty()) text[pick(text.size())] ^= static_cast<char>(1u << pick(8));
                break;
            case 1:
                text.insert(at, kTokens[pick(std::size(kTokens))]);
                break;
            case 2:
                text.erase(at, pick(16) + 1);
                break;
            case 3: {
                const std::size_t from = pick(text.size() + 1);
                text.insert(at, text.substr(from, pick(64) + 1));
                break;
            }
            case 4:
                text.resize(at);
                break;
            default:
                text.insert(at, 1, static_cast<char>(pick(256)));
                break;
        }
    }
    return text;
}

// Runs `feed` on mutations of the seeds: at least kMinTexts, then until the budget is spent;
// returns how many ran.
template <class Feed>
int Fuzz(const std::vector<std::string>& seeds, unsigned seed, Feed feed) {
    std::mt19937 random(seed);
    const auto end = Clock::now() + kBudget;
    int n = 0;
    for (; n < kMaxTexts && (n < kMinTexts || Clock::now() < end) &&
           !::testing::Test::HasFatalFailure();
         ++n)
        feed(Mutate(seeds[static_cast<std::size_t>(n) % seeds.size()], random));
    return n;
}

class FuzzInputs : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Paths::SetAssetsDir((SourceDir() / "assets").string());
        engine::log::SetStderr(false);
    }
    void TearDown() override {
        engine::log::SetStderr(true);
        engine::Prefs::OpenInMemory();
        game::PrefrencesManager::ResetShared();
    }
};

TEST_F(FuzzInputs, StoredProgressIsLoadedOrKeptAsideNeverLost) {
    game::PrefrencesManager played = game::PrefrencesManager::InitialContent();
    played.currentCash.cash = 4321;
    played.mode.at(0).enviroment.at(0).levels.at(3).levelUnlocked = 1;
    const std::vector<std::string> seeds = {engine::ToJson(played),
                                            engine::ToJson(game::PrefrencesManager())};
    const game::PrefrencesManager initial = game::PrefrencesManager::InitialContent();
    const int ran = Fuzz(seeds, 1, [&initial](const std::string& text) {
        // A launch over a store that holds the mutated text (a new process: the initial
        // content in memory, nothing loaded yet).
        engine::Prefs::OpenInMemory();
        game::PrefrencesManager::Shared() = initial;
        game::MarkProgressLoaded(false);
        game::HoldSaves(false);
        engine::Prefs::SetString("prefsData", text);
        engine::Prefs::SetInt("prefsDatacity", 1);
        game::EnsureProgressLoaded();
        ASSERT_TRUE(game::progressLoaded());
        const std::string saved = engine::Prefs::GetString("prefsData");
        const bool keptAside = engine::Prefs::GetString("prefsData_unreadable") == text;
        // Either the text was read (and what is stored now reads back), or it was kept aside
        // byte for byte before anything could replace it.
        ASSERT_TRUE(keptAside || saved == text) << text;
        game::SaveProgress();
        game::PrefrencesManager again;
        ASSERT_NO_THROW(engine::FromJsonOverwrite(engine::Prefs::GetString("prefsData"), again))
            << text;
    });
    EXPECT_GT(ran, 10);  // the loop ran (a sanitizer build runs far fewer)
}

TEST_F(FuzzInputs, LevelFilesAreReadOrRefusedInOneError) {
    std::vector<std::string> seeds;
    for (const auto& entry : fs::recursive_directory_iterator(SourceDir() / "assets" / "levels"))
        if (entry.path().extension() == ".tmj") seeds.push_back(ReadText(entry.path()));
    ASSERT_FALSE(seeds.empty());
    const int ran = Fuzz(seeds, 2, [](const std::string& text) {
        try {
            const game::LevelMap map = game::ParseLevelMap(text, "fuzz.tmj");
            // A map that reads has its start and finish.
            ASSERT_NE(map.Find(map.startId), nullptr);
            ASSERT_NE(map.Find(map.finishId), nullptr);
        } catch (const game::LevelFileError& e) {
            ASSERT_TRUE(engine::IsValidUtf8(engine::EscapeInvalidUtf8(e.what())));
        }
    });
    EXPECT_GT(ran, 10);
}

TEST_F(FuzzInputs, InputScriptsAreReadOrRefusedWithTheirLine) {
    std::vector<std::string> seeds;
    for (const auto& entry : fs::directory_iterator(SourceDir() / "tests" / "app" / "data"))
        if (entry.path().extension() == ".txt") seeds.push_back(ReadText(entry.path()));
    ASSERT_FALSE(seeds.empty());
    const int ran = Fuzz(seeds, 3, [](const std::string& text) {
        try {
            const engine::InputScript script = engine::InputScript::Parse(text, "fuzz.txt");
            // What a script hands on to widgets, logs and reports is valid UTF-8.
            for (const engine::InputAction& a : script.actions())
                ASSERT_TRUE(engine::IsValidUtf8(a.argument)) << text;
        } catch (const engine::InputScriptError& e) {
            ASSERT_GE(e.line(), 1) << e.what();
        }
    });
    EXPECT_GT(ran, 10);
}

}  // namespace
