/*
 * Empties the bar on enable, then adds each frame's share of the time.
 */
#include "game/world/FillOverTime.h"

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/ui/graphics.h"

using namespace engine;

void FillOverTime::describe(TypeInfo<FillOverTime>& t) {
    t.field("seconds", &FillOverTime::seconds);
}

void FillOverTime::onEnable() {
    if (auto* bar = gameObject().getComponent<UiImage>()) bar->setFillAmount(0);
}

void FillOverTime::update() {
    auto* bar = gameObject().getComponent<UiImage>();
    // With seconds at 2, a frame of 0.02 s adds 0.01. Zero or less would break the division, so
    // the bar is left alone.
    if (bar && seconds > 0) bar->setFillAmount(bar->fillAmount() + Time::deltaTime() / seconds);
}
