/*
 * Routes events to one process-wide service, held by bare pointer, and supplies two services. One
 * turns both kinds of event into JSON lines through a shared write step. The other stores a copy
 * and then forwards the same call, so it can sit in front of another service. With no service set,
 * events vanish without a log line.
 */
#include "engine/platform/analytics.h"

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

JsonLinesAnalytics::JsonLinesAnalytics(std::string path) : path_(std::move(path)) {}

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
    // Once an open or a write has failed, later events stop here, so the log gets a single line
    // about it.
    if (failed_) return;
    // Opened on the first event and in append mode: a run without events creates no file, and
    // lines from earlier runs stay.
    if (!file_) {
        file_ = std::fopen(path_.c_str(), "a");
        if (!file_) {
            failed_ = true;
            Log("Analytics: cannot open " + path_ + "; events are dropped");
            return;
        }
    }
    nlohmann::json line{{"kind", kind}, {"name", name}};
    if (!parameters.empty()) {
        nlohmann::json params = nlohmann::json::object();
        // The parameters form a JSON object, so a repeated name keeps only its last value.
        for (const AnalyticsParameter& p : parameters)
            params[std::string(p.name)] = p.value;
        line["parameters"] = std::move(params);
    }
    // Names come from the game, but a replacement character keeps a stray byte from making
    // the whole line unreadable.
    const std::string text =
        line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    if (std::fputs(text.c_str(), file_) < 0 || std::fflush(file_) != 0) {
        failed_ = true;
        Log("Analytics: cannot write " + path_ + "; events are dropped");
    }
}

void RecordingAnalytics::LogEvent(std::string_view name,
                                  std::span<const AnalyticsParameter> parameters) {
    // Names arrive as views that need not outlive the call, so the record keeps its own strings.
    Event e{std::string(name), false, {}};
    for (const AnalyticsParameter& p : parameters)
        e.parameters.emplace_back(p.name, p.value);
    events_.push_back(std::move(e));
    if (next_) next_->LogEvent(name, parameters);
}

void RecordingAnalytics::LogStandardEvent(std::string_view name) {
    events_.push_back({std::string(name), true, {}});
    if (next_) next_->LogStandardEvent(name);
}

}  // namespace engine
