#pragma once
// The per-frame input state of one engine. Raw events (from SDL through sdl_input.h, or injected) are
// queued and applied at the start of the next frame, so a key is "down" in exactly one frame and a tap
// that goes down and up between two frames still shows as a press in one frame and a release in the
// next. Add it to the engine before the user interface system: the UI reads the touches it prepares.
#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/input/bindings.h"
#include "platform/input/input.h"

namespace engine {

enum class PadAxis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };

class InputSystem : public EngineSystem {
public:
    // Look-axis units a second from a right stick held fully over (or a look key held): as far as
    // ten pixels of mouse movement every 60th of a second.
    static constexpr float kStickLookPerSecond = 60;
    static InputSystem* current();

    // Raw events, applied at the next beginFrame.
    void keyEvent(Key key, bool down);
    void pointerEvent(int fingerId, PointerAction action, float x, float y);
    void mouseMoved(float x, float y, float dx, float dy);
    void rightButton(bool down) { rightHeld_ = down; }
    // Gamepad state: sticks -1..1 (y down, as SDL reports), triggers 0..1; dead zone already removed.
    // A trigger pulled past half way also presses its key (PadLeftTrigger, PadRightTrigger).
    void padAxis(PadAxis axis, float value);
    float padValue(PadAxis a) const { return pad_[static_cast<size_t>(a)]; }
    // Whether the game's window has the keyboard focus.
    void windowFocus(bool focused) { focused_ = focused; }

    // The mouse cursor (see Input::lockCursor). The driver applies the state to the window; without
    // one (headless) the state is only kept.
    void lockCursor(bool locked) { cursorWanted_ = locked; }
    bool cursorWanted() const { return cursorWanted_; }
    bool cursorLocked() const { return cursorLocked_; }
    void setCursorDriver(std::function<void(bool locked)> driver);

    // The binding table, the defaults until the game sets its own; an action not in it is ignored.
    const std::vector<ActionBinding>& bindings() const { return bindings_; }
    const ActionBinding* binding(std::string_view action) const;
    void setBinding(const ActionBinding& binding);

    // The on-screen controls' contributions for this frame, replacing last frame's.
    // A one-finger drag played over the coming frames: down at `from`, `frames` moves ending at `to`,
    // then up in the frame after.
    void scheduleDrag(int fingerId, Vec2 from, Vec2 to, int frames);
    bool dragging() const { return !drags_.empty(); }

    void setVirtualAxes(std::unordered_map<std::string, float> values) { virtual_ = std::move(values); }
    void setOverride(std::string_view name, float value) { overrides_[std::string(name)] = value; }
    void clearOverride(std::string_view name) { overrides_.erase(std::string(name)); }
    void clearOverrides() { overrides_.clear(); }

    void beginFrame() override;

    float axis(std::string_view name) const;
    bool key(Key k) const { return held_[index(k)]; }
    bool keyDown(Key k) const { return down_[index(k)]; }
    bool keyUp(Key k) const { return up_[index(k)]; }
    // Something drawn over the game (an ad card) took this frame's press: the game does not see it.
    void consumeKeyDown(Key k) { down_[index(k)] = false; }
    bool action(std::string_view name) const;      // one of its keys or its button held
    bool actionDown(std::string_view name) const;  // one of them went down this frame
    // Waiting for a new binding: the next key or gamepad button that goes down is taken for it and
    // reaches nothing else (no shortcut, no back key), and shows in capturedKey() for that frame.
    void captureNextKey(bool on) { capturing_ = on; }
    std::optional<Key> capturedKey() const { return captured_; }
    // Whether the screen was touched (or clicked) since the keyboard or a gamepad was last used.
    bool touchInUse() const { return touchInUse_; }
    const std::vector<Touch>& touches() const { return touches_; }
    Vec2 mousePosition() const { return mouse_; }

private:
    struct Event {
        enum class Kind { Key, Pointer } kind;
        Key key{};
        bool down = false;
        int finger = 0;
        PointerAction action{};
        Vec2 position{0};
    };
    static size_t index(Key k) { return static_cast<size_t>(k); }
    struct Drag {
        int finger;
        Vec2 from, to;
        int frames;
        int step = 0;
    };
    void advanceDrags();
    void applyEvents();
    void applyCursor();
    void updateKeyboardAxes(float dt);
    float desktopAxis(std::string_view name) const;

    std::vector<Event> pending_;
    std::vector<Drag> drags_;
    std::array<bool, static_cast<size_t>(Key::Count)> held_{}, down_{}, up_{};
    std::vector<ActionBinding> bindings_ = defaultBindings();
    bool capturing_ = false;
    std::optional<Key> captured_;
    bool touchInUse_ = true;
    std::vector<Touch> touches_;
    Vec2 mouse_{0};
    Vec2 mouseDelta_{0}, pendingMouseDelta_{0};
    bool rightHeld_ = false;
    std::array<float, static_cast<size_t>(PadAxis::Count)> pad_{};
    bool focused_ = true;
    bool cursorWanted_ = false, cursorLocked_ = false;
    std::function<void(bool)> cursorDriver_;
    std::map<std::string, float, std::less<>> keyboard_;  // smoothed keyboard axes
    std::unordered_map<std::string, float> virtual_;
    std::map<std::string, float, std::less<>> overrides_;
    float frameDt_ = 0;
    mutable std::unordered_set<std::string> warned_;
};

}  // namespace engine
