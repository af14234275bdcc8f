/*
 * Runs the accessibility card. The screen's Keys name the rows, and each name is looked up in a
 * fixed table that ties it to a stored key. A button press ends in step, which writes the key,
 * sets the text scale again and rewrites the shown values, so the stored keys hold the state and
 * the card merely mirrors them. Opening the card hides the options screen and closing it brings
 * that screen back.
 */
#include "game/flow/Accessibility.h"

#include <algorithm>
#include <map>

#include "game/flow/AccessibilityScreen.h"
#include "game/flow/OptionsScreen.h"
#include "game/flow/PlayerOptions.h"
#include "game/flow/panels.h"
#include "game/hub/GameplayScene.h"
#include "game/hub/StoredKeys.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/graphics.h"
#include "platform/ui/ui_system.h"

using namespace engine;

void Accessibility::describe(TypeInfo<Accessibility>& t) {
    t.field("_accessibility", &Accessibility::_accessibility)
        .op("OpenAccessibility", &Accessibility::OpenAccessibility)
        .op("CloseAccessibility", &Accessibility::CloseAccessibility)
        .op("AccessibilityLess", &Accessibility::AccessibilityLess)
        .op("AccessibilityMore", &Accessibility::AccessibilityMore);
}

namespace {

// One row of the card: the key it stores, what one press moves it by, and the names of its values
// from the lowest up (a row without names reads as a per cent and stops at its ends; a row with
// names is a switch that goes round).
struct Row {
    // The row's range is the key's own lowest to highest and is not repeated here.
    const StoredKey* key;
    int step;
    std::vector<const char*> names;
};

// The table is built once and never changed, so the returned pointer stays valid. Null means the
// key is no option, and callers must test for it.
const Row* rowFor(const std::string& key) {
    static const std::map<std::string, Row> rows = {
        {StoredKeys::UiScale.name(), {&StoredKeys::UiScale, 10, {}}},
        {StoredKeys::CaptionsWait.name(), {&StoredKeys::CaptionsWait, 1, {"OFF", "ON"}}},
        {StoredKeys::FireToggle.name(), {&StoredKeys::FireToggle, 1, {"HOLD", "TOGGLE"}}},
        {StoredKeys::ShowSoundCaptions.name(), {&StoredKeys::ShowSoundCaptions, 1, {"OFF", "ON"}}},
    };
    auto it = rows.find(key);
    return it == rows.end() ? nullptr : &it->second;
}

// For a switch the value must lie in the key's range, as the index is not checked. With a lowest
// of 0 and a step of 1, value 1 reads the second name.
std::string valueText(const Row& row, int value) {
    if (row.names.empty()) return std::to_string(value) + "%";
    return row.names[static_cast<size_t>((value - row.key->lowest()) / row.step)];
}

}  // namespace

std::vector<int> Accessibility::values(const std::string& key) {
    std::vector<int> out;
    if (const Row* row = rowFor(key))
        for (int v = row->key->lowest(); v <= row->key->highest(); v += row->step) out.push_back(v);
    return out;
}

std::vector<std::string> Accessibility::valueTexts(const std::string& key) {
    std::vector<std::string> out;
    const Row* row = rowFor(key);
    // An unknown key makes values return an empty list, so the null row is never dereferenced.
    for (int v : values(key)) out.push_back(valueText(*row, v));
    return out;
}

AccessibilityScreen* Accessibility::screen() const {
    return _accessibility.get();
}

void Accessibility::start() {
    // Applied first and without need of the card, so the stored size holds even where no screen is
    // set.
    applyTextSize();
    if (AccessibilityScreen* s = screen())
        for (const std::string& key : s->Keys)
            if (!rowFor(key)) Log::warning("Accessibility: the card's row '" + key + "' is no option; it does nothing");
    showValues();
}

void Accessibility::OpenAccessibility() {
    scene_.clickSound();
    // Refreshed before the card appears, so it shows what is stored now.
    showValues();
    if (AccessibilityScreen* s = screen()) s->gameObject().setActive(true);
    // The card takes the options screen's place, as the keys card does.
    if (OptionsScreen* o = options_._options.get()) o->gameObject().setActive(false);
}

void Accessibility::CloseAccessibility() {
    scene_.clickSound();
    if (AccessibilityScreen* s = screen()) s->gameObject().setActive(false);
    if (OptionsScreen* o = options_._options.get()) o->gameObject().setActive(true);
}

bool Accessibility::backKey() {
    AccessibilityScreen* s = screen();
    // A hidden card leaves the key to others; true tells the caller that the press is used up.
    if (!s || !s->gameObject().activeInHierarchy()) return false;
    CloseAccessibility();
    return true;
}

void Accessibility::AccessibilityLess(int row) {
    step(row, -1);
}

void Accessibility::AccessibilityMore(int row) {
    step(row, 1);
}

void Accessibility::step(int index, int direction) {
    AccessibilityScreen* s = screen();
    // The index comes from outside, so it is checked against the card's rows. A bad index or
    // unknown key changes nothing and makes no click.
    if (!s || index < 0 || index >= static_cast<int>(s->Keys.size())) return;
    const Row* row = rowFor(s->Keys[static_cast<size_t>(index)]);
    if (!row) return;
    const StoredKey& key = *row->key;
    int next = key.read() + direction * row->step;
    // A switch wraps at both ends: one step past its highest value lands on its lowest, and the
    // reverse.
    if (!row->names.empty() && next > key.highest()) next = key.lowest();
    if (!row->names.empty() && next < key.lowest()) next = key.highest();
    // A per cent row reaches this unwrapped and is held at its end, so pressing further writes the
    // same value again.
    key.write(std::clamp(next, key.lowest(), key.highest()));
    scene_.clickSound();
    applyTextSize();
    showValues();
}

void Accessibility::showValues() {
    AccessibilityScreen* s = screen();
    if (!s) return;
    // Stops at the shorter list, so uneven lists are harmless; a row with an unknown key keeps its
    // text.
    for (size_t i = 0; i < s->Keys.size() && i < s->Values.size(); ++i)
        if (const Row* row = rowFor(s->Keys[i])) panels::setText(s->Values[i], valueText(*row, row->key->read()));
}

void applyTextSize() {
    Engine* e = Engine::currentOrNull();
    // Does nothing without a running engine or its user-interface system. The key is a per cent,
    // so 120 becomes a scale of 1.2.
    if (auto* ui = e ? e->system<UiSystem>() : nullptr)
        ui->setTextScale(static_cast<float>(StoredKeys::UiScale.read()) / 100.0f);
}
