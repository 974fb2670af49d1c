/*
 * Passes each line to standard error, the log file and the sink in turn, skipping those that are
 * off or unset. The three targets are globals shared by the whole process, and LogCapture works by
 * occupying the single sink slot.
 */
#include "engine/base/log.h"

#include <cstdio>

namespace engine {
namespace {
std::FILE* g_file = nullptr;
bool g_stderr = true;
log::Sink g_sink;
}  // namespace

void Log(std::string_view line) {
    if (g_stderr) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (g_file) {
        std::fwrite(line.data(), 1, line.size(), g_file);
        std::fputc('\n', g_file);
        // Flushed line by line so that the file keeps the last lines if the process crashes.
        std::fflush(g_file);
    }
    if (g_sink) g_sink(line);
}

namespace log {
bool OpenFile(const std::string& path) {
    CloseFile();
    g_file = std::fopen(path.c_str(), "a");
    if (!g_file) {
        // g_file is null here, so this line cannot go to the file that failed.
        Log("Cannot open log file " + path);
        return false;
    }
    return true;
}

void CloseFile() {
    if (g_file) std::fclose(g_file);
    g_file = nullptr;
}

void SetStderr(bool on) {
    g_stderr = on;
}
void SetSink(Sink sink) {
    g_sink = std::move(sink);
}
}  // namespace log

LogCapture::LogCapture() {
    // The sink holds this object's address, so the destructor must remove it.
    log::SetSink([this](std::string_view line) { lines_.emplace_back(line); });
}

LogCapture::~LogCapture() {
    log::SetSink(nullptr);
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (const auto& l : lines_)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace engine
