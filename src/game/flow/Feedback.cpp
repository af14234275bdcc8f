/*
 * Shows the player how the truck is doing and answers a picked-up coin. Each update reads speed,
 * height and control mode afresh from the scene, so nothing is carried over between calls;
 * coinPickedUp is separate and plays the sound and the particle burst.
 */
#include "game/flow/Feedback.h"

#include <fmt/format.h>
#include <cmath>

#include "game/hub/GameplayScene.h"
#include "game/flow/panels.h"
#include "game/vehicle/ControlsSwitcher.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/fx/particle_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/graphics.h"

using namespace engine;

void Feedback::describe(TypeInfo<Feedback>& t) {
    t.field("SpeedText", &Feedback::SpeedText)
        .field("AltitudeText", &Feedback::AltitudeText)
        .field("TakeOffHint", &Feedback::TakeOffHint)
        .field("CoinBurst", &Feedback::CoinBurst);
}

void Feedback::update() {
    GameObject* truck = scene_.Player.get();
    ControlsSwitcher* cs = scene_.CS.get();
    // Returning here leaves the texts and the hint as they were.
    if (!truck || !cs || !panels::shown(scene_.GamePlay)) return;
    Rigidbody* body = cs->_rgbd.get();
    float speed = body ? glm::length(body->velocity()) : 0.0f;
    bool flying = cs->currentControl == ControlsSwitcher::Control::Aeroplane;
    // Metres per second times 3.6 is km/h: 10 reads as 36.
    panels::setText(SpeedText, fmt::format("{} km/h", std::lround(speed * 3.6f)));
    // Height above the ground, which lies at 0 all over the district.
    panels::setText(
        AltitudeText,
        flying ? fmt::format("ALT {} m", std::lround(std::max(0.0f, truck->transform().position().y)))
               : std::string());
    // The limit is compared with the raw speed, not the km/h shown.
    panels::setActive(TakeOffHint, cs->IsFly && !flying && speed <= ControlsSwitcher::kTakeOffSpeed);
}

void Feedback::coinPickedUp(const Vec3& where) {
    if (AudioSource* s = scene_.Source.get()) s->playOneShot(scene_.PickupAudio, 1);
    if (ParticleSystem* burst = CoinBurst.get()) {
        // Moved before playing, so the burst starts at the coin.
        burst->transform().setPosition(where);
        burst->play();
    }
}
