/*
 * Freezes game time and silences the listener behind a panel until the player resumes, with the
 * panel's visibility as the held state that every step tests.
 */
#include "game/flow/FocusHold.h"

#include "game/hub/GameplayScene.h"
#include "game/flow/panels.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/time.h"

using namespace engine;

void FocusHold::describe(TypeInfo<FocusHold>& t) {
    t.field("_focusHold", &FocusHold::_focusHold)
        .op("ResumeAfterFocusLoss", &FocusHold::ResumeAfterFocusLoss);
}

bool FocusHold::held() const {
    return panels::shown(_focusHold);
}

void FocusHold::hold() {
    // A second hold would save the zeros set below as the values to give back.
    if (held() || !_focusHold) return;
    timeScale_ = Time::timeScale();
    listener_ = AudioListener::volume();
    Time::setTimeScale(0);
    AudioListener::setVolume(0);
    panels::setActive(_focusHold, true);
}

bool FocusHold::backKey() {
    if (!held()) return false;
    ResumeAfterFocusLoss();
    return true;
}

void FocusHold::ResumeAfterFocusLoss() {
    if (!held()) return;
    panels::setActive(_focusHold, false);
    Time::setTimeScale(timeScale_);
    AudioListener::setVolume(listener_);
    scene_.clickSound();
}
