#pragma once
// Input as game code reads it. Positions are window pixels, origin top-left, y down (the same space
// the user interface lays out in); movement is in pixels since the previous frame.
//
//   Input::getAxis("Vertical")        named virtual axes, see below
//   Input::getKeyDown(Key::Escape)    true in exactly one frame per press (Escape is the back key)
//   Input::touches()                  every finger on the screen; the mouse's left button is one too
//
//   Input::getActionDown("Fly")       an action's keys or gamepad button, see bindings.h
//
// Axes: "Horizontal", "Vertical", "Fire1", "HorizontalForMan", "VerticalForMan", "Mouse X", "Mouse Y".
// Each is fed by the on-screen controls (joysticks, axis buttons, touch pads), the keys bound to the
// driving actions (out of the box arrows and WASD, which also walk the robot, and Space), the mouse
// while its right button is held, and a gamepad; the input with the largest magnitude wins. An
// automation override replaces all of them until cleared.
//
// Everything reads zero when the engine has no InputSystem.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/input/bindings.h"
#include "platform/input/key.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
enum class PointerAction { Down, Move, Up };

struct Touch {
    int fingerId = 0;  // the mouse is finger 0, screen fingers count from 1
    Vec2 position{0};
    Vec2 deltaPosition{0};
    TouchPhase phase = TouchPhase::Began;
};

namespace axes {
inline constexpr const char* kHorizontal = "Horizontal";
inline constexpr const char* kVertical = "Vertical";
inline constexpr const char* kFire1 = "Fire1";
inline constexpr const char* kHorizontalForMan = "HorizontalForMan";
inline constexpr const char* kVerticalForMan = "VerticalForMan";
inline constexpr const char* kMouseX = "Mouse X";
inline constexpr const char* kMouseY = "Mouse Y";
}  // namespace axes

class Input {
public:
    static float getAxis(std::string_view name);
    static bool getKey(Key key);                         // held
    static bool getKeyDown(Key key);                     // went down this frame
    static bool getKeyUp(Key key);                       // went up this frame
    static bool getAction(std::string_view action);      // held
    static bool getActionDown(std::string_view action);  // went down this frame
    // Takes the next key or gamepad button pressed for a new binding: it reaches nothing else, and
    // capturedKey() gives it in the frame it went down.
    static void captureNextKey(bool on);
    static std::optional<Key> capturedKey();
    // False from a key press or a gamepad push until the next touch or click on the screen.
    static bool touchInUse();
    static std::optional<ActionBinding> binding(std::string_view action);
    static void setBinding(const ActionBinding& binding);  // replaces the action's keys and button
    static const std::vector<Touch>& touches();
    static int touchCount() { return static_cast<int>(touches().size()); }
    static Vec2 mousePosition();
    // A camera steered by the mouse locks the cursor: hidden, and every movement of the mouse a look
    // ("Mouse X", "Mouse Y") without a button held. The lock holds only while the window has the focus,
    // the game runs (time scale above zero) and the screen's controls are not in use (a click lets
    // go, so a player who clicks the on-screen buttons keeps a cursor); it comes back by itself when
    // those hold again. Unlocking shows the cursor.
    static void lockCursor(bool locked);
    static bool cursorLocked();  // as applied this frame

    // For the automation driver and tests; they act from the next frame's input step on.
    static void injectKeyDown(Key key);  // a tap: down in one frame, up in the next
    static void injectKey(Key key, bool down);
    static void injectPointer(PointerAction action, float x, float y);  // the mouse's left button
    static void injectTouch(int fingerId, PointerAction action, float x, float y);
    static void setAxisOverride(std::string_view name, float value);
    static void clearAxisOverride(std::string_view name);
    static void clearAxisOverrides();
};

}  // namespace engine
