#pragma once
// The user interface as an engine system. It lays out every enabled canvas (screen space, a 1280x720
// reference scaled by the window's height, so the width in reference pixels follows the window's
// shape) and keeps that layout until a rectangle, a scale, the screen size or the hierarchy (objects
// and components coming, going, switched on or off) changes. Each frame it draws the laid-out
// canvases into one list (canvas sort order, then hierarchy order) and submits it to the Renderer2D
// service. It routes pointers to controls: only controls whose objects are active
// in the hierarchy and on an enabled canvas receive them, and the topmost one under the pointer gets
// it. Controls smaller than 9 mm at the screen's density take pointers over a 9 mm area.
//
// Canvases are laid out inside the screen's safe area (the host's safeInsets: away from a notch or
// rounded corners), and the reference height is the safe area's. An object stretched over the whole
// of its parent, from the canvas down, draws over the whole screen (a backdrop, a dimmer) while
// its children still keep to the safe area. A control's shortcut keys press it like a pointer at
// its centre while they are held, and only while it is reachable there (see reachable()): a card
// over the driving display silences the display's shortcuts. The topmost FocusGroup's buttons are
// walked with the keyboard and a gamepad (see FocusGroup): the button in focus is drawn with a ring
// round it, and a touch or a click hides the ring until the next key. On a modal group the left
// stick steps the ring too.
//
// The frame calls it after the InputSystem (it reads the touches input has prepared for the frame and
// hands the on-screen controls' axes back) and before the RenderSystem (so the list it submits in
// render() is drawn in the same frame).
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/core/application.h"
#include "platform/core/background_task.h"
#include "platform/core/engine.h"
#include "platform/input/key.h"
#include "platform/render/draw2d.h"
#include "platform/ui/localisation.h"
#include "platform/ui/pointer_target.h"

namespace engine {

class Button;
class Canvas;
class FocusGroup;
class CanvasGroup;
class RawImage;
class RectTransform;
class UiIcon;
class UiImage;
class UiText;
struct TypeDesc;

class UiSystem : public EngineSystem {
public:
    static constexpr float kMinTouchMillimetres = 9;

    explicit UiSystem(Engine& engine);
    static UiSystem* current();

    void beginFrame() override;
    void render() override;
    void onSceneUnloaded() override;

    // Pointer events in window pixels (origin top-left); id 0 is the mouse, fingers count from 1.
    // Input's touches arrive here each frame; the automation driver may call them at any time.
    void pointerDown(float x, float y, int id = 0);
    void pointerMove(float x, float y, int id = 0);
    void pointerUp(float x, float y, int id = 0);
    // Whether that pointer is down on a control (a hold can end early when the control is hidden).
    bool pointerHeld(int id) const { return captures_.count(id) > 0; }

    // A line over everything at the top of the screen for `seconds` of unscaled time: what the player
    // must know that no screen of the game says (progress that cannot be saved).
    void showNotice(std::string text, double seconds);
    // Draws every icon on a thread of its own, so that a screen showing icons for the first time does
    // not draw them in its frame; an icon wanted before they are all done waits for the rest.
    void prepareIcons();
    // The notice on screen now; empty when none.
    const std::string& notice() const;

    // Brings the layout up to date (laying out again only if anything it depends on changed) and
    // draws the list. Pointer routing updates the layout itself, so a panel shown this frame is
    // clickable.
    void layout();
    // How many times the layout was worked out from scratch.
    uint64_t layoutCount() const { return layoutCount_; }
    // The control that a pointer going down here would reach; none when nothing or a blocking
    // picture is there.
    PointerTarget* targetAt(float x, float y);
    bool receivesPointers(const Component& control) const;
    // Whether a pointer could press the control now: it receives pointers and is the topmost control
    // at its centre, not under a card's dimmer or another screen. Shortcut keys and the focus ring
    // press only reachable controls, so a key never works what a finger could not.
    bool reachable(PointerTarget& control);
    // The button in the keyboard and gamepad focus ring, or none (no group shown, or touch in use).
    Button* focused() const;
    // The object's rectangle in window pixels from the last layout; none when it was not laid out
    // (inactive, or not on an enabled canvas).
    std::optional<Rect2> rectOf(const GameObject& object) const;
    // The objects drawn after this one (and not inside it) whose picture covers the window point,
    // topmost first: the cards, panels and banners that hide it there.
    std::vector<const GameObject*> drawnOver(const GameObject& object, float x, float y) const;

    float unit() const { return unit_; }  // window pixels per reference pixel
    // Every label's font size is multiplied by this (the player's text size; 1 by default) before it
    // is fitted to its box, so a larger text still never spills over its box. Takes effect on the
    // next frame drawn.
    void setTextScale(float scale) { textScale_ = scale; }
    float textScale() const { return textScale_; }
    float minTouchPixels() const;
    const DrawList2D& drawList() const { return list_; }
    // The axes the on-screen controls fed at this frame's start.
    const AxisValues& axes() const { return axes_; }
    // The label's text in the current language (also the engine's Localisation service).
    Localisation& localisation() { return localisation_; }
    const std::string& shownText(UiText& text);
    // Every label under the shown canvases, hidden panels included, where it would be laid out at
    // rest (object scales left out: a pop-in starts small), with its font size in window pixels: for
    // checks that every screen's texts fit.
    struct TextBox {
        UiText* text;
        Rect2 rect;
        float px;
    };
    std::vector<TextBox> allTextBoxes();

private:
    struct Affine {
        Vec2 offset{0};
        Vec2 scale{1};
        Rect2 apply(const Rect2& r) const {
            return {offset.x + scale.x * r.x, offset.y + scale.y * r.y, r.w * scale.x, r.h * scale.y};
        }
    };
    // What the layout read from an object: when any of it differs, the layout is stale.
    struct Inputs {
        Vec2 anchorMin{0}, anchorMax{0}, pivot{0}, anchoredPosition{0}, sizeDelta{0};
        Vec3 scale{1};
        bool imageBlocks = false, rawBlocks = false, iconBlocks = false;
        bool operator==(const Inputs&) const = default;
    };
    // One laid-out object with the parts it draws, found once per layout.
    struct Node {
        GameObject* object;
        RectTransform* rectTransform;
        Inputs inputs;
        Rect2 rect;
        float unit;
        UiImage* image;
        RawImage* raw;
        UiIcon* icon;
        UiText* text;
        PointerTarget* control;    // the first live control on the object
        const Button* button;      // the same control when it is a button
        const CanvasGroup* group;  // the nearest group on it or above it, fading what it draws
    };
    struct Hit {
        size_t node;
        PointerTarget* control;  // a control on this object, or none for a blocking picture
    };
    struct CanvasRoot {
        Canvas* canvas;
        int sortOrder;
    };
    Inputs inputsOf(const Node& node) const;
    bool layoutIsCurrent();
    void refreshLayout();
    void relayout();
    Rect2 placed(const Rect2& parent, const RectTransform& rt) const;
    // `bleed`: the whole screen, while every object from the canvas down to the parent stretches over
    // its own parent; none below the first one that does not.
    void visit(GameObject& object, const Rect2& parent, const Affine& xf, bool isCanvasRoot,
               const Rect2* bleed);
    void draw();
    PointerTarget* controlFor(GameObject& object) const;
    bool readScreenSize();
    TextureId iconTexture(const std::string& name);
    // px: the label's size at the design's text size, in window pixels.
    float fittedFontPx(UiText& text, float px, const Rect2& rect);
    void press(PointerTarget& target, int id, float x, float y);
    void routeTouches();
    void routeKeys();
    void routeFocus();
    std::vector<Button*> focusRing(const FocusGroup& group);
    void pressWithKey(PointerTarget& target, Key key);
    void dropLostCaptures();
    void publishAxes();

    Engine& engine_;
    Localisation localisation_;
    float unit_ = 1;
    float textScale_ = 1;
    float screenWidth_ = 1280;
    float screenHeight_ = 720;
    ScreenInsets safeInsets_;
    DrawList2D list_;
    std::string notice_;
    double noticeUntil_ = 0;
    std::vector<Node> nodes_;
    const CanvasGroup* group_ = nullptr;  // while visiting: the group over the current object
    std::vector<Hit> hits_;
    std::vector<FocusGroup*> groups_;  // live focus groups, in drawing order
    Ref<Button> focus_;
    Vec2 stickWas_{0};  // the left stick's push last frame, one of the four ways or none
    std::vector<CanvasRoot> canvasRoots_;
    std::unordered_map<const GameObject*, size_t> nodeOf_;
    uint64_t laidOutVersion_ = 0;
    bool laidOut_ = false;
    uint64_t layoutCount_ = 0;
    struct Types {
        const TypeDesc *rectTransform, *canvas, *image, *raw, *icon, *text;
    };
    Types types_{};
    std::map<int, Ref<PointerTarget>> captures_;
    struct KeyHold {
        Key key;
        int pointer;
    };
    std::vector<KeyHold> keyHolds_;
    int nextKeyPointer_ = kFirstKeyPointer;
    static constexpr int kFirstKeyPointer = 1 << 20;  // clear of fingers and automated presses
    AxisValues axes_;
    std::unordered_map<std::string, TextureId> iconTextures_;  // drawn once, on first use
    // Each icon's coverage by iconNames(), taken as used: the unused ones keep a quarter of a picture.
    std::shared_ptr<BackgroundTask<std::vector<std::vector<uint8_t>>>> preparedIcons_;
};

}  // namespace engine
