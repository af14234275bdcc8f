#pragma once
// Time as components read it. Frame time is the real time since the last frame, capped at 1/3 s,
// times the time scale; inside fixed update and physics callbacks it is the fixed step.
#include <cstdint>

namespace engine {

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static double time();  // game time at the start of this frame
    static double unscaledTime();
    static double realtimeSinceStartup();
    static float timeScale();
    static void setTimeScale(float scale);
    static float fixedDeltaTime();
    static uint64_t frameCount();
    static constexpr float kFixedStep = 0.02f;
    static constexpr float kMaxFrame = 1.0f / 3.0f;
};

}  // namespace engine
