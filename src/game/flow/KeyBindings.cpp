/*
 * Lets the player rebind actions to other keys and gamepad buttons, and keeps three places in
 * step: the live table in Input, the stored values and the labels on the screen. start lays the
 * stored values over the defaults and settles clashes. A rebind spans frames: BindKey or BindPad
 * marks a row as waiting and asks Input for the next key, update picks it up and judges it, and
 * bind refuses a key in use or writes it to Input and the store. The labels are drawn from Input,
 * so a change there needs showBindings after it.
 */
#include "game/flow/KeyBindings.h"

#include <fmt/format.h>
#include <algorithm>
#include <cctype>
#include <string>

#include "game/flow/BindingsScreen.h"
#include "game/flow/OptionsScreen.h"
#include "game/flow/PlayerOptions.h"
#include "game/hub/GameplayScene.h"
#include "game/flow/panels.h"
#include "game/hub/StoredKeys.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/ui/graphics.h"
#include "platform/ui/key_names.h"

using namespace engine;

void KeyBindings::describe(TypeInfo<KeyBindings>& t) {
    t.field("_bindings", &KeyBindings::_bindings)
        .op("OpenBindings", &KeyBindings::OpenBindings)
        .op("CloseBindings", &KeyBindings::CloseBindings)
        .op("BindKey", &KeyBindings::BindKey)
        .op("BindPad", &KeyBindings::BindPad)
        .op("ResetBindings", &KeyBindings::ResetBindings)
        .op("BindingsPage", &KeyBindings::BindingsPage);
}

namespace {

// Escape is the back key whatever the table says, so the back action's key is not the player's.
bool keyFixed(const std::string& action) {
    return action == actions::kBack;
}

// A default may list several keys, a key picked by the player replaces them all, and an empty list
// shows as a dash.
Message keysLabel(const ActionBinding& b) {
    std::vector<Message> keys;
    for (Key k : b.keys) keys.push_back(keyMessage(k));
    return keys.empty() ? Message::name("-") : joined(std::move(keys), "{0} / {1}");
}

// With no button bound the driving actions still have the stick and the triggers.
Message padsLabel(const ActionBinding& b) {
    if (b.pad) return keyMessage(*b.pad);
    if (b.action == actions::kAccelerate) return Message::name("RT");
    if (b.action == actions::kBrake) return Message::name("LT");
    if (b.action == actions::kSteerLeft || b.action == actions::kSteerRight) return Message::text("STICK");
    if (b.action == actions::kLookLeft || b.action == actions::kLookRight || b.action == actions::kLookUp ||
        b.action == actions::kLookDown)
        return Message::text("R STICK");
    return Message::name("-");
}

// An action's name made readable: "SteerLeft" -> "Steer left".
Message readableName(const std::string& action) {
    std::string out;
    for (char c : action) {
        if (!out.empty() && std::isupper(static_cast<unsigned char>(c))) out += ' ';
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
    return Message::text(out);
}

// The action other than `self` that already uses `key`, or nullptr.
const ActionBinding* userOf(Key key, const std::string& self) {
    // Walks the default table for the action names but compares against the live bindings. The
    // result is the default entry, so callers may rely on its action name, not on its keys.
    for (const ActionBinding& d : defaultBindings()) {
        if (d.action == self) continue;
        auto b = Input::binding(d.action);
        if (b && (b->pad == key || std::find(b->keys.begin(), b->keys.end(), key) != b->keys.end()))
            return defaultBinding(d.action);
    }
    return nullptr;
}

void logFallback(const StoredKey& stored, int32_t value, const std::string& fault, bool pad,
                 const ActionBinding& usual) {
    Log::warning(fmt::format("Stored '{}' = {} is {}; using the default {}", stored.name(), value, fault,
                             (pad ? padsLabel(usual) : keysLabel(usual)).english()));
}

// A stored value as the key it names: nullopt for the default, Key::Count for none. A value that is
// no key of the slot's kind is logged and read as the default.
std::optional<Key> storedKey(const StoredKey& stored, bool pad, const ActionBinding& usual) {
    const int32_t value = stored.read();
    if (value == StoredKeys::kDefaultBinding) return std::nullopt;
    if (value == StoredKeys::kUnbound) return Key::Count;
    // The range is checked before the cast, and Key::Count itself is left out because it means
    // none here. A key in range still has to be of the slot's kind.
    const bool known = value >= 0 && value < static_cast<int32_t>(Key::Count);
    const Key key = known ? static_cast<Key>(value) : Key::Count;
    if (known && (pad ? isPadKey(key) : isBindableKey(key))) return key;
    logFallback(stored, value, pad ? "no gamepad button" : "no key the player can bind", pad, usual);
    return std::nullopt;
}

}  // namespace

BindingsScreen* KeyBindings::screen() const {
    return _bindings.get();
}

void KeyBindings::start() {
    for (const ActionBinding& usual : defaultBindings()) {
        // Begins as the default; a slot changes only where the store gives a key or says none.
        ActionBinding b = usual;
        // The back action keeps its default key, yet its gamepad button is still read from the
        // store.
        if (!keyFixed(usual.action))
            if (auto key = storedKey(StoredKeys::BindingKey(usual.action), false, usual))
                b.keys = *key == Key::Count ? std::vector<Key>{} : std::vector<Key>{*key};
        if (auto pad = storedKey(StoredKeys::BindingPad(usual.action), true, usual))
            b.pad = *pad == Key::Count ? std::nullopt : pad;
        Input::setBinding(b);
    }
    // Two actions stored on one key (a store edited by hand): the first of them goes back to its default.
    for (const ActionBinding& usual : defaultBindings()) {
        // A second pass, because a clash can be judged only once every action is in Input. Each
        // result goes back at once: if two actions are stored on one key, the first returns to its
        // default, and the second then finds the key free and keeps it.
        ActionBinding b = *Input::binding(usual.action);
        auto clash = [&](Key k) { return userOf(k, usual.action) != nullptr; };
        // An action already on its default is left alone, having nothing to fall back to; the one
        // stored on that default key gives way instead.
        if (b.keys != usual.keys && std::any_of(b.keys.begin(), b.keys.end(), clash)) {
            // any_of found a clash, so keys[0] exists. The store keeps the rejected value, so the
            // warning comes again at the next start.
            logFallback(StoredKeys::BindingKey(usual.action), static_cast<int32_t>(b.keys[0]),
                        "another action's key", false, usual);
            b.keys = usual.keys;
        }
        if (b.pad != usual.pad && b.pad && clash(*b.pad)) {
            logFallback(StoredKeys::BindingPad(usual.action), static_cast<int32_t>(*b.pad),
                        "another action's button", true, usual);
            b.pad = usual.pad;
        }
        Input::setBinding(b);
    }
    showBindings();
}

void KeyBindings::OpenBindings() {
    scene_.clickSound();
    stopWaiting();
    say(Message::text("Choose a key or a button to change it"));
    showBindings();
    showPage(0);
    if (BindingsScreen* s = screen()) s->gameObject().setActive(true);
    // The card takes the options screen's place; showing both stacked read as clutter.
    showOptions(false);
}

// Messages name an action as its row's caption does ("Water" for Fire).
Message KeyBindings::actionLabel(const std::string& action) const {
    BindingsScreen* s = screen();
    if (s) {
        // An action missing from the list gives the index past its end; with no row there the name
        // comes from readableName.
        const size_t row = static_cast<size_t>(std::find(s->Actions.begin(), s->Actions.end(), action) - s->Actions.begin());
        GameObject* r = row < s->Rows.size() ? s->Rows[row].get() : nullptr;
        GameObject* caption = r ? r->findChild("Caption") : nullptr;
        if (auto* text = caption ? caption->getComponent<UiText>() : nullptr) return Message::text(text->text());
    }
    return readableName(action);
}

void KeyBindings::BindingsPage() {
    scene_.clickSound();
    stopWaiting();
    showBindings();
    showPage(1 - page_);
}

void KeyBindings::showPage(int page) {
    page_ = page;
    BindingsScreen* s = screen();
    if (!s) return;
    for (size_t row = 0; row < s->Rows.size() && row < s->Pages.size(); ++row)
        panels::setActive(s->Rows[row], s->Pages[row] == page);
    panels::setText(s->PageLabel, page == 0 ? "ON FOOT" : "DRIVING");
}

void KeyBindings::CloseBindings() {
    scene_.clickSound();
    stopWaiting();
    if (BindingsScreen* s = screen()) s->gameObject().setActive(false);
    showOptions(true);
}

void KeyBindings::showOptions(bool shown) {
    if (OptionsScreen* o = options_._options.get()) o->gameObject().setActive(shown);
}

// While waiting the back key is taken as the answer (see update), so here it closes the card.
bool KeyBindings::backKey() {
    BindingsScreen* s = screen();
    if (!s || !s->gameObject().activeInHierarchy()) return false;
    CloseBindings();
    return true;
}

// Leaves the row's label at "...", so a caller that keeps the card open redraws it with
// showBindings.
void KeyBindings::stopWaiting() {
    if (!waiting_) return;
    Input::captureNextKey(false);
    // Done before the reset, since waitingButton finds the button through waiting_.
    if (UiImage* button = waitingButton()) button->color = idleColor_;
    waiting_.reset();
}

// The button behind the waiting row's key or gamepad label.
UiImage* KeyBindings::waitingButton() const {
    BindingsScreen* s = screen();
    if (!s || !waiting_) return nullptr;
    const auto& labels = waiting_->pad ? s->Pads : s->Keys;
    UiText* label = waiting_->row < static_cast<int>(labels.size()) ? labels[waiting_->row].get() : nullptr;
    GameObject* button = label ? label->gameObject().parent() : nullptr;
    return button ? button->getComponent<UiImage>() : nullptr;
}

void KeyBindings::BindKey(int row) {
    startWaiting(row, false);
}

void KeyBindings::BindPad(int row) {
    startWaiting(row, true);
}

void KeyBindings::startWaiting(int row, bool pad) {
    BindingsScreen* s = screen();
    if (!s || row < 0 || row >= static_cast<int>(s->Actions.size())) return;
    scene_.clickSound();
    const std::string& action = s->Actions[row];
    // Puts back the label of a row that was still waiting and showed "...".
    showBindings();
    if (!pad && keyFixed(action)) {
        stopWaiting();
        say(Message::text("Escape is always the back key"));
        return;
    }
    // The earlier wait ends before idleColor_ is taken; pressing the same button twice would
    // otherwise save WaitingColor as its idle colour and leave it tinted.
    stopWaiting();
    waiting_ = Waiting{row, pad};
    Input::captureNextKey(true);
    if (UiImage* button = waitingButton()) {
        idleColor_ = button->color;
        button->color = s->WaitingColor;
    }
    auto& labels = pad ? s->Pads : s->Keys;
    if (row < static_cast<int>(labels.size())) panels::setText(labels[row], "...");
    say(Message::of(pad ? "Press a gamepad button for {0} (Escape cancels)" : "Press a key for {0} (Escape cancels)",
                    {actionLabel(action)}));
}

void KeyBindings::update() {
    if (!waiting_) return;
    auto key = Input::capturedKey();
    if (!key) return;
    auto back = Input::binding(actions::kBack);
    // Tested before the kind of key, so Escape also ends a wait for a gamepad button. The button
    // bound to back cancels too, and so can't be given to another action here.
    if (*key == Key::Escape || (back && back->pad == *key)) {
        stopWaiting();
        say(Message::text("Nothing changed"));
        showBindings();
        return;
    }
    if (waiting_->pad ? !isPadKey(*key) : !isBindableKey(*key)) {
        const bool menuKey = *key == Key::Return || *key == Key::Tab;
        say(Message::text(waiting_->pad ? "That is no gamepad button: press one, or Escape"
                          : menuKey     ? "Return and Tab walk the menus: press another key, or Escape"
                                        : "Press a keyboard key, or Escape"));
        // The wait goes on with the same row, and capture is asked for again because the wrong key
        // has used up the last request.
        Input::captureNextKey(true);
        return;
    }
    bind(*waiting_, *key);
}

// Takes w by value because stopWaiting resets waiting_, which it was read from. startWaiting has
// already checked the row against Actions.
void KeyBindings::bind(Waiting w, Key key) {
    const std::string action = screen()->Actions[w.row];
    stopWaiting();
    // A key in use is refused, not swapped, so the player has to free it first; the action's own
    // current key passes.
    if (const ActionBinding* other = userOf(key, action)) {
        say(Message::of("{0} is already used by {1}", {keyMessage(key), actionLabel(other->action)}));
        showBindings();
        return;
    }
    auto b = Input::binding(action);
    if (!b) return;
    // A new button replaces the old one, and a new key the whole list: an action with two default
    // keys answers to one afterwards.
    if (w.pad)
        b->pad = key;
    else
        b->keys = {key};
    Input::setBinding(*b);
    (w.pad ? StoredKeys::BindingPad(action) : StoredKeys::BindingKey(action))
        .write(static_cast<int32_t>(key));
    say(Message::of("{0} is now {1}", {actionLabel(action), keyMessage(key)}));
    showBindings();
}

void KeyBindings::ResetBindings() {
    scene_.clickSound();
    stopWaiting();
    for (const ActionBinding& usual : defaultBindings()) {
        Input::setBinding(usual);
        // Stores the marker for default instead of the key's number, so start takes whatever the
        // default table holds then.
        StoredKeys::BindingKey(usual.action).write(StoredKeys::kDefaultBinding);
        StoredKeys::BindingPad(usual.action).write(StoredKeys::kDefaultBinding);
    }
    say(Message::text("Every key and button is back to the default"));
    showBindings();
}

void KeyBindings::showBindings() {
    BindingsScreen* s = screen();
    if (!s) return;
    for (size_t row = 0; row < s->Actions.size(); ++row) {
        // Read from Input, not the store, so a stored value that start rejected shows as the
        // default in use. An action without a binding in Input keeps its old label.
        auto b = Input::binding(s->Actions[row]);
        if (!b) continue;
        if (row < s->Keys.size()) panels::setMessage(s->Keys[row], keysLabel(*b));
        if (row < s->Pads.size()) panels::setMessage(s->Pads[row], padsLabel(*b));
    }
}

void KeyBindings::say(const Message& message) {
    if (BindingsScreen* s = screen()) panels::setMessage(s->Message, message);
}
