#pragma once
// Every key the game keeps in the settings store, each with the default that every read of it
// uses. Read and write stored progress and settings only through these, so a key's spelling and
// default live in one line. All values are integers; composite keys join a decimal number and text.
#include <cstdint>
#include <string>

class StoredKey {
public:
    StoredKey(std::string name, int32_t fallback) : name_(std::move(name)), fallback_(fallback) {}

    const std::string& name() const { return name_; }
    int32_t fallback() const { return fallback_; }
    int32_t read() const;             // the stored value, or the default while the key is absent
    void write(int32_t value) const;  // at once; later reads anywhere see it

private:
    std::string name_;
    int32_t fallback_;
};

struct StoredKeys {
    static inline const StoredKey Cash{"Cash", 10};               // the coin balance
    static inline const StoredKey AudioVolume{"AudioVolume", 1};  // 0 = sound off, anything else on
    static inline const StoredKey PlayerNo{"PlayerNo", 0};        // the selected truck's number
    static inline const StoredKey TotalWatchedVideos{"TotalWatchedVideos", 0};  // rewarded videos seen out
    static inline const StoredKey Tutorial{"Tutorial", 0};              // 1 once the tutorial has started
    static inline const StoredKey MissionPlayed{"MissionPlayed", 0};    // missions ended, won or lost
    static inline const StoredKey current_Misson{"current_Misson", 0};  // mission under way, from 1
    static inline const StoredKey AdForCar{"AdForCar", 0};              // the next reward unlocks a truck
    static inline const StoredKey AdForFuel{"AdForFuel", 0};            // the next reward refills fuel
    // The garage, opened from driving, notes which engine sound to switch back on when it closes.
    static inline const StoredKey aero{"aero", 0};                // the flight engine
    static inline const StoredKey bike{"bike", 0};                // the car engine
    static inline const StoredKey npa{"npa", 1};                  // 1 = non-personalised ads
    static inline const StoredKey PolicyCheck{"PolicyCheck", 0};  // the consent screen is done
    static inline const StoredKey yesprivacy{"yesprivacy", 0};    // consent given: a banner may load

    // The wing set chosen for a truck: its number, then "CarWings".
    static StoredKey Wings(int carNo) { return {std::to_string(carNo) + "CarWings", 0}; }
    // A cross-promotion screen's rotation position: "IAS_ADSlot_", then the screen number minus one.
    static StoredKey AdSlot(int screen) { return {"IAS_ADSlot_" + std::to_string(screen - 1), 0}; }
};
