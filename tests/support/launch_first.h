#pragma once
// Rides measured on a level loaded after the launch's own steps (the services starting on their
// timers: the memory report, the session counter, the video services and their first requests),
// as a player reaches a level after the splash: what a warm frame of a level costs.
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/core/world.h"

namespace launch_first {

inline constexpr int kLaunchFrames = 750;  // 15 s at 50 frames a second

// Runs the world through the launch at 50 frames a second.
inline void RunLaunch(engine::World& world) {
    for (int i = 0; i < kLaunchFrames; ++i)
        world.Frame(0.02f);
}

// An input script ("SECONDS ACTION..." lines, '#' comments) with every time moved on by
// `seconds`: it then starts when the level loaded after the launch does.
inline std::string Shifted(std::string_view script, double seconds) {
    std::string out;
    while (!script.empty()) {
        const std::size_t end = std::min(script.find('\n'), script.size());
        const std::string_view line = script.substr(0, end);
        script.remove_prefix(std::min(end + 1, script.size()));
        const std::size_t space = line.find(' ');
        if (line.empty() || line[0] == '#' || space == std::string_view::npos) continue;
        char time[32];
        std::snprintf(time, sizeof time, "%.3f",
                      std::stod(std::string(line.substr(0, space))) + seconds);
        out += time;
        out += line.substr(space);
        out += '\n';
    }
    return out;
}

}  // namespace launch_first
