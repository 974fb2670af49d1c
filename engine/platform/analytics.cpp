/*
 * Passes events to whichever service was last set and provides two services that can stand there.
 * One funnels both kinds of event through a single writer, which opens its file at the first
 * event, rotates it by size and flushes after each line. Its first failure to open, rotate or
 * write sets a flag that silences it for the rest of its life. The other keeps events in memory up
 * to a limit and hands them to a next service, kept or not, so the two can be chained. The global
 * pointer is neither owned nor locked.
 */
#include "engine/platform/analytics.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/base/log.h"

namespace engine {

namespace {
AnalyticsService* g_service = nullptr;
}  // namespace

void Analytics::SetService(AnalyticsService* service) {
    g_service = service;
}

AnalyticsService* Analytics::Service() {
    return g_service;
}

void Analytics::LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) {
    if (g_service) g_service->LogEvent(name, parameters);
}

void Analytics::LogStandardEvent(std::string_view name) {
    if (g_service) g_service->LogStandardEvent(name);
}

JsonLinesAnalytics::JsonLinesAnalytics(std::string path, std::size_t maxBytes)
    : path_(std::move(path)), maxBytes_(maxBytes) {}

JsonLinesAnalytics::~JsonLinesAnalytics() {
    if (file_) std::fclose(file_);
}

void JsonLinesAnalytics::LogEvent(std::string_view name,
                                  std::span<const AnalyticsParameter> parameters) {
    Write("event", name, parameters);
}

void JsonLinesAnalytics::LogStandardEvent(std::string_view name) {
    Write("standard", name, {});
}

void JsonLinesAnalytics::Write(std::string_view kind, std::string_view name,
                               std::span<const AnalyticsParameter> parameters) {
    // The file is opened here, not in the constructor, so a run without events creates none.
    if (failed_ || (!file_ && !Open())) return;
    nlohmann::json line{{"kind", kind}, {"name", name}};
    if (!parameters.empty()) {
        nlohmann::json params = nlohmann::json::object();
        for (const AnalyticsParameter& p : parameters)
            params[std::string(p.name)] = p.value;
        line["parameters"] = std::move(params);
    }
    // Names come from the game, but a replacement character keeps a stray byte from making
    // the whole line unreadable.
    const std::string text =
        line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    // With a limit of 100, a file of 90 bytes and a line of 20 make 110, so the file rotates
    // first. An empty file takes a line of whatever length, otherwise an oversized line would
    // rotate for ever.
    if (size_ > 0 && size_ + text.size() > maxBytes_) {
        // Full: the older events move to "<path>.1" and a new file starts.
        std::fclose(file_);
        // Cleared before the rename can fail, or the destructor would close the same file twice.
        file_ = nullptr;
        std::error_code ec;
        std::filesystem::rename(path_, path_ + ".1", ec);
        if (ec) {
            failed_ = true;
            Log("Analytics: cannot rotate " + path_ + " (" + ec.message() +
                "); events are dropped");
            return;
        }
        if (!Open()) return;
    }
    if (std::fputs(text.c_str(), file_) < 0 || std::fflush(file_) != 0) {
        failed_ = true;
        Log("Analytics: cannot write " + path_ + "; events are dropped");
        return;
    }
    size_ += text.size();
}

bool JsonLinesAnalytics::Open() {
    file_ = std::fopen(path_.c_str(), "a");
    if (!file_) {
        failed_ = true;
        Log("Analytics: cannot open " + path_ + "; events are dropped");
        return false;
    }
    std::error_code ec;
    const auto size = std::filesystem::file_size(path_, ec);
    // Appending continues an earlier run's file, so its bytes count towards the limit.
    size_ = ec ? 0 : static_cast<std::size_t>(size);
    if (size_ > 0 && !EndsWithNewline()) {
        // A file cut off mid-line (a killed process, a full disk, a hand edit): the next event
        // starts a line of its own instead of joining the broken one.
        if (std::fputc('\n', file_) == EOF) {
            failed_ = true;
            Log("Analytics: cannot write " + path_ + "; events are dropped");
            return false;
        }
        ++size_;
    }
    return true;
}

bool JsonLinesAnalytics::EndsWithNewline() const {
    std::FILE* in = std::fopen(path_.c_str(), "rb");
    if (!in) return true;  // nothing to mend that can be read
    bool newline = true;
    // Seeking back one byte fails on an empty file, which leaves the answer true and adds no stray
    // newline.
    if (std::fseek(in, -1, SEEK_END) == 0) newline = std::fgetc(in) == '\n';
    std::fclose(in);
    return newline;
}

bool RecordingAnalytics::Keep() {
    if (events_.size() < keep_) return true;
    ++dropped_;
    return false;
}

void RecordingAnalytics::LogEvent(std::string_view name,
                                  std::span<const AnalyticsParameter> parameters) {
    if (Keep()) {
        // The event holds its own strings because the arguments are views that may end with the
        // call.
        Event e{std::string(name), false, {}};
        for (const AnalyticsParameter& p : parameters)
            e.parameters.emplace_back(p.name, p.value);
        events_.push_back(std::move(e));
    }
    if (next_) next_->LogEvent(name, parameters);
}

void RecordingAnalytics::LogStandardEvent(std::string_view name) {
    if (Keep()) events_.push_back({std::string(name), true, {}});
    if (next_) next_->LogStandardEvent(name);
}

}  // namespace engine
