/*
 * Sets the box up for one caption, then answers as often as asked whether the player is past it;
 * show must run again for each caption.
 */
#include "game/hub/CaptionHold.h"

#include "game/hub/StoredKeys.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"
#include "platform/ui/rect_transform.h"

using namespace engine;

bool CaptionHold::on() {
    return StoredKeys::CaptionsWait.read() != 0;
}

void CaptionHold::show(GameObject* box, UiText* caption, UiText* hint) {
    const bool waits = on();
    box_ = box;
    tapped_ = false;
    if (auto* button = box ? box->getComponent<Button>() : nullptr) button->setEnabled(waits);
    // With the option on, the text's lower anchor rises to 0.3: in a box 100 high the lowest 30
    // are the hint's.
    if (auto* rt = caption ? caption->gameObject().getComponent<RectTransform>() : nullptr)
        rt->anchorMin.y = waits ? kHintShare : 0.0f;
    if (!hint) return;
    hint->gameObject().setActive(waits);
    hint->setText(Input::touchInUse() ? "Tap here to go on" : "Press ENTER or START to go on");
}

bool CaptionHold::wentOn() const {
    GameObject* box = box_.get();
    // Tested before the pause, so a hidden box never leaves a routine waiting.
    if (!box || !box->activeInHierarchy()) return true;
    if (Time::timeScale() <= 0) return false;
    return tapped_ || Input::getKeyDown(Key::Return) || Input::getKeyDown(Key::PadStart);
}
