#pragma once
// The player's keyboard and gamepad bindings: read from the settings store into the input layer at
// start, shown on the options screen's bindings card, and rebound there. Choosing a key or button
// waits for the next press, which the input layer keeps from the rest of the game; one that another
// action already uses is refused with a message, and the back key (or the gamepad's) cancels.
#include <optional>

#include "platform/core/math.h"
#include "platform/input/bindings.h"

namespace engine {
class UiImage;
}  // namespace engine
class BindingsScreen;
class canvas_handler;

class KeyBindings {
public:
    explicit KeyBindings(canvas_handler& hub) : hub_(hub) {}

    void start();
    void update();
    // Closes the card; false when the back key is someone else's.
    bool backKey();

    void OpenBindings();
    void CloseBindings();
    void BindKey(int row);
    void BindPad(int row);
    void ResetBindings();

private:
    struct Waiting {
        int row;
        bool pad;
    };
    BindingsScreen* screen() const;
    void startWaiting(int row, bool pad);
    void stopWaiting();
    engine::UiImage* waitingButton() const;
    void bind(Waiting w, engine::Key key);
    void showBindings();
    void showOptions(bool shown);
    void say(const std::string& message);

    canvas_handler& hub_;
    std::optional<Waiting> waiting_;
    engine::Color idleColor_;  // of the waiting button, given back when the wait ends
};
