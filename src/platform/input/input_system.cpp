/*
 * Turns key, pointer, mouse and gamepad input into the state game code reads during a frame. Key
 * and pointer events wait in pending_ until beginFrame() applies them, ramps the keyboard axes,
 * settles the cursor lock and hands over the mouse movement gathered since the last frame. Stick
 * and trigger values are stored as they arrive. axis() then picks among override, keys, gamepad,
 * mouse and on-screen controls. The static Input functions forward to the current engine's
 * InputSystem and have an answer ready when there is none.
 */
#include "platform/input/input_system.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <set>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace engine {

namespace {

// Keyboard axes ramp like a stick pushed quickly: 3 units a second towards the pressed side, back to
// rest as fast, and straight through zero when the other side is pressed.
constexpr float kKeySensitivity = 3;
constexpr float kKeyGravity = 3;
// Mouse movement in pixels to look-axis units.
constexpr float kMouseScale = 0.1f;
// Ties the stick's look rate to the mouse scale: 60 * 10 * 0.1 is 60 units a second, and changing
// either constant alone stops the build.
static_assert(InputSystem::kStickLookPerSecond == 60.0f * 10.0f * kMouseScale);

// Each keyboard axis and the actions that push it to either side.
struct KeyAxis {
    const char* name;
    const char* negative;  // an action, or nullptr
    const char* positive;
    // True ramps the value over time; false takes the target at once.
    bool smooth;
};

// isKnownAxis() reads this table too, so an axis without a row is an error in axis() unless
// virtual_ has it.
const KeyAxis kKeyAxes[] = {
    {axes::kHorizontal, actions::kSteerLeft, actions::kSteerRight, true},
    {axes::kVertical, actions::kBrake, actions::kAccelerate, true},
    // The robot on foot walks with the driving keys; the truck ignores them while the robot is out.
    {axes::kHorizontalForMan, actions::kSteerLeft, actions::kSteerRight, true},
    {axes::kVerticalForMan, actions::kBrake, actions::kAccelerate, true},
    // A button axis: exactly 1 while held (the flight model's air brakes need exactly 1).
    {axes::kFire1, nullptr, actions::kHandBrake, false},
    // As far as a stick pushed so far: see desktopAxis.
    {axes::kMouseX, actions::kLookLeft, actions::kLookRight, true},
    {axes::kMouseY, actions::kLookDown, actions::kLookUp, true},
};

// A stick or trigger pushed this far is the gamepad in use.
constexpr float kPadInUse = 0.5f;
// A trigger is a pressed button from half way and is let go below a third, so a finger resting near
// the half does not chatter.
constexpr float kTriggerPressed = 0.5f;
constexpr float kTriggerReleased = 0.33f;

bool isKnownAxis(std::string_view name) {
    for (const auto& a : kKeyAxes)
        if (name == a.name) return true;
    return false;
}

// The value farther from zero wins and keeps its sign: 0.5 against -0.8 gives -0.8. A tie keeps
// the first.
float larger(float a, float b) {
    return std::fabs(b) > std::fabs(a) ? b : a;
}

}  // namespace

InputSystem* InputSystem::current() {
    Engine* e = Engine::currentOrNull();
    return e ? e->system<InputSystem>() : nullptr;
}

void InputSystem::keyEvent(Key key, bool down) {
    Event e{Event::Kind::Key};
    e.key = key;
    e.down = down;
    // The key changes state only when applyEvents() takes the event; touchInUse_ changes at once.
    pending_.push_back(e);
    if (down) touchInUse_ = false;
    // The gamepad's back button is the game's back key.
    const ActionBinding* back = binding(actions::kBack);
    // Queues Escape behind the button, for press and release alike. Not while a key is being
    // captured, or the button meant for a new binding would also go back. The test for Escape ends
    // the recursion if Escape itself is bound as the button.
    if (back && back->pad == key && key != Key::Escape && !capturing_) keyEvent(Key::Escape, down);
}

void InputSystem::padAxis(PadAxis axis, float value) {
    float& old = pad_[static_cast<size_t>(axis)];
    if (axis == PadAxis::TriggerLeft || axis == PadAxis::TriggerRight) {
        const Key key = axis == PadAxis::TriggerLeft ? Key::PadLeftTrigger : Key::PadRightTrigger;
        // Both tests need the old value, so it is replaced after them. The readings 0.6, 0.4, 0.3
        // press at 0.6, do nothing at 0.4 and release at 0.3. Going from 0.4 back to 0.6 queues a
        // second press, which applyEvents() ignores because the key is still held.
        if (old < kTriggerPressed && value >= kTriggerPressed) keyEvent(key, true);
        if (old >= kTriggerReleased && value < kTriggerReleased) keyEvent(key, false);
    }
    old = value;
    if (std::fabs(value) >= kPadInUse) touchInUse_ = false;
}

void InputSystem::setCursorDriver(std::function<void(bool)> driver) {
    cursorDriver_ = std::move(driver);
    // applyCursor() reports only changes, so a new driver is told the present state here.
    if (cursorDriver_) cursorDriver_(cursorLocked_);
}

void InputSystem::applyCursor() {
    const bool locked = cursorWanted_ && focused_ && !touchInUse_ && Time::timeScale() > 0;
    if (locked == cursorLocked_) return;
    cursorLocked_ = locked;
    if (cursorDriver_) cursorDriver_(locked);
}

const ActionBinding* InputSystem::binding(std::string_view action) const {
    auto it = std::find_if(bindings_.begin(), bindings_.end(),
                           [&](const ActionBinding& b) { return b.action == action; });
    return it == bindings_.end() ? nullptr : &*it;
}

void InputSystem::setBinding(const ActionBinding& b) {
    auto it = std::find_if(bindings_.begin(), bindings_.end(),
                           [&](const ActionBinding& old) { return old.action == b.action; });
    if (it == bindings_.end()) {
        // Only an action already in the table can be rebound; an unknown one is logged and not
        // added.
        Log::error(fmt::format("input action '{}' does not exist", b.action));
        return;
    }
    *it = b;
}

namespace {
template <typename Pressed>
bool anyOf(const ActionBinding* b, Pressed pressed) {
    // An action without a binding reads as not pressed.
    if (!b) return false;
    if (b->pad && pressed(*b->pad)) return true;
    return std::any_of(b->keys.begin(), b->keys.end(), pressed);
}
}  // namespace

bool InputSystem::action(std::string_view name) const {
    return anyOf(binding(name), [&](Key k) { return key(k); });
}

bool InputSystem::actionDown(std::string_view name) const {
    return anyOf(binding(name), [&](Key k) { return keyDown(k); });
}

void InputSystem::pointerEvent(int fingerId, PointerAction action, float x, float y) {
    if (fingerId == 0 && cursorLocked_) {
        // The hidden cursor stands nowhere the player can see: the click only asks for it back.
        if (action == PointerAction::Down) touchInUse_ = true;
        // Moves and releases of the mouse button end here as well, and mouse_ keeps its place.
        return;
    }
    Event e{Event::Kind::Pointer};
    e.finger = fingerId;
    e.action = action;
    e.position = {x, y};
    pending_.push_back(e);
    if (fingerId == 0) mouse_ = {x, y};
}

void InputSystem::mouseMoved(float x, float y, float dx, float dy) {
    mouse_ = {x, y};
    pendingMouseDelta_ += Vec2(dx, dy);
}

void InputSystem::scheduleDrag(int fingerId, Vec2 from, Vec2 to, int frames) {
    // At least one frame, as advanceDrags() divides by it.
    drags_.push_back(Drag{fingerId, from, to, std::max(1, frames)});
}

void InputSystem::advanceDrags() {
    for (Drag& d : drags_) {
        // One event per frame: a drag of 2 frames sends Down at step 0, Move to the halfway point
        // at step 1, Move to the end at step 2 and Up at step 3, then is erased with step at 4.
        if (d.step == 0) {
            pointerEvent(d.finger, PointerAction::Down, d.from.x, d.from.y);
        } else if (d.step <= d.frames) {
            Vec2 p = d.from + (d.to - d.from) * (static_cast<float>(d.step) / static_cast<float>(d.frames));
            pointerEvent(d.finger, PointerAction::Move, p.x, p.y);
        } else {
            pointerEvent(d.finger, PointerAction::Up, d.to.x, d.to.y);
        }
        ++d.step;
    }
    std::erase_if(drags_, [](const Drag& d) { return d.step > d.frames + 1; });
}

void InputSystem::beginFrame() {
    Engine* e = Engine::currentOrNull();
    // Unscaled time, so keys and sticks still work the axes while the time scale is zero.
    frameDt_ = e ? e->timeState().unscaledDeltaTime : 0;
    // The order matters: drags queue events that applyEvents() takes in the same frame, the
    // keyboard axes read the keys it has just set, and the cursor lock depends on the touchInUse_
    // it may have changed.
    advanceDrags();
    applyEvents();
    updateKeyboardAxes(frameDt_);
    applyCursor();
    mouseDelta_ = pendingMouseDelta_;
    pendingMouseDelta_ = Vec2(0);
}

void InputSystem::applyEvents() {
    down_.fill(false);
    up_.fill(false);
    captured_.reset();
    // An ended touch has been readable for one whole frame by now.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vec2(0);
    }

    // A release that follows a press within the same frame waits for the next frame, and so does
    // everything after it for that key or finger, so that order is kept.
    std::vector<Event> carry;
    std::set<Key> deferredKeys;
    std::set<int> deferredFingers;
    auto touchOf = [&](int finger) {
        auto it = std::find_if(touches_.begin(), touches_.end(),
                               [&](const Touch& t) { return t.fingerId == finger; });
        return it == touches_.end() ? nullptr : &*it;
    };
    for (const Event& ev : pending_) {
        if (ev.kind == Event::Kind::Key) {
            size_t k = index(ev.key);
            // Tested first to keep the order. For down, up, down in one frame, the first press
            // counts now and the rest is carried; the next frame applies both, showing a release
            // and a new press with the key held.
            if (deferredKeys.count(ev.key)) {
                carry.push_back(ev);
            } else if (ev.down && capturing_) {
                captured_ = ev.key;  // its release finds it not held and is dropped
                capturing_ = false;
            } else if (ev.down) {
                // A repeated press of a held key is ignored, so down_ is set once per press.
                if (!held_[k]) held_[k] = down_[k] = true;
            } else if (down_[k]) {
                deferredKeys.insert(ev.key);
                carry.push_back(ev);
            } else if (held_[k]) {
                held_[k] = false;
                up_[k] = true;
            }
            continue;
        }
        if (deferredFingers.count(ev.finger)) {
            carry.push_back(ev);
            continue;
        }
        // Looked up anew for each event, because adding a touch may move the others in memory.
        Touch* t = touchOf(ev.finger);
        switch (ev.action) {
            case PointerAction::Down:
                touchInUse_ = true;
                if (!t) {
                    touches_.push_back(Touch{ev.finger, ev.position, Vec2(0), TouchPhase::Began});
                    break;
                }
                // A second Down from a finger already on the screen counts as a move, so a finger
                // has one touch at most.
                [[fallthrough]];
            case PointerAction::Move:
                if (t) {
                    t->deltaPosition += ev.position - t->position;
                    t->position = ev.position;
                }
                break;
            case PointerAction::Up:
                if (!t) break;
                // A touch has to be seen as Began for a frame before it ends, so its release waits
                // as a key's does.
                if (t->phase == TouchPhase::Began) {
                    deferredFingers.insert(ev.finger);
                    carry.push_back(ev);
                    break;
                }
                t->deltaPosition += ev.position - t->position;
                t->position = ev.position;
                t->phase = TouchPhase::Ended;
                break;
        }
    }
    // Began and Ended keep their phase even if the finger moved. Movements that add up to zero
    // leave the touch Stationary.
    for (Touch& t : touches_)
        if (t.phase == TouchPhase::Stationary && (t.deltaPosition.x != 0 || t.deltaPosition.y != 0))
            t.phase = TouchPhase::Moved;
    // Events arriving later are appended behind the carried ones, which therefore go first next
    // frame.
    pending_ = std::move(carry);
}

void InputSystem::updateKeyboardAxes(float dt) {
    for (const KeyAxis& a : kKeyAxes) {
        auto pressed = [&](const char* name) { return name && action(name); };
        float target = (pressed(a.positive) ? 1.0f : 0.0f) - (pressed(a.negative) ? 1.0f : 0.0f);
        // Found, not inserted: building the key would allocate every frame.
        auto it = keyboard_.find(std::string_view(a.name));
        if (it == keyboard_.end()) it = keyboard_.emplace(a.name, 0.0f).first;
        float& v = it->second;
        if (!a.smooth) {
            v = target;
        } else if (target != 0) {
            // From -0.6 with the positive side pressed and dt 0.02, the value drops to 0 and then
            // rises to 0.06 in the same frame.
            if (v * target < 0) v = 0;
            v = moveTowards(v, target, kKeySensitivity * dt);
        } else {
            v = moveTowards(v, 0, kKeyGravity * dt);
        }
    }
}

float InputSystem::desktopAxis(std::string_view name) const {
    float v = 0;
    if (auto it = keyboard_.find(name); it != keyboard_.end()) v = it->second;
    if (name == axes::kHorizontal || name == axes::kHorizontalForMan) v = larger(v, padValue(PadAxis::LeftX));
    if (name == axes::kVertical || name == axes::kVerticalForMan) v = larger(v, -padValue(PadAxis::LeftY));
    if (name == axes::kVertical)
        v = larger(v, padValue(PadAxis::TriggerRight) - padValue(PadAxis::TriggerLeft));
    if (name == axes::kMouseX || name == axes::kMouseY) {
        // The look keys and the right stick turn the view at one rate; the mouse as far as it moves.
        const bool x = name == axes::kMouseX;
        // Keys and stick give a rate, so they are multiplied by the frame time, while the mouse
        // gives a distance and is not. A full push at 0.02 seconds gives 1 * 60 * 0.02 = 1.2, as
        // much as 12 pixels of mouse movement.
        v = larger(v, x ? padValue(PadAxis::RightX) : -padValue(PadAxis::RightY)) * kStickLookPerSecond * frameDt_;
        if (rightHeld_ || cursorLocked_) v = larger(v, x ? mouseDelta_.x * kMouseScale : -mouseDelta_.y * kMouseScale);
    }
    return v;
}

float InputSystem::axis(std::string_view name) const {
    // An override is returned as it is, even when it is 0 or another input is larger.
    if (auto it = overrides_.find(name); it != overrides_.end()) return it->second;
    auto virt = virtual_.find(std::string(name));
    if (!isKnownAxis(name) && virt == virtual_.end()) {
        // insert() reports a new entry only the first time, so each unknown name is logged once
        // and not every frame.
        if (warned_.insert(std::string(name)).second)
            Log::error(fmt::format("input axis '{}' does not exist", name));
        return 0;
    }
    float v = desktopAxis(name);
    if (virt != virtual_.end()) v = larger(v, virt->second);
    return v;
}

float Input::getAxis(std::string_view name) {
    InputSystem* s = InputSystem::current();
    return s ? s->axis(name) : 0;
}

bool Input::getKey(Key key) {
    InputSystem* s = InputSystem::current();
    return s && s->key(key);
}

bool Input::getKeyDown(Key key) {
    InputSystem* s = InputSystem::current();
    return s && s->keyDown(key);
}

bool Input::getKeyUp(Key key) {
    InputSystem* s = InputSystem::current();
    return s && s->keyUp(key);
}

const std::vector<Touch>& Input::touches() {
    // Static, so that the returned reference stays valid when there is no system.
    static const std::vector<Touch> none;
    InputSystem* s = InputSystem::current();
    return s ? s->touches() : none;
}

Vec2 Input::mousePosition() {
    InputSystem* s = InputSystem::current();
    return s ? s->mousePosition() : Vec2(0);
}

void Input::lockCursor(bool locked) {
    if (InputSystem* s = InputSystem::current()) s->lockCursor(locked);
}

bool Input::cursorLocked() {
    InputSystem* s = InputSystem::current();
    return s && s->cursorLocked();
}

bool Input::getAction(std::string_view action) {
    InputSystem* s = InputSystem::current();
    return s && s->action(action);
}

bool Input::getActionDown(std::string_view action) {
    InputSystem* s = InputSystem::current();
    return s && s->actionDown(action);
}

void Input::captureNextKey(bool on) {
    if (InputSystem* s = InputSystem::current()) s->captureNextKey(on);
}

std::optional<Key> Input::capturedKey() {
    InputSystem* s = InputSystem::current();
    return s ? s->capturedKey() : std::nullopt;
}

bool Input::touchInUse() {
    InputSystem* s = InputSystem::current();
    // True without a system, where the key and action reads give false.
    return !s || s->touchInUse();
}

std::optional<ActionBinding> Input::binding(std::string_view action) {
    InputSystem* s = InputSystem::current();
    // Without a system the default table answers. The caller gets a copy, which a later
    // setBinding() does not change.
    const ActionBinding* b = s ? s->binding(action) : defaultBinding(action);
    return b ? std::optional<ActionBinding>(*b) : std::nullopt;
}

void Input::setBinding(const ActionBinding& binding) {
    if (InputSystem* s = InputSystem::current()) s->setBinding(binding);
}

void Input::injectKeyDown(Key key) {
    // Both events are queued together; applyEvents() holds the release back, which spreads the tap
    // over two frames.
    injectKey(key, true);
    injectKey(key, false);
}

void Input::injectKey(Key key, bool down) {
    if (InputSystem* s = InputSystem::current()) s->keyEvent(key, down);
}

void Input::injectPointer(PointerAction action, float x, float y) {
    // Finger 0 is the mouse, so pointerEvent() swallows this while the cursor is locked.
    injectTouch(0, action, x, y);
}

void Input::injectTouch(int fingerId, PointerAction action, float x, float y) {
    if (InputSystem* s = InputSystem::current()) s->pointerEvent(fingerId, action, x, y);
}

void Input::setAxisOverride(std::string_view name, float value) {
    // Without a system the override is dropped, not kept for a later one.
    if (InputSystem* s = InputSystem::current()) s->setOverride(name, value);
}

void Input::clearAxisOverride(std::string_view name) {
    if (InputSystem* s = InputSystem::current()) s->clearOverride(name);
}

void Input::clearAxisOverrides() {
    if (InputSystem* s = InputSystem::current()) s->clearOverrides();
}

}  // namespace engine
