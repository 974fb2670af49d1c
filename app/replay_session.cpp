/*
 * Saves the conditions of a run as name and value pairs in a replay header, and restores them
 * before that run is played again. RecordHeader reads the live settings and the stored
 * preferences; ApplyReplayHeader checks the pairs, sets the network, video, memory and preference
 * state, and hands back the seed and scene. Both sides rely on the same entry format,
 * pref.type.key, so a change to one needs the same change in the other.
 */
#include "app/replay_session.h"

#include <climits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

#include "engine/platform/ad_services.h"
#include "engine/platform/application.h"
#include "engine/platform/device.h"
#include "engine/platform/prefs.h"
#include "game/progress/progress_store.h"
#include "game/services/local_video_ads.h"

namespace stuntbike {
namespace {

// This key is also in kRunKeys, so the whole progress text travels as a preference and the fields
// picked out of it are only a summary.
constexpr const char* kProgressKey = game::prefkeys::kPrefsData;
// Every stored key a run may read: the store's own and the single preferences of the game.
constexpr const char* kRunKeys[] = {game::prefkeys::kPrefsData,
                                    game::prefkeys::kPrefsDataCity,
                                    game::prefkeys::kPrefrenceApi,
                                    game::prefkeys::kCoins,
                                    "_sound",
                                    "SessionCount",
                                    "MultiplayerMode",
                                    "Reward_Claim_Datetime",
                                    "Pressed",
                                    "playerCountry",
                                    "AIName",
                                    "AICountryIndex"};
constexpr const char* kPrefPrefix = "pref.";

// The stored type of a key, told by values a stored value of that type cannot be mistaken for.
char StoredType(const char* key) {
    static const std::string kNoString = "\x01\x02not-a-string";
    if (engine::Prefs::GetString(key, kNoString) != kNoString) return 's';
    // INT_MIN coming back could be the default or the stored number itself. The second lookup,
    // with default 0, settles it: only a stored INT_MIN can return INT_MIN there.
    if (engine::Prefs::GetInt(key, INT_MIN) != INT_MIN || engine::Prefs::GetInt(key, 0) == INT_MIN)
        return 'i';
    // A missing key would also end up here, so call this only for a key known to be stored, as
    // RecordHeader does after GetText.
    return 'f';
}

// A number inside the stored progress, for the header's human-readable summary.
std::string ProgressField(const nlohmann::json& progress, const char* record, const char* field) {
    // Each contains test comes before its lookup because operator[] on a const json must not be
    // given a missing key. A missing record, a non-integer field or unparsed text gives 0.
    if (progress.is_object() && progress.contains(record) && progress[record].is_object() &&
        progress[record].contains(field) && progress[record][field].is_number_integer())
        return std::to_string(progress[record][field].get<long long>());
    return "0";
}

}  // namespace

ReplayHeader RecordHeader(std::uint32_t seed, int sceneIndex) {
    ReplayHeader header = {
        {"game", engine::Application::version()},
        {"seed", std::to_string(seed)},
        {"scene", std::to_string(sceneIndex)},
        {"network", engine::Device::internetReachability() == engine::Reachability::NotReachable
                        ? "off"
                        : "on"},
        {"videos", engine::ForcedVideoOutcomeName(game::LocalVideoDefaults().forced)}};
    // Written as available:total, so 512 MB of 2048 MB becomes 512:2048. Without stated figures
    // there is no entry.
    if (const auto& memory = engine::Device::statedMemory())
        header.push_back({"memory", std::to_string(memory->availableMB) + ":" +
                                        std::to_string(memory->totalMB)});
    // A string stored under AIName becomes pref.s.AIName. The type letter is needed because values
    // are carried as text and the reader must choose the matching setter. Keys with nothing stored
    // are left out.
    for (const char* key : kRunKeys) {
        const std::optional<std::string> value = engine::Prefs::GetText(key);
        if (value)
            header.push_back({kPrefPrefix + std::string(1, StoredType(key)) + "." + key, *value});
    }
    if (!engine::Prefs::HasKey(kProgressKey)) return header;  // a first run: the defaults
    const std::string text = engine::Prefs::GetString(kProgressKey);
    // With exceptions turned off, malformed text gives a discarded value that is not an object:
    // bike, rider and outfit then read 0 and the level entry is omitted.
    const nlohmann::json progress = nlohmann::json::parse(text, nullptr, false);
    header.push_back({"bike", ProgressField(progress, "selectedBike", "bikeNumber")});
    header.push_back({"rider", ProgressField(progress, "riderCustoms", "selectedCharacterNumber")});
    header.push_back({"outfit", ProgressField(progress, "riderCustoms", "selectedPresetValue")});
    if (progress.is_object()) {
        const auto number = [&](const char* key) {
            return progress.contains(key) && progress[key].is_number_integer()
                       ? std::to_string(progress[key].get<long long>())
                       : std::string("0");
        };
        header.push_back({"level", "mode " + number("lastSelectedMode") + ", environment " +
                                       number("lastSelecteEnvironment") + ", level index " +
                                       number("lastSelecteLevel")});
    }
    return header;
}

// Throws ReplayError, naming the source, when an entry is unusable. Settings take effect as they
// are read, so an error in a later entry leaves the earlier ones applied.
ReplaySetup ApplyReplayHeader(const engine::Replay& replay, const std::string& source) {
    const auto need = [&](const char* name) -> const std::string& {
        const std::string* v = replay.Find(name);
        if (!v) throw engine::ReplayError(source + ": the header has no '" + name + "'");
        return *v;
    };
    if (const std::string& game = need("game"); game != engine::Application::version())
        throw engine::ReplayError(source + ": recorded with version " + game +
                                  " of the game; this is version " +
                                  engine::Application::version());
    ReplaySetup setup;
    try {
        const unsigned long seed = std::stoul(need("seed"));
        // Where unsigned long has 64 bits, stoul accepts 4294967296, which the cast below would
        // turn into 0. The exception is a logic_error like those of stoul and stoi, so one handler
        // serves all three.
        if (seed > 0xffffffffUL) throw std::out_of_range("seed");
        setup.seed = static_cast<std::uint32_t>(seed);
        setup.sceneIndex = std::stoi(need("scene"));
    } catch (const std::logic_error&) {
        throw engine::ReplayError(source + ": a bad seed or scene in the header");
    }
    // The network and the videos as the recorded run had them.
    if (const std::string* network = replay.Find("network")) {
        engine::ReachabilityMode mode = engine::ReachabilityMode::Off;
        if (!engine::Device::ParseReachabilityMode(*network, mode))
            throw engine::ReplayError(source + ": a bad network '" + *network + "' in the header");
        engine::Device::SetReachabilityMode(mode);
    }
    if (const std::string* videos = replay.Find("videos")) {
        engine::ForcedVideoOutcome forced = engine::ForcedVideoOutcome::Viewer;
        // The name of Viewer is compared directly, so it is accepted without asking the parser,
        // and forced keeps its initial value.
        if (*videos != engine::ForcedVideoOutcomeName(forced) &&
            !engine::ParseForcedVideoOutcome(*videos, forced))
            throw engine::ReplayError(source + ": a bad videos '" + *videos + "' in the header");
        game::LocalVideoDefaults().forced = forced;
    }
    if (const std::string* memory = replay.Find("memory")) {
        engine::MemoryFigures figures;
        if (!engine::Device::ParseMemoryFigures(*memory, figures))
            throw engine::ReplayError(source + ": a bad memory '" + *memory + "' in the header");
        engine::Device::SetStatedMemory(figures);
    }
    // Must come before the loop, so that the recorded values go into the in-memory store.
    engine::Prefs::OpenInMemory();
    const std::string prefix = kPrefPrefix;
    for (const auto& [name, value] : replay.header) {
        // The three extra characters are the type letter, a dot and at least one character of key.
        // In pref.s.AIName the prefix takes 5, the type is at index 5 and the key starts at 7.
        // Other entries, the summary among them, are passed over.
        if (name.rfind(prefix, 0) != 0 || name.size() < prefix.size() + 3) continue;
        const char type = name[prefix.size()];
        const std::string key = name.substr(prefix.size() + 2);
        try {
            if (type == 's')
                engine::Prefs::SetString(key, value);
            else if (type == 'i')
                engine::Prefs::SetInt(key, std::stoi(value));
            else if (type == 'f')
                engine::Prefs::SetFloat(key, std::stof(value));
            else
                throw std::invalid_argument(name);
        } catch (const std::logic_error&) {
            // An unknown type letter lands here as well as a number that does not convert.
            throw engine::ReplayError(source + ": a bad stored value '" + name + "' in the header");
        }
    }
    return setup;
}

}  // namespace stuntbike
