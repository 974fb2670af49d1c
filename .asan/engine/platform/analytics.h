#pragma once
// The analytics service the game reports to: named events, some with named integer parameters,
// and "standard" events (the funnel facility). What a service does with them is its own affair;
// without one set, events are dropped.
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct AnalyticsParameter {
    std::string_view name;
    int value = 0;
};

class AnalyticsService {
  public:
    virtual ~AnalyticsService() = default;
    virtual void LogEvent(std::string_view name,
                          std::span<const AnalyticsParameter> parameters) = 0;
    virtual void LogStandardEvent(std::string_view name) = 0;
};

namespace Analytics {
// The service events go to from now on (null: dropped). The caller keeps it alive.
void SetService(AnalyticsService* service);
AnalyticsService* Service();

void LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters = {});
void LogStandardEvent(std::string_view name);
}  // namespace Analytics

// The desktop service: one JSON line per event appended to a file, flushed at once, for an
// uploader or a person to read. A file that cannot be opened costs one log line; events are
// then dropped.
class JsonLinesAnalytics final : public AnalyticsService {
  public:
    explicit JsonLinesAnalytics(std::string path);
    ~JsonLinesAnalytics() override;
    JsonLinesAnalytics(const JsonLinesAnalytics&) = delete;
    JsonLinesAnalytics& operator=(const JsonLinesAnalytics&) = delete;

    void LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) override;
    void LogStandardEvent(std::string_view name) override;

  private:
    void Write(std::string_view kind, std::string_view name,
               std::span<const AnalyticsParameter> parameters);
    std::string path_;
    std::FILE* file_ = nullptr;
    bool failed_ = false;
};

// Keeps every event (tests, the run report) and passes it on to `next` when one is given.
class RecordingAnalytics final : public AnalyticsService {
  public:
    struct Event {
        std::string name;
        bool standard = false;
        std::vector<std::pair<std::string, int>> parameters;
    };
    explicit RecordingAnalytics(AnalyticsService* next = nullptr) : next_(next) {}

    void LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) override;
    void LogStandardEvent(std::string_view name) override;
    const std::vector<Event>& events() const { return events_; }

  private:
    AnalyticsService* next_;
    std::vector<Event> events_;
};

}  // namespace engine
