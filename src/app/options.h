#pragma once
// The command line.
#include <optional>
#include <string>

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
    int width = 1280;
    int height = 720;
};

// Throws std::invalid_argument with a message naming the option.
Options parseOptions(int argc, char** argv);
const char* usageText();
