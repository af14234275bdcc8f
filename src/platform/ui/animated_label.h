#pragma once
// A label that pops in when its text is set: the text changes and its first (only) animation, a
// short scale pop, starts at once. It runs on unscaled time so it also plays while the game is
// paused. Needs a UiText on the same object. Scene field: "duration" (seconds).
#include <string>

#include "platform/core/component.h"
#include "platform/core/reflection.h"

namespace engine {

class AnimatedLabel : public Component {
public:
    float duration = 0.3f;

    static void describe(TypeInfo<AnimatedLabel>& t);
    void update() override;

    // Sets the text and plays the pop from its start; also the "SetText" operation.
    void setText(std::string text);
    const std::string& text() const;
    bool playing() const { return playing_; }

private:
    float elapsed_ = 0;
    bool playing_ = false;
};

}  // namespace engine
