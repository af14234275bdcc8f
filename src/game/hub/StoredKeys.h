#pragma once
// Every key the game keeps in the settings store, each with the default that every read of it
// uses. Read and write stored progress and settings only through these, so a key's spelling and
// default live in one line. All values are integers; composite keys join a decimal number and text.
#include <cstdint>
#include <limits>
#include <string>

class StoredKey {
public:
    StoredKey(std::string name, int32_t fallback, int32_t lowest = std::numeric_limits<int32_t>::min(),
              int32_t highest = std::numeric_limits<int32_t>::max())
        : name_(std::move(name)), fallback_(fallback), lowest_(lowest), highest_(highest) {}

    const std::string& name() const { return name_; }
    int32_t fallback() const { return fallback_; }
    int32_t lowest() const { return lowest_; }
    int32_t highest() const { return highest_; }
    // The stored value, or the default while the key is absent. A key with a range reads a stored
    // value outside it as the default, with a log line: a store edited by hand or written by another
    // version must not put an option out of reach.
    int32_t read() const;
    bool stored() const;              // written at some time, on this run or an earlier one
    void write(int32_t value) const;  // at once; later reads anywhere see it

private:
    std::string name_;
    int32_t fallback_;
    int32_t lowest_;
    int32_t highest_;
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
    static inline const StoredKey AdForCoins{"AdForCoins", 0};  // the next reward pays the end window's offer
    // 1 once a mission of that kind has been won: its prompts then wait until the player seems stuck.
    static inline const StoredKey FirePromptsDone{"FirePromptsDone", 0};
    static inline const StoredKey RescuePromptsDone{"RescuePromptsDone", 0};
    // The garage, opened from driving, notes which engine sound to switch back on when it closes.
    static inline const StoredKey aero{"aero", 0};                // the flight engine
    static inline const StoredKey bike{"bike", 0};                // the car engine
    static inline const StoredKey npa{"npa", 1};                  // 1 = non-personalised ads
    static inline const StoredKey PolicyCheck{"PolicyCheck", 0};  // the consent screen is done
    static inline const StoredKey yesprivacy{"yesprivacy", 0};    // consent given: a banner may load

    // The options screen. Defaults are the game as it plays without them.
    static inline const StoredKey MusicVolume{"MusicVolume", 10, 0, 10};      // tenths of full volume
    static inline const StoredKey EffectsVolume{"EffectsVolume", 10, 0, 10};  // tenths of full volume
    static inline const StoredKey SteeringSensitivity{"SteeringSensitivity", 10, 5, 20};  // tenths
    static inline const StoredKey InvertPitch{"InvertPitch", 0, 0, 1};  // 1 = stick up pushes the nose down
    static inline const StoredKey AutoAccelerate{"AutoAccelerate", 0, 0, 1};  // 1 = gas while no pedal
    static inline const StoredKey TouchControlsSize{"TouchControlsSize", 100, 60,
                                                    110};  // per cent; larger meets the right column
    static inline const StoredKey GraphicsQuality{"GraphicsQuality", 2, 0, 2};  // 0 low, 1 medium, 2 high
    static inline const StoredKey TouchControlsOpacity{"TouchControlsOpacity", 100, 20, 100};  // per cent
    static inline const StoredKey ShowFrameRate{"ShowFrameRate", 0, 0, 1};  // 1 = the counter in a corner
    // 0: the water runs while FIRE is held; 1: one press turns it on and the next turns it off.
    static inline const StoredKey FireToggle{"FireToggle", 0, 0, 1};
    // The driving controls' layout, chosen on a touch screen's first run: 0 the steering buttons
    // (RightControls), 1 the stick (LeftControls). The pause card's switch lasts one run only.
    static inline const StoredKey ControlStyle{"ControlStyle", 0, 0, 1};
    // The language's number in the game's list (0 English); -1, or never written, follows the system.
    static inline const StoredKey Language{"Language", -1, -1, 8};
    // The accessibility card. The size every text is drawn at, in per cent of the design's.
    static inline const StoredKey UiScale{"UiScale", 100, 100, 140};
    // 1 = the siren, the fuel warning and the offer chime also show as captions on the driving display.
    static inline const StoredKey ShowSoundCaptions{"SoundCaptions", 1, 0, 1};
    // 1 = the tutorial's captions and the mission's messages stay until the player goes on.
    static inline const StoredKey CaptionsWait{"CaptionsWait", 0, 0, 1};

    // The player's keyboard key and gamepad button for an input action: "Key" or "Pad", then the
    // action's name. The key's number in key.h, kUnbound for none, or kDefaultBinding (what a reset
    // writes) for the action's own.
    static constexpr int32_t kDefaultBinding = -2;
    static constexpr int32_t kUnbound = -1;
    static StoredKey BindingKey(const std::string& action) { return {"Key" + action, kDefaultBinding}; }
    static StoredKey BindingPad(const std::string& action) { return {"Pad" + action, kDefaultBinding}; }

    // The wing set chosen for a truck: its number, then "CarWings".
    static StoredKey Wings(int carNo) { return {std::to_string(carNo) + "CarWings", 0}; }
    // A cross-promotion screen's rotation position: "IAS_ADSlot_", then the screen number minus one.
    static StoredKey AdSlot(int screen) { return {"IAS_ADSlot_" + std::to_string(screen - 1), 0}; }
};
