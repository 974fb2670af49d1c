#include "game/services/service_settings.h"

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

std::string ServiceSettings::ShareAddress() const {
    return shareLink + "?text=" + PercentEncode(shareText + " " + linkForRateUs);
}

ServiceSettings ServiceSettings::Read(const std::string& path) {
    ServiceSettings settings;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::Log("Service settings missing, using the defaults: " + path);
        return settings;
    }
    std::ostringstream text;
    text << in.rdbuf();
    try {
        engine::FromJsonOverwrite(text.str(), settings);
    } catch (const engine::JsonRecordError& e) {
        engine::Log("Service settings unreadable, using the defaults: " + path + ": " + e.what());
        return ServiceSettings{};
    }
    if (settings.videoService != "local" && settings.videoService != "none") {
        engine::Log("Service settings: unknown videoService \"" + settings.videoService +
                    "\", using \"local\"");
        settings.videoService = "local";
    }
    return settings;
}

std::string ServiceSettings::ShippedPath() {
    return engine::Paths::assetsDir() + "/settings/service_settings.json";
}

const ServiceSettings& ServiceSettings::Current() {
    if (!Loaded()) Load();
    return *Loaded();
}

void ServiceSettings::Load() {
    Loaded() = Read(ShippedPath());
}

void ServiceSettings::Set(ServiceSettings settings) {
    Loaded() = std::move(settings);
}

std::string PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                                c == '~';
        if (unreserved) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace game
