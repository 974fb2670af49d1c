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
// then dropped. Whatever the file already holds is left as it is (a line cut off by a killed
// process is ended before the next event). The file does not grow for ever: once it holds maxBytes
// it becomes
// "<path>.1" (replacing the one before) and a new file starts, so at most about twice
// maxBytes are kept.
class JsonLinesAnalytics final : public AnalyticsService {
  public:
    static constexpr std::size_t kDefaultMaxBytes = 4u << 20;
    explicit JsonLinesAnalytics(std::string path, std::size_t maxBytes = kDefaultMaxBytes);
    ~JsonLinesAnalytics() override;
    JsonLinesAnalytics(const JsonLinesAnalytics&) = delete;
    JsonLinesAnalytics& operator=(const JsonLinesAnalytics&) = delete;

    void LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) override;
    void LogStandardEvent(std::string_view name) override;

  private:
    void Write(std::string_view kind, std::string_view name,
               std::span<const AnalyticsParameter> parameters);
    bool Open();
    bool EndsWithNewline() const;
    std::string path_;
    std::size_t maxBytes_;
    std::size_t size_ = 0;  // bytes in the current file
    std::FILE* file_ = nullptr;
    bool failed_ = false;
};

// Keeps the first `keep` events (tests, the run report) and counts the rest, and passes every
// event on to `next` when one is given.
class RecordingAnalytics final : public AnalyticsService {
  public:
    struct Event {
        std::string name;
        bool standard = false;
        std::vector<std::pair<std::string, int>> parameters;
    };
    explicit RecordingAnalytics(AnalyticsService* next = nullptr,
                                std::size_t keep = static_cast<std::size_t>(-1))
        : next_(next), keep_(keep) {}

    void LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) override;
    void LogStandardEvent(std::string_view name) override;
    const std::vector<Event>& events() const { return events_; }
    // Events seen but not kept.
    std::size_t dropped() const { return dropped_; }

  private:
    bool Keep();
    AnalyticsService* next_;
    std::size_t keep_;
    std::size_t dropped_ = 0;
    std::vector<Event> events_;
};

}  // namespace engine
