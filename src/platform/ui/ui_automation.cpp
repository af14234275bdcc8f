/*
 * Drives the interface as a player would, for automated runs. A press is aimed by laying the
 * interface out, taking the centre of the object's rectangle and asking the UiSystem which control
 * is there; only if that control is the object or one of its ancestors is the pointer sent. Held
 * presses are remembered by object between the press and its release. Other functions find a
 * button by its operation and read values back from labels and images. Failed presses and searches
 * leave a reason in the error string when one is given.
 */
#include "platform/ui/ui_automation.h"

#include <fmt/format.h>

#include <unordered_map>

#include "platform/core/engine.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"
#include "platform/ui/ui_system.h"

namespace engine {

namespace {

// Pointer ids of automated presses, clear of the mouse (0) and of real fingers.
constexpr int kClickPointer = 1000;
// Counts up with each hold, so several objects can be held at once, each by its own pointer.
int nextHoldPointer = 1001;
// Keyed by address, which is only compared here and not followed. An entry stays until the object
// is released, even if its control has let go by then.
std::unordered_map<const GameObject*, int>& heldPointers() {
    static std::unordered_map<const GameObject*, int> held;
    return held;
}

bool fail(std::string* error, std::string what) {
    if (error) *error = std::move(what);
    return false;
}

// The centre of the object's control, checked to be reachable there.
bool aim(UiSystem& ui, GameObject& object, Vec2& centre, std::string* error) {
    // Lay out first, so that the rectangle and the hit test below reflect changes made since the
    // last frame.
    ui.layout();
    auto rect = ui.rectOf(object);
    if (!rect) return fail(error, fmt::format("'{}' is not shown on an enabled canvas", object.path()));
    centre = Vec2(rect->x + rect->w * 0.5f, rect->y + rect->h * 0.5f);
    PointerTarget* t = ui.targetAt(centre.x, centre.y);
    if (!t) return fail(error, fmt::format("nothing at the centre of '{}' takes pointers", object.path()));
    // The object's own control, or the one it belongs to (a button's label).
    for (GameObject* g = &object; g; g = g->parent())
        if (g == &t->gameObject()) return true;
    return fail(error, fmt::format("'{}' is covered by '{}'", object.path(), t->gameObject().path()));
}

UiSystem* uiOrFail(std::string* error) {
    UiSystem* ui = UiSystem::current();
    if (!ui) fail(error, "the engine has no user interface");
    return ui;
}

}  // namespace

// One fixed pointer id is enough, since it goes down and up again within the call.
bool clickObject(GameObject& object, std::string* error) {
    UiSystem* ui = uiOrFail(error);
    Vec2 c;
    if (!ui || !aim(*ui, object, c, error)) return false;
    ui->pointerDown(c.x, c.y, kClickPointer);
    ui->pointerUp(c.x, c.y, kClickPointer);
    return true;
}

bool pressObject(GameObject& object, std::string* error) {
    UiSystem* ui = uiOrFail(error);
    Vec2 c;
    if (!ui || !aim(*ui, object, c, error)) return false;
    // An entry alone does not refuse the press: if its pointer is no longer held, for example
    // after the control was hidden, the object can be pressed again and the entry is overwritten.
    if (auto held = heldPointers().find(&object);
        held != heldPointers().end() && ui->pointerHeld(held->second))
        return fail(error, fmt::format("'{}' is already pressed", object.path()));
    int id = nextHoldPointer++;
    heldPointers()[&object] = id;
    ui->pointerDown(c.x, c.y, id);
    return true;
}

// Does not aim again, so a control that has been covered or hidden since the press can still be
// let go.
bool releaseObject(GameObject& object, std::string* error) {
    UiSystem* ui = uiOrFail(error);
    if (!ui) return false;
    auto it = heldPointers().find(&object);
    if (it == heldPointers().end()) return fail(error, fmt::format("'{}' is not pressed", object.path()));
    int id = it->second;
    heldPointers().erase(it);
    ui->layout();
    // An object that no longer has a rectangle gets its pointer up outside the window, so the
    // pointer still ends.
    Vec2 c(-1, -1);
    if (auto rect = ui->rectOf(object)) c = Vec2(rect->x + rect->w * 0.5f, rect->y + rect->h * 0.5f);
    ui->pointerUp(c.x, c.y, id);
    return true;
}

// Succeeds only for exactly one match; with several, the error lists their paths so that the
// caller can choose an object instead.
Button* findActiveButtonByOp(std::string_view op, std::string* error) {
    UiSystem* ui = uiOrFail(error);
    if (!ui) return nullptr;
    std::vector<Button*> found;
    for (Button* b : Engine::current().findObjectsOfType<Button>())
        if (b->onClick.op == op && ui->receivesPointers(*b)) found.push_back(b);
    if (found.size() == 1) return found.front();
    if (found.empty()) {
        fail(error, fmt::format("no active button is bound to '{}'", op));
    } else {
        std::string names;
        for (Button* b : found) names += (names.empty() ? "" : ", ") + b->gameObject().path();
        fail(error, fmt::format("{} active buttons are bound to '{}': {}", found.size(), op, names));
    }
    return nullptr;
}

// Writes to out only when it returns true.
bool readUiProperty(const GameObject& object, std::string_view property, FieldValue& out) {
    if (property == "text") {
        auto* t = object.getComponent<UiText>();
        if (!t) return false;
        out = FieldValue{};
        out.kind = FieldValue::Kind::String;
        out.text = t->text();
        return true;
    }
    if (property == "shown") {  // the text in the current language, as drawn
        auto* t = object.getComponent<UiText>();
        UiSystem* ui = UiSystem::current();
        if (!t || !ui) return false;
        out = FieldValue{};
        out.kind = FieldValue::Kind::String;
        out.text = ui->shownText(*t);
        return true;
    }
    if (property == "drawnSize") {  // the size it was last drawn at, in reference pixels
        auto* t = object.getComponent<UiText>();
        UiSystem* ui = UiSystem::current();
        if (!t || !ui) return false;
        out = FieldValue{};
        out.kind = FieldValue::Kind::Number;
        // The drawn size is in window pixels, so dividing by the unit gives reference pixels: 48
        // at a unit of 1.5 reads as 32.
        out.number = t->drawnPx() / ui->unit();
        return true;
    }
    if (property == "fill") {
        auto* img = object.getComponent<UiImage>();
        if (!img) return false;
        out = FieldValue{};
        out.kind = FieldValue::Kind::Number;
        out.number = img->fillAmount();
        return true;
    }
    return false;
}

}  // namespace engine
