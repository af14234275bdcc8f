#pragma once
// The game's sounds, synthesised at start: there are no recordings. Scene data names clips by these
// names (an AudioSource's "clip" field, a one-shot play).
#include <vector>

#include "platform/audio/audio_clip.h"

namespace engine::clips {

inline constexpr const char* kClick = "click";
inline constexpr const char* kPickup = "pickup";
inline constexpr const char* kBeep = "beep";
inline constexpr const char* kRefill = "refill";
inline constexpr const char* kFuelWarning = "fuel_warning";  // two falling notes, twice: the tank is low
inline constexpr const char* kEngineLowAccel = "engine_low_accel";
inline constexpr const char* kEngineHighAccel = "engine_high_accel";
inline constexpr const char* kEngineLowDecel = "engine_low_decel";
inline constexpr const char* kEngineHighDecel = "engine_high_decel";
inline constexpr const char* kAeroplaneEngine = "aeroplane_engine";
inline constexpr const char* kWind = "wind";
inline constexpr const char* kSiren = "siren";
inline constexpr const char* kWaterJet = "water_jet";
inline constexpr const char* kSplash = "splash";
inline constexpr const char* kSteam = "steam";             // a fire going out under the water
inline constexpr const char* kImpact = "impact";           // a burnt part hitting the ground
inline constexpr const char* kMenuMusic = "music_menu";    // calm, for the menu and the garage
inline constexpr const char* kDriveMusic = "music_drive";  // livelier, while playing

// Every clip above; loops (engines, wind, siren, water) join seamlessly end to start. Timing only,
// each clip keeps its length and drops its samples (AudioClip::timingOnly).
std::vector<AudioClipPtr> synthesizeAll(int sampleRate, bool timingOnly = false);

}  // namespace engine::clips
