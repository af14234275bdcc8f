#pragma once
// Captions for sounds that carry news, for players who play without sound or do not hear it: an icon
// and a short label under the gauges at the top of the driving display, clear of the controls, from
// when the sound is heard until kHoldSeconds after. A police siren is heard while one is near enough
// (its caption points to the side it comes from); the fuel warning and the mission offer's chime
// report themselves as they play. Shown captions stand one under the other, the offer first, then the
// fuel, then the siren. The accessibility card's "Sound captions" switches them off.
//
// Scene fields:
//   Display                       the driving display: captions show only while it is shown
//   MissionOffer, FuelLow, Siren  each sound's caption (objects anchored at the top centre)
//   SirenLeft, SirenRight         the arrows on the siren's caption towards where it is heard from
//   Sirens                        the police cars' sirens
//   Below                         panels anchored at the top edge that the captions stand under while
//                                 they are shown (the health bar, the instruction box, the prompt)
//   Cards                         cards in full-screen panels, anchored at a point, that the captions
//                                 stay above (the mission offer's): a caption that would reach into a
//                                 shown one waits until it goes
#include <array>
#include <limits>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/reflection.h"

class policeSirens;

class SoundCaptions : public engine::Component {
public:
    enum class Cue { Siren, FuelLow, MissionOffer };
    static constexpr float kHoldSeconds = 3;  // real seconds, time enough to read a caption
    static constexpr float kAudible = 0.05f;  // the share of its volume a siren must reach the camera with
    static constexpr float kTop = 78;         // reference pixels from the top edge: under the gauges
    static constexpr float kPitch = 52;       // from one caption to the next
    static constexpr float kHeight = 44;      // of a caption
    static constexpr float kGap = 8;          // under a panel in `Below`
    static constexpr float kSideAt = 0.35f;   // how far to a side a siren must be for an arrow

    static inline engine::Ref<SoundCaptions> instance;

    engine::Ref<engine::GameObject> Display;
    engine::Ref<engine::GameObject> Siren;
    engine::Ref<engine::GameObject> FuelLow;
    engine::Ref<engine::GameObject> MissionOffer;
    engine::Ref<engine::GameObject> SirenLeft;
    engine::Ref<engine::GameObject> SirenRight;
    std::vector<engine::Ref<policeSirens>> Sirens;
    std::vector<engine::Ref<engine::GameObject>> Below;
    std::vector<engine::Ref<engine::GameObject>> Cards;

    static void describe(engine::TypeInfo<SoundCaptions>& t);

    // A sound has just played: its caption shows (from the scene's captions, when there are any).
    static void heard(Cue cue);
    bool showing(Cue cue) const;

    void awake() override { instance = this; }
    void update() override;

private:
    engine::GameObject* caption(Cue cue) const;
    void hearSirens(double now);
    float cardsTop() const;  // reference pixels from the top edge to the highest shown card

    std::array<double, 3> lastHeard_{-std::numeric_limits<double>::infinity(),
                                     -std::numeric_limits<double>::infinity(),
                                     -std::numeric_limits<double>::infinity()};
    float sirenSide_ = 0;
};
