#include "app/options.h"

#include <fmt/format.h>
#include <cstdio>
#include <stdexcept>
#include <string_view>

namespace {
double toNumber(std::string_view option, const char* text) {
    std::string s(text);
    size_t used = 0;
    double v = 0;
    try {
        v = std::stod(s, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != s.size() || !(v >= 0))
        throw std::invalid_argument(fmt::format("{} expects a number of zero or more, not '{}'", option, s));
    return v;
}
}  // namespace

Options parseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) throw std::invalid_argument(fmt::format("{} needs a value", a));
            return argv[++i];
        };
        if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--headless")
            o.headless = true;
        else if (a == "--seconds")
            o.seconds = toNumber(a, value());
        else if (a == "--frames")
            o.frames = static_cast<long>(toNumber(a, value()));
        else if (a == "--script")
            o.script = value();
        else if (a == "--data-dir")
            o.dataDir = value();
        else if (a == "--screenshot")
            o.screenshot = value();
        else if (a == "--promo-url")
            o.promoUrl = value();
        else if (a == "--assets")
            o.assetsDir = value();
        else if (a == "--seed")
            o.seed = static_cast<unsigned long>(toNumber(a, value()));
        else if (a == "--gles")
            o.gles = true;
        else if (a == "--stats")
            o.stats = true;
        else if (a == "--size") {
            std::string v = value();
            int w = 0, h = 0;
            char x = 0, extra = 0;
            if (std::sscanf(v.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || x != 'x' || w < 320 ||
                h < 240 || w > 7680 || h > 4320)
                throw std::invalid_argument(
                    fmt::format("--size expects WIDTHxHEIGHT, at least 320x240, not '{}'", v));
            o.width = w;
            o.height = h;
        } else if (a == "--dt") {
            o.dt = toNumber(a, value());
            if (o.dt <= 0 || o.dt > 1) throw std::invalid_argument("--dt expects seconds between 0 and 1");
        } else
            throw std::invalid_argument(fmt::format("unknown option '{}' (see --help)", a));
    }
    if (o.frames && o.seconds) throw std::invalid_argument("--frames and --seconds cannot be used together");
    return o;
}

const char* usageText() {
    return R"(Emberlift: drive, fly and fight fires.

Usage: emberlift [options]

  (no options)            play in a window
  --headless              no window or sound, fixed frame time; ends after --seconds, --frames or the script
  --seconds S             run for S seconds of game frames (headless or with --screenshot)
  --frames N              run N frames (headless)
  --script FILE           drive the run with an automation script (see docs/automation.md)
  --screenshot FILE       render a real frame after --seconds (default 3) and save it as PNG, then quit
  --data-dir DIR          keep settings and caches in DIR (default $XDG_DATA_HOME/emberlift)
  --seed N                seed of the random numbers (default 1)
  --dt SECONDS            frame time of headless runs (default 1/60)
  --promo-url URL         the cross-promotion catalogue address
  --gles                  render through OpenGL ES 3.0 (the Android path)
  --size WxH              the window's size in pixels (default 1280x720)
  --stats                 print frame times, draw calls, visible renderers and peak memory at exit
  --assets DIR            where the scenes are (default: the build's assets folder)
  --help                  this text
)";
}
