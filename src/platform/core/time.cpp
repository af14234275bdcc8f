/*
 * Answers every time query from the current engine's TimeState, so nothing is stored here. Inside
 * a fixed step, deltaTime gives the constant step instead of the frame's time. setTimeScale is the
 * one writer and raises a negative scale to 0.
 */
#include "platform/core/time.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace engine {

namespace {
TimeState& state() {
    return Engine::current().timeState();
}
}  // namespace

float Time::deltaTime() {
    return state().inFixedStep ? kFixedStep : state().deltaTime;
}
float Time::unscaledDeltaTime() {
    return state().unscaledDeltaTime;
}
double Time::time() {
    return state().time;
}
double Time::unscaledTime() {
    return state().unscaledTime;
}
double Time::realtimeSinceStartup() {
    return state().realtime;
}
float Time::timeScale() {
    return state().timeScale;
}
void Time::setTimeScale(float scale) {
    state().timeScale = std::max(0.0f, scale);
}
float Time::fixedDeltaTime() {
    return kFixedStep;
}
uint64_t Time::frameCount() {
    return state().frameCount;
}

}  // namespace engine
