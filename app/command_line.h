#pragma once
// Checks for the values of command-line flags. Every flag that takes a value gets one, so that
// an empty value, a number that overflows or is not finite, a missing input or an output that
// cannot be written is refused before the run starts: one "stuntbike: --flag: ..." line on
// standard error and exit code 2 (see ParseCommandLine).
//
//     app.add_option("--level", o.level, "...")->check(cli::InputFile());
//     app.add_option("--frames", o.frames, "...")->check(cli::WholeNumber(0, cli::kMaxFrames));
#include <CLI/CLI.hpp>

#include <cstdint>
#include <string>

namespace cli {

// Exit codes: 0 done, 1 a failure while running (a file that could not be written), 2 a bad
// command line.
inline constexpr int kRuntimeFailure = 1;
inline constexpr int kBadUsage = 2;
inline constexpr std::int64_t kMaxFrames = 2147483647;

// Any text, but not an empty one, and valid UTF-8.
CLI::Validator Text();
// A whole number in decimal digits (a leading '-' allowed when min < 0) from min to max.
CLI::Validator WholeNumber(std::int64_t min, std::int64_t max);
// A finite decimal number from min to max.
CLI::Validator Number(double min, double max);
// A file that exists, is not a folder and can be read.
CLI::Validator InputFile();
// A file that can be written: not empty, not a folder, in a folder that exists and lets us
// create or write it. (A disk that fills up later is caught when the file is written.)
CLI::Validator OutputFile();
// A folder that exists, or that can be created.
CLI::Validator Folder();

// Parses argv. Returns -1 to go on, or the exit code to end with (0 after --help or
// --version, kBadUsage after a bad command line, whose one-line message was printed).
int ParseCommandLine(CLI::App& app, int argc, char** argv);

// Prints "stuntbike: <message>" on standard error and returns code: the form of every error
// the game ends with.
int Fail(const std::string& message, int code);

}  // namespace cli
