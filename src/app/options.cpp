/*
 * Turns the command line into an Options value, or throws std::invalid_argument with a message
 * that main prints before it exits with code 2. parseOptions walks the arguments once and matches
 * each against a chain of names, while small parsers turn the text after an option into numbers,
 * pixel sizes or ad formats and refuse malformed input. Rules that join two options are checked
 * after the walk, so they hold in whatever order the options came. The help text is a separate
 * literal, so an option added to the chain must be added there by hand.
 */
#include "app/options.h"

#include <fmt/format.h>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace {
// Longer runs than this are a mistake (over 19 days at 60 frames a second), and larger counts would not
// fit the frame counter.
constexpr double kMaxFrames = 1e8;

// Accepts the text only if std::stod uses all of it: "12abc" uses 2 of 5 characters and is
// refused. The limits 0 and most are both allowed.
double toNumber(std::string_view option, const char* text, double most = kMaxFrames) {
    std::string s(text);
    size_t used = 0;
    double v = 0;
    try {
        v = std::stod(s, &used);
    } catch (const std::exception&) {
        // Text that is no number, or one too large for a double, ends with no characters used, so
        // the check below refuses it with the same message.
        used = 0;
    }
    // The comparisons are negated because std::stod also reads "nan", which fails every
    // comparison; written the plain way round they would let it through. Infinity fails the upper
    // limit.
    if (s.empty() || used != s.size() || !(v >= 0) || !(v <= most))
        throw std::invalid_argument(
            fmt::format("{} expects a number from 0 to {:g}, not '{}'", option, most, s));
    return v;
}

// Reads through a double, so "1e3" passes as 1000 while "2.5" is refused. The limits its callers
// give are far below 2^53, up to which a double holds whole numbers exactly.
long toWhole(std::string_view option, const char* text, double most) {
    const double v = toNumber(option, text, most);
    if (v != std::floor(v))
        throw std::invalid_argument(fmt::format("{} expects a whole number, not '{}'", option, text));
    return static_cast<long>(v);
}

// Returns -1 unless the whole text is one integer that fits an int. A negative number comes back
// as it is, so the caller's minimum has to refuse both.
int toPixels(std::string_view text) {
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    return ec == std::errc() && end == text.data() + text.size() ? v : -1;
}

// "banner,rewarded" or "all".
std::set<engine::AdFormat> adFormats(const std::string& list) {
    std::set<engine::AdFormat> formats;
    if (list == "all") {
        for (const char* name : {"banner", "interstitial", "rewarded", "rewarded-interstitial"})
            formats.insert(*engine::adFormatNamed(name));
        return formats;
    }
    size_t start = 0;
    // With "banner,rewarded" the names start at 0 and 7, and start then becomes 16, past the
    // length of 15. The test is <= so that an empty name after a trailing comma is looked up too,
    // not silently dropped.
    while (start <= list.size()) {
        size_t end = std::min(list.find(',', start), list.size());
        std::string name = list.substr(start, end - start);
        auto format = engine::adFormatNamed(name);
        if (!format)
            throw std::invalid_argument(fmt::format(
                "--ad-no-fill expects 'all' or banner, interstitial, rewarded, rewarded-interstitial "
                "separated by commas, not '{}'",
                name));
        formats.insert(*format);
        start = end + 1;
    }
    return formats;
}
}  // namespace

Options parseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // Takes the next argument and moves the loop's own index past it, so call it just once per
        // option: a second call would swallow the following argument. An empty argument counts as
        // a missing value. The pointer refers to argv, so views of it stay valid.
        auto value = [&]() -> const char* {
            if (i + 1 >= argc || !*argv[i + 1])
                throw std::invalid_argument(fmt::format("{} needs a value", a));
            return argv[++i];
        };
        // Parsing goes on after this, so a bad option later in the line still throws instead of
        // showing the help.
        if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--headless")
            o.headless = true;
        else if (a == "--seconds")
            o.seconds = toNumber(a, value());
        else if (a == "--frames")
            o.frames = toWhole(a, value(), kMaxFrames);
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
            o.seed = static_cast<unsigned long>(toWhole(a, value(), 4294967295.0));
        else if (a == "--mission") {
            const char* text = value();
            // The wide limit lets a number such as 14 through to the check below, whose message
            // names the real range. main subtracts 1 from the number before pinning the mission.
            double n = toNumber(a, text, 1e9);
            if (n != std::floor(n) || n < 1 || n > 13)
                throw std::invalid_argument(
                    fmt::format("--mission expects a mission number from 1 to 13, not '{}'", text));
            o.mission = static_cast<int>(n);
        } else if (a == "--gles")
            o.gles = true;
        else if (a == "--stats")
            o.stats = true;
        else if (a == "--offline")
            o.offline = true;
        else if (a == "--touch-screen")
            o.touchScreen = true;
        else if (a == "--ad-latency")
            o.adLatency = toNumber(a, value(), 60);
        else if (a == "--ad-no-fill")
            o.adNoFill = adFormats(value());
        else if (a == "--verbose")
            o.verbose = true;
        else if (a == "--safe-area") {
            const char* text = value();
            o.safeArea = engine::parseScreenInsets(text);
            if (!o.safeArea)
                throw std::invalid_argument(fmt::format(
                    "--safe-area expects LEFT,TOP,RIGHT,BOTTOM in whole pixels from 0 on, not '{}'", text));
        } else if (a == "--size") {
            // "1280x720" splits at index 4 into 1280 and 720. Without an x both sides become -1
            // and fail the minimum, and a second x fails too, as toPixels refuses the leftover
            // text.
            const std::string_view v = value();
            const size_t x = v.find('x');
            const int w = x == v.npos ? -1 : toPixels(v.substr(0, x));
            const int h = x == v.npos ? -1 : toPixels(v.substr(x + 1));
            if (w < 320 || h < 240 || w > 7680 || h > 4320)
                throw std::invalid_argument(
                    fmt::format("--size expects WIDTHxHEIGHT, at least 320x240, not '{}'", v));
            o.width = w;
            o.height = h;
        } else if (a == "--dt") {
            o.dt = toNumber(a, value(), 1);
            // Zero passes toNumber, but the frame time is a divisor in the frame count below and
            // in main.
            if (o.dt < 1e-4) throw std::invalid_argument("--dt expects seconds from 0.0001 to 1");
        } else
            throw std::invalid_argument(fmt::format("unknown option '{}' (see --help)", a));
    }
    if (o.frames && o.seconds) throw std::invalid_argument("--frames and --seconds cannot be used together");
    // Each value can be in range while their quotient is not: 20000 seconds at 0.0001 would be 200
    // million frames. The default frame time counts here too when --dt is absent.
    if (o.seconds && *o.seconds / o.dt > kMaxFrames)
        throw std::invalid_argument(fmt::format("--seconds {:g} at --dt {:g} would be more than {:g} frames",
                                                *o.seconds, o.dt, kMaxFrames));
    if (o.headless && !o.screenshot.empty())
        throw std::invalid_argument("--screenshot renders a real frame and cannot be used with --headless");
    // With an error code, is_regular_file returns false on failure instead of throwing a
    // filesystem_error, which main's handler around parseOptions would not catch.
    std::error_code ec;
    if (!o.script.empty() && !std::filesystem::is_regular_file(o.script, ec))
        throw std::invalid_argument(fmt::format("--script '{}' is not a file", o.script));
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
  --mission N             offer only mission N (1 to 13), to try one mission
  --promo-url URL         the cross-promotion catalogue address
  --gles                  render through OpenGL ES 3.0 (the Android path)
  --size WxH              the window's size in pixels (default 1280x720)
  --stats                 print frame times, draw calls, visible renderers and peak memory at exit
  --assets DIR            where the scenes are (default: share/emberlift beside the program's folder,
                          or the build folder's assets)
  --offline               report the network as unreachable (ads then fail to load)
  --touch-screen          report a touch screen, as a phone does (the first run asks for a control style)
  --safe-area L,T,R,B     keep the UI this many pixels in from the left, top, right and bottom edges,
                          as a phone's notch and rounded corners ask (default: what the display says)
  --ad-latency S          seconds each house ad takes to load (default 1)
  --ad-no-fill FORMATS    ad formats that never fill: 'all' or a comma list of banner, interstitial,
                          rewarded, rewarded-interstitial
  --verbose               show the whole log here, not only warnings and errors (it is always kept
                          in emberlift.log in the data folder)
  --help                  this text
)";
}
