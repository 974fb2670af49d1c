#include "engine/base/log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/base/utf8.h"

namespace engine {
namespace {
std::FILE* g_file = nullptr;
std::string g_filePath;
std::string g_fileError;  // why a line did not reach the file (the first time it happened)

void NoteFileError() {
    if (!g_fileError.empty()) return;
    g_fileError = std::strerror(errno);
    // The file cannot carry this news itself: say it once where the player sees it.
    std::fprintf(stderr, "stuntbike: cannot write the log %s: %s\n", g_filePath.c_str(),
                 g_fileError.c_str());
}
bool g_stderr = true;
log::Sink g_sink;
}  // namespace

void Log(std::string_view line) {
    // Lines may quote outside text (file names, script lines, stored values); the log and the
    // run report hold valid UTF-8 only, with stray bytes written out as \xNN.
    std::string escaped;
    if (!IsValidUtf8(line)) {
        escaped = EscapeInvalidUtf8(line);
        line = escaped;
    }
    if (g_stderr) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (g_file) {
        std::fwrite(line.data(), 1, line.size(), g_file);
        std::fputc('\n', g_file);
        if (std::fflush(g_file) != 0 || std::ferror(g_file)) NoteFileError();
    }
    if (g_sink) g_sink(line);
}

namespace log {
bool OpenFile(const std::string& path) {
    CloseFile();
    g_file = std::fopen(path.c_str(), "a");
    if (!g_file) {
        Log("cannot open the log " + path + ": " + std::strerror(errno));
        return false;
    }
    g_filePath = path;
    g_fileError.clear();
    return true;
}

bool CloseFile() {
    if (g_file && std::fclose(g_file) != 0) NoteFileError();
    g_file = nullptr;
    const bool ok = g_fileError.empty();
    g_fileError.clear();
    return ok;
}

const std::string& fileError() {
    return g_fileError;
}

void SetStderr(bool on) {
    g_stderr = on;
}
void SetSink(Sink sink) {
    g_sink = std::move(sink);
}
}  // namespace log

LogCapture::LogCapture() {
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
