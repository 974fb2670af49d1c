#pragma once
// --benchmark: a fixed headless ride of the test track, timed, and the figures a player or a
// bug report needs: physics steps per second, the real-time factor, a windowed frame's time
// where a display exists, and peak memory.
#include <iosfwd>

namespace stuntbike {

// Prints the figures to `out`; 0 when the ride ran, 1 when it could not start.
int RunBenchmark(std::ostream& out);

}  // namespace stuntbike
