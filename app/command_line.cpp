/*
 * Builds the checks that CLI11 runs on flag values, and turns the outcome of parsing into an exit
 * code. A check gets the value as text and returns an empty string to accept it or a message to
 * refuse it. A refusal surfaces in ParseCommandLine as a CLI11 parse error, which is flattened to
 * one line and printed through Fail. The value checks share the same first step, refusing an empty
 * string, and quote the offending value with bad bytes escaped so that the message stays
 * printable. The file checks look at the disk while the command line is being parsed.
 */
#include "app/command_line.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <system_error>

#include "engine/base/utf8.h"

namespace cli {
namespace fs = std::filesystem;

namespace {

// Values come straight from argv and may hold any bytes, so invalid UTF-8 is escaped before it
// goes into a message.
std::string Quoted(const std::string& value) {
    return "'" + engine::EscapeInvalidUtf8(value) + "'";
}

// The common first step: an empty value is never what was meant.
std::string Empty(const std::string& value) {
    return value.empty() ? "needs a value, not an empty string" : std::string();
}

}  // namespace

CLI::Validator Text() {
    return CLI::Validator(
        [](std::string& value) {
            if (std::string e = Empty(value); !e.empty()) return e;
            if (!engine::IsValidUtf8(value)) return Quoted(value) + " is not UTF-8 text";
            return std::string();
        },
        "TEXT");
}

// With 0 to 100, "12x" is refused because parsing stops at the x, "+5" because from_chars takes no
// plus sign, and "101" because it parses but lies outside the range.
CLI::Validator WholeNumber(std::int64_t min, std::int64_t max) {
    return CLI::Validator(
        [min, max](std::string& value) {
            if (std::string e = Empty(value); !e.empty()) return e;
            const std::string range = std::to_string(min) + " to " + std::to_string(max);
            std::int64_t n = 0;
            const char* end = value.data() + value.size();
            const auto [ptr, ec] = std::from_chars(value.data(), end, n);
            // On overflow from_chars leaves n at 0, which may well lie within the range, so the
            // error must be looked at before the value.
            if (ec == std::errc::result_out_of_range)
                return Quoted(value) + " is too large: give a whole number from " + range;
            if (ec != std::errc() || ptr != end)
                return Quoted(value) + " is not a whole number from " + range;
            if (n < min || n > max) return Quoted(value) + " is not within " + range;
            return std::string();
        },
        "INT");
}

CLI::Validator Number(double min, double max) {
    return CLI::Validator(
        [min, max](std::string& value) {
            if (std::string e = Empty(value); !e.empty()) return e;
            double x = 0;
            const char* end = value.data() + value.size();
            const auto [ptr, ec] = std::from_chars(value.data(), end, x);
            // A stream prints bounds briefly, 1e9 as 1e+09, where to_string would write out six
            // decimals.
            std::ostringstream range;
            range << min << " to " << max;
            // from_chars accepts "inf" and "nan". The finite test is needed because both
            // comparisons below are false for a NaN, which would then pass.
            if (ec != std::errc() || ptr != end || !std::isfinite(x))
                return Quoted(value) + " is not a number from " + range.str();
            if (x < min || x > max) return Quoted(value) + " is not within " + range.str();
            return std::string();
        },
        "NUMBER");
}

CLI::Validator InputFile() {
    return CLI::Validator(
        [](std::string& value) {
            if (std::string e = Empty(value); !e.empty()) return e;
            std::error_code ec;
            // The error_code form reports trouble through the status instead of throwing out of
            // the parser. It follows symbolic links, so a link to a folder counts as a folder.
            const fs::file_status status = fs::status(value, ec);
            if (!fs::exists(status)) return "no file " + Quoted(value);
            if (fs::is_directory(status)) return Quoted(value) + " is a folder, not a file";
            if (access(value.c_str(), R_OK) != 0)
                return "cannot read " + Quoted(value) + ": " + std::strerror(errno);
            return std::string();
        },
        "FILE");
}

CLI::Validator OutputFile() {
    return CLI::Validator(
        [](std::string& value) {
            if (std::string e = Empty(value); !e.empty()) return e;
            std::error_code ec;
            if (fs::is_directory(value, ec)) return Quoted(value) + " is a folder, not a file";
            const fs::path parent = fs::path(value).parent_path();
            // A bare name such as "out.png" has an empty parent and means the current folder, so
            // there is nothing to look up.
            if (!parent.empty() && !fs::is_directory(parent, ec))
                return "no folder " + Quoted(parent.string()) + " to write " + Quoted(value) +
                       " in";
            // Opening without truncating proves the place is writable and leaves an existing
            // file as it is until the run writes it; a file made only for this is removed.
            const bool existed = fs::exists(value, ec);
            const int fd = open(value.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            if (fd < 0) return "cannot write " + Quoted(value) + ": " + std::strerror(errno);
            close(fd);
            // The answer in existed has to be taken before open, because O_CREAT makes the file
            // and it would then be found every time.
            if (!existed) fs::remove(value, ec);
            return std::string();
        },
        "FILE");
}

// A path that does not exist yet passes; creating the folder is left to the code that uses it.
CLI::Validator Folder() {
    return CLI::Validator(
        [](std::string& value) {
            if (std::string e = Empty(value); !e.empty()) return e;
            std::error_code ec;
            if (fs::exists(value, ec) && !fs::is_directory(value, ec))
                return Quoted(value) + " is a file, not a folder";
            return std::string();
        },
        "DIR");
}

// The handlers go from the most specific type to the most general: in CLI11 CallForHelp is a
// Success and Success is a ParseError. With ParseError first, asking for help would be reported as
// a bad command line.
int ParseCommandLine(CLI::App& app, int argc, char** argv) {
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::Success&) {
        return 0;
    } catch (const CLI::ParseError& e) {
        // CLI11 wraps a check's words as "--flag: <words>"; one line, then the way to help.
        std::string what = e.what();
        for (char& c : what)
            if (c == '\n') c = ' ';
        return Fail(what + " (see stuntbike --help)", kBadUsage);
    }
    // No exit code is negative, so the caller can tell "go on" from "end with 0".
    return -1;
}

// Handing the code back lets a caller print and leave in one statement: return Fail(message,
// code). Escaping here covers messages that carry raw flag values.
int Fail(const std::string& message, int code) {
    std::cerr << "stuntbike: " << engine::EscapeInvalidUtf8(message) << "\n";
    return code;
}

}  // namespace cli
