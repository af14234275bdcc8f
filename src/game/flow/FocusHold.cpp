/*
 * The card's own visibility is the held state: hold saves time scale and volume before zeroing
 * them, and ResumeAfterFocusLoss hides the card and restores both.
 */
#include "game/flow/FocusHold.h"

#include "game/flow/canvas_handler.h"
#include "game/flow/panels.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/time.h"

using namespace engine;

bool FocusHold::held() const {
    return panels::shown(hub_._focusHold);
}

void FocusHold::hold() {
    // A second hold would save the zeros; without a card to dismiss, nothing is stopped.
    if (held() || !hub_._focusHold) return;
    timeScale_ = Time::timeScale();
    listener_ = AudioListener::volume();
    Time::setTimeScale(0);
    AudioListener::setVolume(0);
    panels::setActive(hub_._focusHold, true);
}

bool FocusHold::backKey() {
    if (!held()) return false;
    ResumeAfterFocusLoss();
    return true;
}

void FocusHold::ResumeAfterFocusLoss() {
    if (!held()) return;
    panels::setActive(hub_._focusHold, false);
    Time::setTimeScale(timeScale_);
    AudioListener::setVolume(listener_);
    hub_.screens().clickSound();
}
