#include "game/flow/Feedback.h"

#include <fmt/format.h>
#include <cmath>

#include "game/flow/canvas_handler.h"
#include "game/flow/panels.h"
#include "game/vehicle/ControlsSwitcher.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/fx/particle_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/graphics.h"

using namespace engine;

void Feedback::update() {
    GameObject* truck = hub_.scene().Player.get();
    ControlsSwitcher* cs = hub_.scene().CS.get();
    if (!truck || !cs || !panels::shown(hub_.scene().GamePlay)) return;
    Rigidbody* body = cs->_rgbd.get();
    float speed = body ? glm::length(body->velocity()) : 0.0f;
    bool flying = cs->currentControl == ControlsSwitcher::Control::Aeroplane;
    panels::setText(hub_.SpeedText, fmt::format("{} km/h", std::lround(speed * 3.6f)));
    // Height above the ground, which lies at 0 all over the district.
    panels::setText(
        hub_.AltitudeText,
        flying ? fmt::format("ALT {} m", std::lround(std::max(0.0f, truck->transform().position().y)))
               : std::string());
    panels::setActive(hub_.TakeOffHint, cs->IsFly && !flying && speed <= ControlsSwitcher::kTakeOffSpeed);
}

void Feedback::coinPickedUp(const Vec3& where) {
    if (AudioSource* s = hub_.scene().Source.get()) s->playOneShot(hub_.scene().PickupAudio, 1);
    if (ParticleSystem* burst = hub_.CoinBurst.get()) {
        burst->transform().setPosition(where);
        burst->play();
    }
}
