#pragma once
// What the game leaves behind when it dies: a readable stack trace and its version, written to a
// crash file in the data folder and to stderr. Installed once at start; nothing in it touches
// the progress store, whose own transactions keep it whole through any crash.
#include <string>

namespace engine {

class CrashReport {
  public:
    // Catches the fatal signals (segmentation fault, bus error, illegal instruction, arithmetic
    // fault, abort) and uncaught exceptions. After the report the process still dies of the
    // signal (an uncaught exception as an abort), so the exit status stays non-zero.
    static void Install(const std::string& dataDir, const std::string& version);
    // Where a crash now would be written: <dataDir>/crash-<local date and time>.txt.
    static std::string FileNameFor(const std::string& dataDir, long long epochSeconds);
};

}  // namespace engine
