#include "game/flow/Fuel.h"

#include "game/flow/canvas_handler.h"
#include "game/flow/panels.h"

using namespace engine;
using panels::setActive;

void Fuel::StartFuel() {
    if (UiImage* gauge = hub_.fill_Image.get()) gauge->setFillAmount(1);
    hub_.CountForFuel = 120;
    setActive(hub_.FuelPanel1, true);
    setActive(hub_.FuelPanel2, true);
    hub_.cancelInvoke("Timer_Start");
    hub_.invokeRepeating("Timer_Start", 1, 1);
}

// One second of driving burns one tick of the tank; only the driving display uses fuel.
void Fuel::Timer_Start() {
    if (!panels::shown(hub_.GamePlay) || hub_.CountForFuel <= 0) return;
    --hub_.CountForFuel;
    if (UiImage* gauge = hub_.fill_Image.get()) gauge->setFillAmount(gauge->fillAmount() - 0.0084f);
}
