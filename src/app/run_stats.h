#pragma once
// The run's own performance figures: how long each frame took, what the renderer drew, and the
// process's peak memory. `--stats` prints them at exit; scripts read them as "stats.NAME".
#include <functional>
#include <optional>
#include <string>

#include "app/frame_times.h"

namespace engine {
struct RenderStats;
}

class RunStats {
public:
    // One frame: its wall time and what the renderer reported for it.
    void addFrame(double seconds, const engine::RenderStats& render);

    size_t frames() const { return static_cast<size_t>(frameTimes_.count()); }
    // The fraction-th frame time (0.5 the median, 1 the worst), in milliseconds; 0 before any frame.
    // Within 1% (see FrameTimes); the worst is exact.
    double frameMilliseconds(double fraction) const { return frameTimes_.milliseconds(fraction); }
    double meanDrawCalls() const;
    double meanVisibleRenderers() const;
    static double peakMemoryMegabytes();

    // "frames", "frameMedianMs", "frame95Ms", "frameWorstMs", "drawCalls", "visibleRenderers",
    // "peakMemoryMB"; none for another name.
    std::optional<double> value(const std::string& name) const;
    static const char* names();
    std::string report() const;

private:
    FrameTimes frameTimes_;  // fixed size, however long the run
    double drawCalls_ = 0;
    double visibleRenderers_ = 0;
};

// The automation driver's "stats.NAME" reader over these figures (AutomationHooks::stat).
std::function<std::string(const std::string& name, double& out)> statsReader(const RunStats& stats);
