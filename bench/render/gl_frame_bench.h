#pragma once
// What the render benchmarks share: one window and GL backend for the whole process (SDL's
// offscreen driver, so no display is needed), at 1280x720 without vsync; a loop that draws a
// world's frames through it, each finished with glFinish so the figure is the real cost and not
// the queue; and a console reporter that keeps each run's frames per second for the ratios a
// benchmark prints at the end.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/window/window.h"

namespace bench {

struct GlContext {
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::GlRenderer> gl;
    int defaultLevel = 0;  // the quality level the renderer asked for
    std::string error;     // why there is no window
};

// Made on first use; Release() ends it before the process does.
GlContext& Gl();
void ReleaseGl();

// Sets the quality level (-1: the renderer's default), or marks the run skipped and returns
// false when there is no GL context.
bool PrepareRun(benchmark::State& state, int qualityLevel);

// Draws `world` through the context: 30 warm-up frames (particles reach their steady count),
// then one finished frame per iteration. Sets the "fps", "cpu_ms" (processor time of the whole
// process per frame, the renderer's threads included), "draws" and "particles" counters and
// labels the run with its quality level's name.
void DrawFrames(benchmark::State& state, engine::World& world);

// The console reporter, remembering the frames per second of every run by its name.
class FpsReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override;
    // 0 when the run did not happen.
    double fps(const std::string& name) const;

  private:
    std::map<std::string, double> fps_;
};

// The name Google Benchmark gives a run of `benchmark` with argument `arg` timed in real time.
std::string RunName(const char* benchmark, int arg);

}  // namespace bench
