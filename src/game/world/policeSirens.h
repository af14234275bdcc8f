#pragma once
// A police vehicle's flashing lights and siren: each lens flare flips between dark and `brightness`
// on its own timer, and the siren sounds in the city scene only. The four switch operations are for
// the scene's buttons and events. The siren is heard from where the main camera is: at its own volume
// within kNearMetres, fading out to silence at kHearingMetres.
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
    static constexpr float kNearMetres = 15;
    static constexpr float kHearingMetres = 75;

    static void describe(engine::TypeInfo<policeSirens>& t);

    bool moop_enabled = true;                            // the lights blink
    int vehicleID = 1;                                   // timing selector: 1 gives every light 0.2 s
    float brightness = 3;                                // of a lit flare
    std::vector<engine::Ref<engine::LensFlare>> Sirens;  // in blink order
    std::vector<SirenTiming> SirenTimer;
    engine::Ref<engine::AudioSource> sirenAudio;

    void awake() override;
    void update() override;

    // How loud the siren reaches the camera, 0..1 of its own volume; 0 while it does not sound.
    float audibility() const;
    // Where it is heard from: -1 left of the view, 0 ahead or behind, 1 right.
    float side() const { return side_; }

    void SirenCounterReset(bool init);
    void setLightState(bool state);
    void ToggleSirens();
    void AlarmSet();
    void AlarmOff();
    void AlarmOn();

private:
    void setSound(bool on, float delay);
    void hear();  // the loudness and side from where the camera is now

    float loudness_ = 1;  // the source's own volume, as the scene sets it
    float reach_ = 1;     // the share of it that reaches the camera
    float side_ = 0;
};
