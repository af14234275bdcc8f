/*
 * Gathers timing and drawing figures frame by frame and turns them into named values and a printed
 * summary. addFrame does the collecting: it files a frame's seconds under the whole run, under its
 * phase and, once the menu has been seen, under the after-menu set, and adds to the sums that the
 * means divide. value finds one figure by name, statsReader wraps it for a caller that wants an
 * error text, and report formats the figures as three lines. These only read, so they can be
 * called between frames for the run so far.
 */
#include "app/run_stats.h"

#include <fmt/format.h>
#include <sys/resource.h>

#include "platform/render/render_system.h"

void RunStats::addFrame(double seconds, const engine::RenderStats& render, PlayPhase phase,
                        Clock::time_point end) {
    if (frameTimes_.count() == 0) firstFrameSeconds_ = seconds;
    frameTimes_.add(seconds);
    phases_[index(phase)].add(seconds);
    phaseSeconds_[index(phase)] += seconds;
    // Play never ends once begun: after the first driving or mission frame playFrames_ is above 0,
    // so later menu or loading frames count too.
    if (playFrames_ > 0 || phase == PlayPhase::Driving || phase == PlayPhase::Mission) {
        // `end` is when the frame finished, so its length is taken off to reach its start: a 0.020
        // s frame ending at 5.000 s starts play at 4.980 s.
        if (playFrames_ == 0)
            playStart_ =
                end - std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        ++playFrames_;
        playEnd_ = end;
    }
    // Tested before menuSeen_ is updated, so the first menu frame itself stays out of afterMenu_;
    // swapping the two lines would count it.
    if (menuSeen_) afterMenu_.add(seconds);
    menuSeen_ = menuSeen_ || phase == PlayPhase::Menu;
    drawCalls_ += render.drawCalls;
    visibleRenderers_ += render.visibleRenderers;
}

// Before any play frame both time points hold their default, the clock's epoch, and the result is
// 0.
double RunStats::playSeconds() const {
    return std::chrono::duration<double>(playEnd_ - playStart_).count();
}

double RunStats::meanDrawCalls() const {
    return frames() ? drawCalls_ / static_cast<double>(frames()) : 0;
}

double RunStats::meanVisibleRenderers() const {
    return frames() ? visibleRenderers_ / static_cast<double>(frames()) : 0;
}

double RunStats::peakMemoryMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

std::optional<double> RunStats::value(const std::string& name) const {
    if (name == "frames") return static_cast<double>(frames());
    if (name == "frameMedianMs") return frameMilliseconds(0.5);
    if (name == "frame95Ms") return frameMilliseconds(0.95);
    if (name == "frameWorstMs") return frameMilliseconds(1);
    if (name == "firstFrameMs") return firstFrameMilliseconds();
    if (name == "worstAfterMenuMs") return worstAfterMenuMilliseconds();
    // phases_ is filled by the enum's number and read here by position in kPlayPhaseNames, so the
    // names must stay in the order of PlayPhase.
    for (size_t p = 0; p < kPlayPhaseNames.size(); ++p) {
        const std::string phase = kPlayPhaseNames[p];
        if (name == phase + "WorstMs") return phases_[p].worstMilliseconds();
        if (name == phase + "MedianMs") return phases_[p].milliseconds(0.5);
        if (name == phase + "95Ms") return phases_[p].milliseconds(0.95);
        if (name == phase + "Frames") return static_cast<double>(phases_[p].count());
        if (name == phase + "Seconds") return phaseSeconds_[p];
    }
    if (name == "playFrames") return static_cast<double>(playFrames_);
    if (name == "playSeconds") return playSeconds();
    if (name == "drawCalls") return meanDrawCalls();
    if (name == "visibleRenderers") return meanVisibleRenderers();
    if (name == "peakMemoryMB") return peakMemoryMegabytes();
    return std::nullopt;
}

std::string RunStats::names() {
    std::string phases;
    for (const char* phase : kPlayPhaseNames)
        phases += fmt::format("{0}WorstMs, {0}MedianMs, {0}95Ms, {0}Frames, {0}Seconds, ", phase);
    // Each phase entry ends in a comma and a space, so the list joins on without a separator. A
    // name added to value must be added here too.
    return "frames, frameMedianMs, frame95Ms, frameWorstMs, firstFrameMs, worstAfterMenuMs, " + phases +
           "playFrames, playSeconds, drawCalls, visibleRenderers, peakMemoryMB";
}

std::function<std::string(const std::string&, double&)> statsReader(const RunStats& stats) {
    // Holds a reference to `stats`, which must outlive the returned function. An empty string
    // means success; on an unknown name `out` is left as it was.
    return [&stats](const std::string& name, double& out) -> std::string {
        auto value = stats.value(name);
        if (!value) return fmt::format("no run figure '{}' (there are {})", name, RunStats::names());
        out = *value;
        return {};
    };
}

std::string RunStats::report() const {
    std::string byPhase, wallByPhase;
    for (size_t p = 0; p < kPlayPhaseNames.size(); ++p) {
        if (phases_[p].count() == 0) continue;
        // One separator serves both lists, since they gain an entry in the same pass and so are
        // empty together.
        const char* separator = byPhase.empty() ? "" : ", ";
        byPhase += fmt::format("{}{} {:.3f} ms ({} frames)", separator, kPlayPhaseNames[p],
                               phases_[p].worstMilliseconds(), phases_[p].count());
        wallByPhase += fmt::format("{}{} {:.3f} s", separator, kPlayPhaseNames[p], phaseSeconds_[p]);
    }
    return fmt::format(
        "stats: {} frames; frame time median {:.3f} ms, 95th percentile {:.3f} ms, worst {:.3f} ms; "
        "{:.1f} draw calls and {:.1f} visible renderers per frame; peak memory {:.1f} MB\n"
        "stats: first frame {:.3f} ms, worst after the menu's first frame {:.3f} ms; worst by phase: {}\n"
        "stats: play {} frames in {:.3f} s (from the start of the first frame of driving or a mission to the "
        "end); "
        "frame time by phase: {}\n",
        frames(), frameMilliseconds(0.5), frameMilliseconds(0.95), frameMilliseconds(1), meanDrawCalls(),
        meanVisibleRenderers(), peakMemoryMegabytes(), firstFrameMilliseconds(), worstAfterMenuMilliseconds(),
        byPhase.empty() ? "none" : byPhase, playFrames_, playSeconds(),
        wallByPhase.empty() ? "none" : wallByPhase);
}
