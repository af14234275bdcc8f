#pragma once
// The player's keyboard and gamepad bindings: read from the settings store into the input layer at
// start, shown on the options screen's bindings card, and rebound there. Choosing a key or button
// waits for the next press, which the input layer keeps from the rest of the game; one that another
// action already uses is refused with a message, and the back key (or the gamepad's) cancels.
#include <optional>
#include "platform/core/ref.h"
#include "platform/core/reflection.h"

#include "platform/core/math.h"
#include "platform/input/bindings.h"
#include "platform/ui/localisation.h"

namespace engine {
class Message;
class UiImage;
}  // namespace engine
class BindingsScreen;
struct GameplayScene;
class PlayerOptions;

class KeyBindings {
public:
    KeyBindings(GameplayScene& scene, PlayerOptions& options) : scene_(scene), options_(options) {}
    static void describe(engine::TypeInfo<KeyBindings>& t);

    engine::Ref<BindingsScreen> _bindings;  // its keyboard and gamepad card

    void start();
    void update();
    // Closes the card; false when the back key is someone else's.
    bool backKey();

    void OpenBindings();
    void CloseBindings();
    void BindKey(int row);
    void BindPad(int row);
    void ResetBindings();
    void BindingsPage();  // to the other page of the card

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
    void showPage(int page);
    engine::Message actionLabel(const std::string& action) const;
    void showOptions(bool shown);
    void say(const engine::Message& message);

    GameplayScene& scene_;
    PlayerOptions& options_;
    std::optional<Waiting> waiting_;
    int page_ = 0;
    engine::Color idleColor_;  // of the waiting button, given back when the wait ends
};
