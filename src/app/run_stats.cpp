#include "app/run_stats.h"

#include <fmt/format.h>
#include <sys/resource.h>


#include "platform/render/render_system.h"

void RunStats::addFrame(double seconds, const engine::RenderStats& render) {
    frameTimes_.add(seconds);
    drawCalls_ += render.drawCalls;
    visibleRenderers_ += render.visibleRenderers;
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
    if (name == "drawCalls") return meanDrawCalls();
    if (name == "visibleRenderers") return meanVisibleRenderers();
    if (name == "peakMemoryMB") return peakMemoryMegabytes();
    return std::nullopt;
}

const char* RunStats::names() {
    return "frames, frameMedianMs, frame95Ms, frameWorstMs, drawCalls, visibleRenderers, peakMemoryMB";
}

std::function<std::string(const std::string&, double&)> statsReader(const RunStats& stats) {
    return [&stats](const std::string& name, double& out) -> std::string {
        auto value = stats.value(name);
        if (!value) return fmt::format("no run figure '{}' (there are {})", name, RunStats::names());
        out = *value;
        return {};
    };
}

std::string RunStats::report() const {
    return fmt::format(
        "stats: {} frames; frame time median {:.3f} ms, 95th percentile {:.3f} ms, worst {:.3f} ms; "
        "{:.1f} draw calls and {:.1f} visible renderers per frame; peak memory {:.1f} MB\n",
        frames(), frameMilliseconds(0.5), frameMilliseconds(0.95), frameMilliseconds(1), meanDrawCalls(),
        meanVisibleRenderers(), peakMemoryMegabytes());
}
