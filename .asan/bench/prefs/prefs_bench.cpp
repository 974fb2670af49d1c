// Preference store saves and loads of a progress-sized text, and the JSON text of a record with
// about a thousand nested records. Run with --benchmark_repetitions=9 for medians.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/json_record.h"
#include "engine/platform/preference_store.h"

namespace {

// A record shaped like the game's progress: modes > environments > levels > contracts.
struct Objective {
    int kind = 0;
    // Hands each member to the visitor by reference under its key, and the nested records do the
    // same. A member left out of this list is unknown to any visitor, and changing a key changes
    // the text format.
    template <class V>
    void fields(V& v) {
        v("kind", kind);
    }
};

// Three parallel lists: entry i of each describes the same contract. Nothing enforces equal
// lengths, so whoever adds to one must add to all three.
struct Contracts {
    std::vector<std::string> texts;
    std::vector<Objective> objectives;
    std::vector<int> stars;
    template <class V>
    void fields(V& v) {
        v("texts", texts);
        v("objectives", objectives);
        v("stars", stars);
    }
};

struct Level {
    std::string name;
    int number = 0;
    int unlocked = 0;
    bool played = false;
    Contracts contracts;
    template <class V>
    void fields(V& v) {
        v("name", name);
        v("number", number);
        v("unlocked", unlocked);
        v("played", played);
        v("contracts", contracts);
    }
};

struct Environment {
    std::string name;
    int unlocked = 0;
    std::vector<Level> levels;
    template <class V>
    void fields(V& v) {
        v("name", name);
        v("unlocked", unlocked);
        v("levels", levels);
    }
};

struct Mode {
    std::string name;
    int unlocked = 0;
    std::vector<Environment> environments;
    template <class V>
    void fields(V& v) {
        v("name", name);
        v("unlocked", unlocked);
        v("environments", environments);
    }
};

struct Progress {
    std::vector<Mode> modes;
    int cash = 1000;
    float volume = 0.75f;
    template <class V>
    void fields(V& v) {
        v("modes", modes);
        v("cash", cash);
        v("volume", volume);
    }
};

// 3 modes x 4 environments x 20 levels, each with 3 contracts: 1215 nested records.
Progress MakeProgress() {
    // The count adds up as 3 modes, 12 environments, 240 levels, 240 Contracts and 720 objectives,
    // which is 1215. No randomness is involved, so every call gives the same record and the
    // benchmarks work on equal data.
    Progress p;
    for (int m = 0; m < 3; ++m) {
        // These braces fill members in declaration order, here name, unlocked, environments.
        // Reordering the struct's members would silently change what the values mean wherever the
        // types still fit.
        Mode mode{"Mode " + std::to_string(m), 1, {}};
        for (int e = 0; e < 4; ++e) {
            Environment env{"Environment " + std::to_string(e), e == 0, {}};
            for (int l = 0; l < 20; ++l) {
                // The first level of each environment becomes "Level 1", number 1, unlocked 1, not
                // played; the other levels have unlocked 0.
                Level level{"Level " + std::to_string(l + 1), l + 1, l == 0, false, {}};
                for (int c = 0; c < 3; ++c) {
                    level.contracts.texts.push_back("Do " + std::to_string(c + 2) + " flips");
                    // Kinds stay within 0 to 19: for l = 19 and c = 2 the sum 21 wraps to 1.
                    level.contracts.objectives.push_back({(l + c) % 20});
                    level.contracts.stars.push_back(c % 2);
                }
                env.levels.push_back(std::move(level));
            }
            mode.environments.push_back(std::move(env));
        }
        p.modes.push_back(std::move(mode));
    }
    return p;
}

// Names a directory by process id, so that two runs at the same time do not share files. It only
// forms the path and does not create it. Declare it before the store that uses it: locals are
// destroyed in reverse, so the store is gone before its directory is removed.
class StoreDir {
  public:
    StoreDir()
        : path_(std::filesystem::temp_directory_path() /
                ("prefs-bench-" + std::to_string(getpid()))) {}
    ~StoreDir() {
        // The error_code overload reports failure through ec instead of throwing, which matters in
        // a destructor. The result is ignored, so a leftover directory does not fail the run.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

void BM_JsonWrite(benchmark::State& state) {
    const Progress progress = MakeProgress();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = engine::ToJson(progress);
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["text_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_JsonWrite)->Unit(benchmark::kMicrosecond);

void BM_JsonRead(benchmark::State& state) {
    const std::string text = engine::ToJson(MakeProgress());
    // Lives outside the loop, so only the first pass fills an empty record; later passes read over
    // one that is already full.
    Progress progress;
    for (auto _ : state) {
        engine::FromJsonOverwrite(text, progress);
        benchmark::DoNotOptimize(progress);
    }
    state.counters["text_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_JsonRead)->Unit(benchmark::kMicrosecond);

// A text of about 60 KB, the size of the game's whole progress.
std::string SixtyKilobytes() {
    std::string text = engine::ToJson(MakeProgress());
    // Cuts or pads with spaces to exactly 61440 bytes. A cut text need not be valid JSON, which is
    // fine here because the store benchmarks only compare sizes and never parse it.
    text.resize(60 * 1024, ' ');
    return text;
}

void BM_PrefsSave(benchmark::State& state) {
    StoreDir dir;
    engine::PreferenceStore store(dir.path());
    const std::string text = SixtyKilobytes();
    for (auto _ : state) {
        if (!store.SetString("prefsData", text)) state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PrefsSave)->Unit(benchmark::kMicrosecond);

void BM_PrefsLoad(benchmark::State& state) {
    StoreDir dir;
    engine::PreferenceStore store(dir.path());
    const std::string text = SixtyKilobytes();
    // Saved once, untimed. The loop then reads from this same open store, so the cost of opening
    // is left to BM_PrefsOpen.
    store.SetString("prefsData", text);
    for (auto _ : state) {
        std::string loaded = store.GetString("prefsData");
        if (loaded.size() != text.size()) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(loaded);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PrefsLoad)->Unit(benchmark::kMicrosecond);

void BM_PrefsOpen(benchmark::State& state) {
    StoreDir dir;
    {
        // The inner scope destroys the writing store before the timed loop opens others on the
        // same directory.
        engine::PreferenceStore store(dir.path());
        store.SetString("prefsData", SixtyKilobytes());
    }
    for (auto _ : state) {
        // Both the construction and the destruction of the store fall inside the timed loop.
        engine::PreferenceStore store(dir.path());
        benchmark::DoNotOptimize(store.HasKey("prefsData"));
    }
}
BENCHMARK(BM_PrefsOpen)->Unit(benchmark::kMicrosecond);

}  // namespace
