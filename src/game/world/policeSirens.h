#pragma once
// A police vehicle's flashing lights and siren: each lens flare flips between dark and `brightness`
// on its own timer, and the siren sounds in the city scene only. The four switch operations are for
// the scene's buttons and events.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/reflection.h"

namespace engine {
class AudioSource;
class LensFlare;
}  // namespace engine

// One light's timer.
class SirenTiming {
public:
    bool getEnabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }
    float getTimer() const { return timer_; }
    void setTimer(float seconds) { timer_ = seconds; }

private:
    bool enabled_ = false;
    float timer_ = 0;
};

class policeSirens : public engine::Component {
public:
    static constexpr const char* kCityScene = "Brightholm 3";
    static constexpr float kPeriod = 0.2f;  // each light's timer, for vehicleID 1

    static void describe(engine::TypeInfo<policeSirens>& t);

    bool moop_enabled = true;                            // the lights blink
    int vehicleID = 1;                                   // timing selector: 1 gives every light 0.2 s
    float brightness = 3;                                // of a lit flare
    std::vector<engine::Ref<engine::LensFlare>> Sirens;  // in blink order
    std::vector<SirenTiming> SirenTimer;
    engine::Ref<engine::AudioSource> sirenAudio;

    void awake() override;
    void update() override;

    void SirenCounterReset(bool init);
    void setLightState(bool state);
    void ToggleSirens();
    void AlarmSet();
    void AlarmOff();
    void AlarmOn();

private:
    void setSound(bool on, float delay);
};
