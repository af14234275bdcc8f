#pragma once
// The command line.
#include <optional>
#include <set>
#include <string>

#include "platform/ads/ad_sdk.h"
#include "platform/core/application.h"

struct Options {
    bool help = false;
    bool headless = false;
    std::optional<double> seconds;
    std::optional<long> frames;
    std::string script;
    std::string dataDir;
    std::string screenshot;
    std::string promoUrl;
    std::string assetsDir;
    unsigned long seed = 1;
    std::optional<int> mission;  // every offer is this mission number (1..13)
    double dt = 1.0 / 60.0;
    bool gles = false;
    bool stats = false;
    bool verbose = false;
    int width = 1280;
    int height = 720;
    bool offline = false;                 // the network reported unreachable
    bool touchScreen = false;             // a touch screen reported even where SDL finds none
    double adLatency = 1;                 // seconds every house-ad load takes
    std::set<engine::AdFormat> adNoFill;  // ad formats that never fill
    std::optional<engine::ScreenInsets> safeArea;  // as a phone with a notch reports its safe area
};

// Throws std::invalid_argument with a message naming the option.
Options parseOptions(int argc, char** argv);
const char* usageText();
