/*
 * Setting the text passes it to the UiText on the same object and restarts a scale pop, which
 * update advances each frame until the duration is over.
 */
#include "platform/ui/animated_label.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/ui/graphics.h"

namespace engine {

namespace {
// Grows from 60 % to past full size in the first 40 % of the time, then settles back to full size.
float popScale(float t) {
    // With t = 0.2 the scale is halfway from 0.6 to 1.15, so 0.875; with t = 0.7 it is halfway
    // back, 1.075.
    constexpr float kPeakAt = 0.4f;
    if (t < kPeakAt) return lerp(0.6f, 1.15f, t / kPeakAt);
    return lerp(1.15f, 1.0f, (t - kPeakAt) / (1 - kPeakAt));
}
}  // namespace

void AnimatedLabel::describe(TypeInfo<AnimatedLabel>& t) {
    t.field("duration", &AnimatedLabel::duration);
    t.op("SetText", &AnimatedLabel::setText);
}

void AnimatedLabel::setText(std::string text) {
    auto* label = gameObject().getComponent<UiText>();
    if (!label) {
        Log::error("AnimatedLabel on '" + gameObject().path() + "' has no UiText to show its text");
        return;
    }
    label->setText(std::move(text));
    elapsed_ = 0;
    playing_ = true;
    // Without this the new text could show at the old scale until the next update.
    transform().setLocalScale(Vec3(popScale(0), popScale(0), 1));
}

const std::string& AnimatedLabel::text() const {
    static const std::string none;
    auto* label = gameObject().getComponent<UiText>();
    return label ? label->text() : none;
}

void AnimatedLabel::update() {
    if (!playing_) return;
    elapsed_ += Time::unscaledDeltaTime();
    // A zero or negative duration counts as finished, which also avoids dividing by zero.
    float t = duration > 0 ? elapsed_ / duration : 1;
    if (t >= 1) playing_ = false;
    float k = playing_ ? popScale(t) : 1;
    transform().setLocalScale(Vec3(k, k, 1));
}

}  // namespace engine
