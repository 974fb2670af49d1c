/*
 * Layers the settings of a run and keeps the result in one static optional that Current, Load and
 * Set share. A load starts from the defaults in the struct, reads the shipped file over them, then
 * the player's file over that, so the last file naming a key wins. Both passes go through
 * ReadInto, which changes its target only after a whole file has parsed. The share address is
 * built from the same values on request.
 */
#include "game/services/service_settings.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/base/log.h"
#include "engine/platform/json_record.h"
#include "engine/platform/paths.h"

namespace game {

namespace {
std::optional<ServiceSettings>& Loaded() {
    static std::optional<ServiceSettings> settings;
    return settings;
}
}  // namespace

ServiceSettings::VideoService ServiceSettings::videos() const {
    return videoService == "none" ? VideoService::none : VideoService::local;
}

// The joining space is encoded with the rest: the text "Hi" and the link "a/b" end in
// ?text=Hi%20a%2Fb.
std::string ServiceSettings::ShareAddress() const {
    return shareLink + "?text=" + PercentEncode(shareText + " " + linkForRateUs);
}

namespace {
// Reads the file at `path` over `settings`: a file that cannot be read changes nothing, and an
// unknown video service word keeps the word settings had. Logs one line for either, saying
// what `fallback` is kept.
void ReadInto(const std::string& path, ServiceSettings& settings, std::string_view fallback) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::Log("Service settings missing, using " + std::string(fallback) + ": " + path);
        return;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // Parsed into a copy, because a parse that throws halfway could leave some keys already
    // replaced.
    ServiceSettings read = settings;
    try {
        engine::FromJsonOverwrite(text.str(), read);
    } catch (const engine::JsonRecordError& e) {
        engine::Log("Service settings unreadable, using " + std::string(fallback) + ": " + path +
                    ": " + e.what());
        return;
    }
    // Here settings still holds the layer below: with "none" shipped, a player's unknown word
    // leaves "none", not the default "local".
    if (read.videoService != "local" && read.videoService != "none") {
        engine::Log("Service settings: unknown videoService \"" + read.videoService +
                    "\", using \"" + settings.videoService + "\": " + path);
        read.videoService = settings.videoService;
    }
    settings = std::move(read);
}
}  // namespace

ServiceSettings ServiceSettings::Read(const std::string& path) {
    ServiceSettings settings;
    ReadInto(path, settings, "the defaults");
    return settings;
}

ServiceSettings ServiceSettings::ReadOver(ServiceSettings base, const std::string& path) {
    std::error_code ec;
    // The error-code overload does not throw, so a path that cannot be examined counts as no file.
    if (path.empty() || !std::filesystem::exists(path, ec)) return base;
    ReadInto(path, base, "the shipped settings");
    return base;
}

std::string ServiceSettings::ShippedPath() {
    return engine::Paths::assetsDir() + "/settings/service_settings.json";
}

const ServiceSettings& ServiceSettings::Current() {
    // Once Set or Load has filled the optional, no file is read here.
    if (!Loaded()) Load();
    return *Loaded();
}

void ServiceSettings::Load(const std::string& userPath) {
    Loaded() = ReadOver(Read(ShippedPath()), userPath);
}

void ServiceSettings::Set(ServiceSettings settings) {
    Loaded() = std::move(settings);
}

std::string PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // Plain char may be signed; without the cast a UTF-8 byte above 0x7F could give a negative
        // index into kHex.
        const auto c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                                c == '~';
        if (unreserved) {
            out += ch;
        } else {
            out += '%';
            // High four bits first: '/' is 0x2F, so 2 and then 15 give "%2F".
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace game
