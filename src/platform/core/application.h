#pragma once
// What the game asks of the operating system: quit, open an address, where to keep data, whether the
// network is reachable, the screen and keep-awake.
#include <string>
#include <vector>

namespace engine {

enum class NetworkReachability { NotReachable, ViaCarrierData, ViaLocalArea };

// The desktop host; tests and the headless runner use it with launching disabled.
class ApplicationHost {
public:
    virtual ~ApplicationHost() = default;
    // Opens http and https addresses in the browser; anything else is refused with a log line.
    virtual void openURL(const std::string& url);
    virtual NetworkReachability reachability() const { return reachability_; }
    // Holds the screen on while set (the game sets it while it runs).
    void setKeepAwake(bool on);

    std::string dataPath;              // persistent data folder
    bool launchBrowser = true;         // false: only record and log what would be opened
    std::string browser = "xdg-open";  // the program that opens an address, given it as its one argument
    std::vector<std::string> opened;   // addresses passed to openURL that were allowed
    NetworkReachability reachability_ = NetworkReachability::ViaLocalArea;
    int screenWidth = 1280;
    int screenHeight = 720;
    float screenDpi = 160;
    bool touchScreen = false;  // the player plays on a touch screen (a phone or a tablet)
    bool keepAwake = false;
    // The system's languages, most wanted first ("de_DE", "fr"); empty in automated runs, which play
    // in English unless the store or an option says otherwise.
    std::vector<std::string> preferredLocales;
};

class Application {
public:
    static void quit();
    static void openURL(const std::string& url);
    static const std::string& persistentDataPath();
    static NetworkReachability internetReachability();
};

class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    static bool touchScreen();
    static void setKeepAwake(bool on);
};

// SDL's preferences folder for the game, created when missing: $XDG_DATA_HOME/emberlift, or
// ~/.local/share/emberlift, on the desktop; the app's own storage on Android.
std::string defaultDataPath();
// What SDL reports as the user's preferred locales, "language" or "language_REGION".
std::vector<std::string> systemPreferredLocales();
bool isWebAddress(const std::string& url);

}  // namespace engine
