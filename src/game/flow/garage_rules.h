#pragma once
// The garage's arithmetic, apart from its screens so tables can test it: which trucks are locked,
// the figures shown for each, and the texts of a locked truck.
#include <string>

namespace garage {

// Truck n unlocks at 200 x n coins or 10 x n watched videos; neither counter ever goes down, so
// the lock is worked out each time and never stored.
inline bool locked(int truck, int cash, int videos) {
    return truck > 0 && cash < 200 * truck && videos < 10 * truck;
}

struct Figure {
    int value;
    float fill;  // of the figure's bar
};

inline Figure speed(int truck) {
    const int v = 60 + 15 * truck;
    return {v, v / 275.0f};
}
inline Figure engine(int truck) {
    const int v = 35 + 7 * truck;
    return {v, v / 135.0f};
}
inline Figure steering(int truck) {
    const int v = 10 + 6 * truck;
    return {v, v / 67.0f};
}

// "200 x n" and "10 x n" are written as the digits of n followed by "0", as the garage always has.
inline std::string priceText(int truck) {
    return "Collect " + std::to_string(200 * truck) + "coins to unlock or buy";
}
inline std::string videosText(int truck) {
    return "Watch " + std::to_string(truck) + "0 videos to unlock this truck";
}
inline std::string videosWatchedText(int videos, int truck) {
    return std::to_string(videos) + "/" + std::to_string(truck) + "0";
}

}  // namespace garage
