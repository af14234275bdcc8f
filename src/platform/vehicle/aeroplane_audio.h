#pragma once
// Sound of the flying truck: an engine loop pitched and raised with the throttle, and wind that grows
// with forward speed. Reads the flight model through FlightState; the sources are added at start.
//
// Scene fields:
//   engineClip, windClip          clip names
//   engineMinPitch, engineMaxPitch  pitch at idle and at full throttle
//   engineMinVolume, engineMaxVolume
//   windMaxSpeed                  forward speed (m/s) at which the wind is loudest
//   windMaxVolume, windBasePitch, windPitchSpeedFactor (pitch added per m/s)
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/reflection.h"

namespace engine {

class AudioSource;
class FlightState;

class AeroplaneAudio : public Component {
public:
    static void describe(TypeInfo<AeroplaneAudio>& t);

    std::string engineClip = "aeroplane_engine";
    std::string windClip = "wind";
    float engineMinPitch = 0.6f;
    float engineMaxPitch = 1.6f;
    float engineMinVolume = 0.3f;
    float engineMaxVolume = 1;
    float windMaxSpeed = 60;
    float windMaxVolume = 0.8f;
    float windBasePitch = 0.7f;
    float windPitchSpeedFactor = 0.01f;

    // Silences the engine and the wind without stopping them (before this component is disabled).
    void MuteSound();

    AudioSource* engineSource() const { return engine_.get(); }
    AudioSource* windSource() const { return wind_.get(); }

    void start() override;
    void update() override;

private:
    Ref<AudioSource> engine_, wind_;
    FlightState* flight_ = nullptr;
};

}  // namespace engine
