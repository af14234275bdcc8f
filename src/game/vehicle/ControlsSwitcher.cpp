/*
 * Switches one truck between driving and flying. IsFly holds what the player wants and
 * currentControl what the truck is doing: Fly or the switch key changes the wish, and update
 * carries it out through one of the two Switch methods once speed and ground contact allow. Those
 * methods exchange wheel and body settings and enable one set of controllers while disabling the
 * other. start must have gathered the components first. Wings, shadows, sparks and booster effects
 * are handled alongside, and the hub is told of changes when there is one.
 */
#include "game/vehicle/ControlsSwitcher.h"

#include <algorithm>

#include "game/hub/Coins.h"
#include "game/hub/GameplayHub.h"
#include "game/hub/StoredKeys.h"
#include "game/vehicle/FlightInput.h"
#include "game/vehicle/FlightModel.h"
#include "platform/anim/animation.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/fx/particle_system.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/vehicle/aeroplane_audio.h"
#include "platform/vehicle/car_audio.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/car_user_control.h"
#include "platform/vehicle/control_surface_animator.h"
#include "platform/vehicle/propeller_animator.h"

using namespace engine;

void RigidbodySettings::describe(TypeInfo<RigidbodySettings>& t) {
    t.field("mass", &RigidbodySettings::mass)
        .field("drag", &RigidbodySettings::drag)
        .field("angularDrag", &RigidbodySettings::angularDrag);
}

void WheelSettings::describe(TypeInfo<WheelSettings>& t) {
    t.field("mass", &WheelSettings::mass)
        .field("suspensionDistance", &WheelSettings::suspensionDistance)
        .field("forceApplyDistance", &WheelSettings::forceApplyDistance)
        .field("spring", &WheelSettings::spring)
        .field("damper", &WheelSettings::damper)
        .field("targetPos", &WheelSettings::targetPos);
}

void Color32::describe(TypeInfo<Color32>& t) {
    t.field("r", &Color32::r).field("g", &Color32::g).field("b", &Color32::b).field("a", &Color32::a);
}

// The field names tie scene data to the members, and the op names let methods be called by text.
// ShadowWingsOn is also spelled out in Fly and armShadowWings, so a rename has to reach those
// strings too.
void ControlsSwitcher::describe(TypeInfo<ControlsSwitcher>& t) {
    t.field("switchControlsKey", &ControlsSwitcher::switchControlsKey)
        .field("_rgbd", &ControlsSwitcher::_rgbd)
        .field("WingsColliders", &ControlsSwitcher::WingsColliders)
        .field("wheelColliders", &ControlsSwitcher::wheelColliders)
        .field("wheelTransform", &ControlsSwitcher::wheelTransform)
        .field("carWheelSetting", &ControlsSwitcher::carWheelSetting)
        .field("aeroplaneWheelSetting", &ControlsSwitcher::aeroplaneWheelSetting)
        .field("carRigidbodySettings", &ControlsSwitcher::carRigidbodySettings)
        .field("aeroplaneRigidbodySettings", &ControlsSwitcher::aeroplaneRigidbodySettings)
        .field("SmokeParticle", &ControlsSwitcher::SmokeParticle)
        .field("NosParticles", &ControlsSwitcher::NosParticles)
        .field("PassangerSitting", &ControlsSwitcher::PassangerSitting)
        .field("Shadow", &ControlsSwitcher::Shadow)
        .field("ShadowWings", &ControlsSwitcher::ShadowWings)
        .field("BrakeParticle", &ControlsSwitcher::BrakeParticle)
        .field("_carAudio", &ControlsSwitcher::_carAudio)
        .field("_carUserControl", &ControlsSwitcher::_carUserControl)
        .field("_carController", &ControlsSwitcher::_carController)
        .field("_apAudio", &ControlsSwitcher::_apAudio)
        .field("_apController", &ControlsSwitcher::_apController)
        .field("_ap2axis", &ControlsSwitcher::_ap2axis)
        .field("_apCSA", &ControlsSwitcher::_apCSA)
        .field("_apPA", &ControlsSwitcher::_apPA)
        .field("contactSparkeObj", &ControlsSwitcher::contactSparkeObj)
        .field("contactSparke", &ControlsSwitcher::contactSparke)
        .field("DefaultColor", &ControlsSwitcher::DefaultColor)
        .field("NosColor", &ControlsSwitcher::NosColor)
        .field("currentControl", &ControlsSwitcher::currentControl)
        .field("Boost", &ControlsSwitcher::Boost)
        .field("BoostParticle", &ControlsSwitcher::BoostParticle)
        .field("Wings", &ControlsSwitcher::Wings)
        .field("anim", &ControlsSwitcher::anim)
        .field("Cams", &ControlsSwitcher::Cams)
        .field("CarNo", &ControlsSwitcher::CarNo)
        .field("UseExtrnalBoost", &ControlsSwitcher::UseExtrnalBoost)
        .field("IsFly", &ControlsSwitcher::IsFly)
        .field("OnGround", &ControlsSwitcher::OnGround)
        .field("AlreadySwitchedToCar", &ControlsSwitcher::AlreadySwitchedToCar)
        .field("AlreadySwitchedToPlane", &ControlsSwitcher::AlreadySwitchedToPlane)
        .op("SwitchToAeroplaneController", &ControlsSwitcher::SwitchToAeroplaneController)
        .op("SwitchToCarController", &ControlsSwitcher::SwitchToCarController)
        .op("Fly", &ControlsSwitcher::Fly)
        .op("ChangeWings", &ControlsSwitcher::ChangeWings)
        .op("ShadowWingsOn", &ControlsSwitcher::ShadowWingsOn)
        .op("ShadowWingsOff", &ControlsSwitcher::ShadowWingsOff)
        .op("WheelsRotations", &ControlsSwitcher::WheelsRotations)
        .op("SpeedBoosterUp", &ControlsSwitcher::SpeedBoosterUp)
        .op("SpeedBoosterDown", &ControlsSwitcher::SpeedBoosterDown)
        .op("NosEffect", &ControlsSwitcher::NosEffect);
}

namespace {

// An empty reference is skipped, so a truck without some part, such as a booster or wing
// colliders, needs no special case in the callers.
void setActive(const Ref<GameObject>& object, bool on) {
    if (GameObject* o = object.get()) o->setActive(on);
}

template <class T>
void enableIf(const Ref<T>& component, bool on) {
    if (T* c = component.get()) c->setEnabled(on);
}

// Clamping comes first because a value outside 0 to 1 would not fit a byte: 1.2 becomes 255, and
// 0.6 becomes 153.
uint8_t toByte(float channel) {
    return static_cast<uint8_t>(roundToInt(clamp01(channel) * 255.0f));
}

// Dividing by a float keeps the fraction: the booster colour's 150 becomes about 0.59, where
// integer division would give 0.
Color fromColor32(const Color32& c) {
    return Color{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

}  // namespace

// start does not look for the flight model again, though the switch it ends with uses it, so this
// has to run first.
void ControlsSwitcher::awake() {
    _apController = gameObject().getComponent<FlightModel>();
}

void ControlsSwitcher::start() {
    // A name that matches no key leaves the key off and is reported below; an empty name turns it
    // off without a warning.
    switchKey_ = keyFromName(switchControlsKey);
    if (!switchKey_ && !switchControlsKey.empty())
        Log::warning("ControlsSwitcher on '" + gameObject().path() + "': switchControlsKey '" +
                     switchControlsKey +
                     "' names no key (use a key's name such as \"F\"); the flight key is off");
    // The truck number has to be known before ChangeWings, which uses it to find the stored wing
    // set.
    CarNo = StoredKeys::PlayerNo.read();
    ChangeWings();
    _rgbd = gameObject().getComponent<Rigidbody>();
    GameObject& truck = gameObject();
    _carAudio = truck.getComponentInChildren<CarAudio>(true);
    _carController = truck.getComponentInChildren<CarController>(true);
    _carUserControl = truck.getComponentInChildren<CarUserControl>(true);
    // Emptied before filling, so references already in the list do not end up beside the ones
    // found here.
    _apPA.clear();
    std::vector<PropellerAnimator*> propellers;
    truck.getComponentsInChildren<PropellerAnimator>(propellers, true);
    for (PropellerAnimator* p : propellers) _apPA.emplace_back(p);
    _ap2axis = truck.getComponentInChildren<FlightInput>(true);
    _apAudio = truck.getComponentInChildren<AeroplaneAudio>(true);
    _apCSA = truck.getComponentInChildren<ControlSurfaceAnimator>(true);

    // Cleared even when there is no booster, so NosEffect then has nothing to change.
    NosParticles.clear();
    if (GameObject* boost = Boost.get()) {
        std::vector<ParticleSystem*> systems;
        boost->getComponentsInChildren<ParticleSystem>(systems);
        NosParticles.assign(systems.begin(), systems.end());
    }
    // The normal colour is taken from the first system only, and NosEffect(false) later gives it
    // to all of them.
    if (!NosParticles.empty()) {
        Color c = NosParticles.front()->startColor;
        DefaultColor = Color32{toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
    }
    NosColor = Color32{0, 150, 250, 190};
    ShadowWingsOff();
    if (GameObject* sparks = contactSparkeObj.get()) contactSparke = sparks->getComponent<ParticleSystem>();
    // Copies only as far as the shorter list reaches; slots beyond the car's wheel meshes keep
    // what they held.
    if (CarController* car = _carController.get()) {
        for (size_t i = 0; i < wheelTransform.size() && i < car->wheelMeshes.size(); ++i)
            wheelTransform[i] = car->wheelMeshes[i];
    }
    // Comes last because the switch works on the components gathered above. It runs even for the
    // mode already set in currentControl, so that the settings, the enabled controllers and the
    // AlreadySwitched flags agree with it from the start.
    if (currentControl == Control::Aeroplane)
        SwitchToAeroplaneController();
    else
        SwitchToCarController();
}

void ControlsSwitcher::applyWheelSettings(const WheelSettings& s) {
    for (auto& ref : wheelColliders) {
        WheelCollider* w = ref.get();
        if (!w) continue;
        w->mass = s.mass;
        w->suspensionDistance = s.suspensionDistance;
        w->forceAppPointDistance = s.forceApplyDistance;
        // Spring, damper and target position are replaced together, so nothing of the previous
        // mode's suspension remains.
        w->suspensionSpring = SuspensionSpring{s.spring, s.damper, s.targetPos};
    }
}

void ControlsSwitcher::applyBodySettings(const RigidbodySettings& s) {
    Rigidbody* rb = _rgbd.get();
    if (!rb) return;
    rb->setMass(s.mass);
    rb->setDrag(s.drag);
    rb->setAngularDrag(s.angularDrag);
}

void ControlsSwitcher::SwitchToAeroplaneController() {
    Log::info("Car Changing To Aeroplane!");
    // Without wheel colliders the switch is refused before anything has changed, so the mode and
    // its flags still describe the truck as it was.
    if (wheelColliders.empty()) return;
    applyWheelSettings(aeroplaneWheelSetting);
    WheelsRotations(true);
    applyBodySettings(aeroplaneRigidbodySettings);
    // The engine keeps the accelerator's pull: a flight throttle still closed from the last landing
    // would slow the truck back onto its wheels in the next frame, and take-off would flicker.
    if (FlightModel* model = _apController.get(); model && _carController)
        model->setThrottle(std::max(model->throttle(), _carController->accelInput()));
    setActive(Boost, true);
    enableIf(_ap2axis, true);
    enableIf(_apAudio, true);
    enableIf(_apController, true);
    enableIf(_apCSA, true);
    if (CarAudio* audio = _carAudio.get()) {
        // Muted explicitly, without relying on the disabling to silence the engine.
        audio->MuteSound();
        audio->setEnabled(false);
    }
    enableIf(_carController, false);
    enableIf(_carUserControl, false);
    if (GameplayHub* hub = GameplayHub::current()) {
        hub->showBoosterButton(true);
        hub->setChaseHeight(kChaseHeight);
    }
    // The mode and both flags change together at the end; after a switch exactly one flag is true,
    // which update relies on to switch once and not in every frame.
    currentControl = Control::Aeroplane;
    AlreadySwitchedToCar = false;
    AlreadySwitchedToPlane = true;
}

// The counterpart of SwitchToAeroplaneController: whatever one enables the other has to disable,
// so a part added to one needs its line in the other. The flight throttle is left as it is, and
// the next take-off starts from it or from the accelerator, whichever is higher.
void ControlsSwitcher::SwitchToCarController() {
    Log::info("Aeroplane Changing To Car!");
    if (wheelColliders.empty()) return;
    applyWheelSettings(carWheelSetting);
    WheelsRotations(false);
    applyBodySettings(carRigidbodySettings);
    // The booster object goes off with the flight mode, and its button is hidden further down.
    setActive(Boost, false);
    enableIf(_ap2axis, false);
    if (AeroplaneAudio* audio = _apAudio.get()) {
        audio->MuteSound();
        audio->setEnabled(false);
    }
    enableIf(_apController, false);
    enableIf(_apCSA, false);
    enableIf(_carAudio, true);
    enableIf(_carController, true);
    enableIf(_carUserControl, true);
    if (GameplayHub* hub = GameplayHub::current()) {
        hub->setChaseHeight(kChaseHeight);
        hub->showBoosterButton(false);
    }
    currentControl = Control::Car;
    AlreadySwitchedToCar = true;
    AlreadySwitchedToPlane = false;
}

// Brings the mode into line with IsFly. With the wish to fly, a speed above kTakeOffSpeed gives
// flight, a slow truck on the ground gets the car back, and a slow one in the air stays as it is.
// Without the wish the truck becomes a car at any speed, in the air too.
void ControlsSwitcher::update() {
    // The new wish follows from the current mode and not from the old wish: pressed again while a
    // car is still gathering speed for take-off, the key leaves IsFly true.
    if (switchKey_ && Input::getKeyDown(*switchKey_)) IsFly = currentControl == Control::Car;
    if (IsFly) {
        Rigidbody* rb = _rgbd.get();
        // Without a rigidbody the speed counts as 0, so such a truck never reaches take-off.
        float speed = rb ? glm::length(rb->velocity()) : 0.0f;
        if (speed > kTakeOffSpeed) {
            if (!AlreadySwitchedToPlane) SwitchToAeroplaneController();
            // Leaving here keeps a fast truck from reaching the switch back to the car at the end.
            return;
        }
        // A slow truck in the air keeps its mode until it touches something.
        if (!OnGround) return;
    }
    if (!AlreadySwitchedToCar) SwitchToCarController();
}

// anim is empty while no wing set is shown, and then there is nothing to play.
void ControlsSwitcher::playWings(const char* clip) {
    if (Animation* a = anim.get()) a->Play(clip);
}

// Turns the wish to fly on or off and shows it through the wings and the robot button. The
// controllers are not touched here; update exchanges them once its conditions are met, so the
// wings can be out while the truck still drives.
void ControlsSwitcher::Fly() {
    GameplayHub* hub = GameplayHub::current();
    if (IsFly) {
        IsFly = false;
        playWings("WingsOff");
        // A switch still pending from wings that were just opened would otherwise bring the winged
        // shadow and the wing colliders back after folding.
        cancelInvoke("ShadowWingsOn");
        ShadowWingsOff();
        if (hub) hub->showRobotButton(true);
    } else {
        IsFly = true;
        playWings("WingsOn");
        if (hub) hub->showRobotButton(false);
        armShadowWings();
    }
}

// Shows the wing set stored for this truck and hides the others. It can be called again in flight,
// when the new set has to unfold from the beginning.
void ControlsSwitcher::ChangeWings() {
    int chosen = StoredKeys::Wings(CarNo).read();
    // An index outside the list is only reported; the loop below then matches no set and hides
    // them all.
    if (chosen < 0 || chosen >= static_cast<int>(Wings.size()))
        Log::warning("Stored wing set " + std::to_string(chosen) + " of truck " + std::to_string(CarNo) +
                     " is not one of its " + std::to_string(Wings.size()) + " sets; no wings are shown");
    // Cleared first, so that with no matching set playWings does not go on animating the one just
    // hidden.
    anim = nullptr;
    for (size_t i = 0; i < Wings.size(); ++i) {
        GameObject* set = Wings[i].get();
        if (!set) continue;
        bool on = static_cast<int>(i) == chosen;
        set->setActive(on);
        if (on) anim = set->getComponent<Animation>();
    }
    if (IsFly) {
        // The plain shadow returns and the wing colliders go off until the new set has had its
        // time to unfold.
        ShadowWingsOff();
        playWings("WingsOn");
        armShadowWings();
    }
}

// The shadow wings follow the last wings-out: one pending switch at a time, so changing sets twice in
// the air cannot bring the shadow in before the newest set has unfolded.
void ControlsSwitcher::armShadowWings() {
    cancelInvoke("ShadowWingsOn");
    invoke("ShadowWingsOn", kWingsUnfoldSeconds);
}

// Runs kWingsUnfoldSeconds after the wings start to open. The colliders come on together with the
// winged shadow, so wings that are still unfolding do not collide.
void ControlsSwitcher::ShadowWingsOn() {
    setActive(ShadowWings, true);
    setActive(Shadow, false);
    setActive(WingsColliders, true);
}

// Takes effect at once but leaves a pending ShadowWingsOn in place; a caller that wants the wings
// to stay away has to cancel that as well, as Fly does.
void ControlsSwitcher::ShadowWingsOff() {
    setActive(Shadow, true);
    setActive(ShadowWings, false);
    setActive(WingsColliders, false);
}

// For flight, wheels with an even index tilt 40 degrees one way and those with an odd index 40
// degrees the other, so the order in wheelTransform decides each wheel's side. Empty slots are
// skipped but still counted, which keeps the later wheels on their sides. The rotation is set and
// not added, so repeating the call does not tilt them further.
void ControlsSwitcher::WheelsRotations(bool Status) {
    for (size_t i = 0; i < wheelTransform.size(); ++i) {
        GameObject* wheel = wheelTransform[i].get();
        if (!wheel) continue;
        float angle = !Status ? 0.0f : (i % 2 == 0 ? 40.0f : -40.0f);
        wheel->transform().setLocalRotation(angleAxis(angle, kForward));
    }
}

// Sorts what the truck touches by tag. Coins and the respawn area do not count as ground; any
// other trigger does, and that lets update return a slow truck to driving.
void ControlsSwitcher::onTriggerEnter(Collider& other) {
    GameObject& o = other.gameObject();
    GameplayHub* hub = GameplayHub::current();
    if (o.compareTag("Coin")) {
        // The coin disappears even when there is no hub to pay for it.
        o.setActive(false);
        if (hub) {
            // The amount depends on whether extra fuel is running at the moment of the pick-up.
            hub->payCoins(hub->extraFuelRunning() ? Coins::kPickUpExtraFuel : Coins::kPickUp);
            hub->coinPickedUp(o.transform().position());
        }
    } else if (o.compareTag("Respawn")) {
        // Brought back on a road, a truck that fell in flying must not shoot off on its flight throttle.
        if (FlightModel* model = _apController.get()) model->setThrottle(0);
        if (hub) hub->truckFellIntoWater();
    } else {
        OnGround = true;
    }
}

// OnGround is a plain flag and not a count of contacts, so the latest enter or exit decides its
// value.
void ControlsSwitcher::onTriggerExit(Collider&) {
    OnGround = false;
}

void ControlsSwitcher::onCollisionEnter(const Collision& collision) {
    // The check is needed because front() on an empty list is undefined. Only the first contact
    // point gives sparks.
    if (!collision.contacts.empty()) CollisionParticles(collision.contacts.front().point);
}

void ControlsSwitcher::CollisionParticles(const Vec3& point) {
    ParticleSystem* sparks = contactSparke.get();
    // While a burst is playing, further hits are ignored, so it is neither moved nor restarted in
    // the middle.
    if (!sparks || sparks->isPlaying()) return;
    sparks->transform().setPosition(point);
    sparks->emissionEnabled = true;
    sparks->play();
}

// The particle speed is 5 in both states, so at constant speed the shorter life makes the boosted
// flame shorter: 5 times 0.7 is 3.5 against 5.
void ControlsSwitcher::NosEffect(bool active) {
    for (const Ref<ParticleSystem>& ref : NosParticles) {
        ParticleSystem* p = ref.get();
        if (!p) continue;
        p->startColor = fromColor32(active ? NosColor : DefaultColor);
        p->startSpeed = 5;
        p->startLifetime = active ? 0.7f : 1.0f;
    }
}

// Each call adds one whole step. The ceiling is compared before adding, so a power just below it
// can end above it; at or over the ceiling the call changes nothing, the boost flag included.
void ControlsSwitcher::SpeedBoosterUp() {
    FlightModel* model = _apController.get();
    if (!model || model->maxPower >= kBoostPowerCeiling) return;
    model->maxPower += kBoostPowerStep;
    UseExtrnalBoost = true;
}

// Lowers the power by one fall per call. With an own power of 40, a present power of 60 and a fall
// of 15, it would go to 45 and then stop at 40. The inner minimum covers a power already under the
// truck's own: it stays where it is and is not raised. The boost flag is cleared in every case,
// even without a flight model.
void ControlsSwitcher::SpeedBoosterDown() {
    // Down to the truck's own power and no further: a long refill would otherwise leave every truck's
    // engine weaker than it was before the boost, for good.
    if (FlightModel* model = _apController.get(); model && model->maxPower > kBoostPowerFloor)
        model->maxPower = std::max(model->maxPower - kBoostPowerFall, std::min(model->ownPower(), model->maxPower));
    UseExtrnalBoost = false;
}
