#pragma once
// Captions at the player's pace. With the accessibility option on, a caption (the tutorial's, or a
// mission's message in the instruction box) stays until the player goes on: a tap on its box, Enter,
// or the gamepad's Start; a hint at the foot of the box says how. With it off, captions keep their
// own times and the box takes no presses, as it always did.
#include "platform/core/ref.h"

namespace engine {
class GameObject;
class UiText;
}  // namespace engine

class CaptionHold {
public:
    // The share of the box's height the hint takes at its foot while it shows.
    static constexpr float kHintShare = 0.3f;

    // The accessibility option: captions wait for the player.
    static bool on();

    // A caption has come up in box: its text (stretched over the box) makes room for the hint, and
    // the box's button takes taps, while the option is on.
    void show(engine::GameObject* box, engine::UiText* caption, engine::UiText* hint);
    // The box was tapped.
    void tapped() { tapped_ = true; }
    // The player has gone on since the caption came up (never while the game is paused), or the box
    // is no longer shown.
    bool wentOn() const;

private:
    engine::Ref<engine::GameObject> box_;
    bool tapped_ = false;
};
