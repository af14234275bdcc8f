#pragma once
// The run's own performance figures: how long each frame took, overall and in each phase of play,
// what the renderer drew, and the process's peak memory. `--stats` prints them at exit; scripts read
// them as "stats.NAME".
#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "app/frame_times.h"
#include "game/hub/PlayPhase.h"

namespace engine {
struct RenderStats;
}

class RunStats {
public:
    using Clock = std::chrono::steady_clock;
    // One frame: its wall time, what the renderer reported for it, the phase it showed at its end and
    // when it ended.
    void addFrame(double seconds, const engine::RenderStats& render, PlayPhase phase,
                  Clock::time_point end = Clock::now());

    size_t frames() const { return static_cast<size_t>(frameTimes_.count()); }
    // The fraction-th frame time (0.5 the median, 1 the worst), in milliseconds; 0 before any frame.
    // Within 1% (see FrameTimes); the worst is exact.
    double frameMilliseconds(double fraction) const { return frameTimes_.milliseconds(fraction); }
    // The worst frame of one phase in milliseconds; 0 when the run has not been there.
    double phaseWorstMilliseconds(PlayPhase phase) const { return phases_[index(phase)].worstMilliseconds(); }
    // Play: every frame from the first one that showed driving, flying or a mission to the end of the
    // run, whatever it showed, without the start, the loading and the menus before it. Its wall time
    // runs from that frame's start to the last frame's end, what a script does between frames included.
    size_t playFrames() const { return playFrames_; }
    double playSeconds() const;
    double firstFrameMilliseconds() const { return firstFrameSeconds_ * 1000; }
    // The worst frame after the first one that showed the menu (which starts the gameplay scene).
    double worstAfterMenuMilliseconds() const { return afterMenu_.worstMilliseconds(); }
    double meanDrawCalls() const;
    double meanVisibleRenderers() const;
    static double peakMemoryMegabytes();

    // "frames", "frameMedianMs", "frame95Ms", "frameWorstMs", "firstFrameMs", "worstAfterMenuMs",
    // PHASE "WorstMs", "MedianMs", "95Ms", "Frames" and "Seconds" for each phase ("menuWorstMs", ...),
    // "playFrames", "playSeconds", "drawCalls", "visibleRenderers", "peakMemoryMB"; none for another name.
    std::optional<double> value(const std::string& name) const;
    static std::string names();
    std::string report() const;

private:
    static size_t index(PlayPhase phase) { return static_cast<size_t>(phase); }

    FrameTimes frameTimes_;  // fixed size, however long the run
    std::array<FrameTimes, kPlayPhaseNames.size()> phases_;
    std::array<double, kPlayPhaseNames.size()> phaseSeconds_{};
    size_t playFrames_ = 0;
    Clock::time_point playStart_, playEnd_;
    FrameTimes afterMenu_;
    bool menuSeen_ = false;
    double firstFrameSeconds_ = 0;
    double drawCalls_ = 0;
    double visibleRenderers_ = 0;
};

// The automation driver's "stats.NAME" reader over these figures (AutomationHooks::stat).
std::function<std::string(const std::string& name, double& out)> statsReader(const RunStats& stats);
