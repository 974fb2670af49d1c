#pragma once
// The event log: plain text lines, no levels. Every line goes to standard error and, once a
// log file is opened, to that file too. Tests can capture lines with a sink.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Writes one line (a trailing newline is added). Safe to call before any file is opened.
void Log(std::string_view line);

namespace log {
// Opens (appends to) a log file; returns false and logs why when it cannot be opened.
bool OpenFile(const std::string& path);
void CloseFile();
// Silences standard error (tests that provoke many errors keep their output readable).
void SetStderr(bool on);
// A sink receives every line; pass nullptr to remove it. Used by tests to assert on log lines.
using Sink = std::function<void(std::string_view)>;
void SetSink(Sink sink);
}  // namespace log

// Captures log lines for the lifetime of the object (tests).
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::vector<std::string>& lines() const { return lines_; }
    bool Contains(std::string_view fragment) const;
    void Clear() { lines_.clear(); }

  private:
    std::vector<std::string> lines_;
};

}  // namespace engine
