#include "game/world/FrameRateCounter.h"

#include <cmath>
#include <string>

#include "platform/core/time.h"
#include "platform/ui/graphics.h"

using namespace engine;

void FrameRateCounter::describe(TypeInfo<FrameRateCounter>& t) {
    t.field("Label", &FrameRateCounter::Label).field("refreshSeconds", &FrameRateCounter::refreshSeconds);
}

// Shown again after a while off, it starts a fresh reading instead of averaging over the gap.
void FrameRateCounter::onEnable() {
    frames_ = 0;
    seconds_ = 0;
    if (UiText* label = Label.get()) label->setText("-- FPS");
}

void FrameRateCounter::update() {
    ++frames_;
    seconds_ += Time::unscaledDeltaTime();
    if (seconds_ < refreshSeconds || seconds_ <= 0) return;
    if (UiText* label = Label.get())
        label->setText(std::to_string(static_cast<int>(std::lround(frames_ / seconds_))) + " FPS");
    frames_ = 0;
    seconds_ = 0;
}
