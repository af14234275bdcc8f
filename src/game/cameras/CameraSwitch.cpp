/*
 * Steps the display through the views listed on the player's truck. GetCams fills objects and cams
 * from the truck's ControlsSwitcher, and NextCamera then moves currentActiveObject on by one and
 * switches the views to match. Unless the scene fills the lists, GetCams has to run before
 * NextCamera has anything to cycle.
 */
#include "game/cameras/CameraSwitch.h"

#include "game/hub/GameplayHub.h"
#include "game/vehicle/ControlsSwitcher.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"

using namespace engine;

void CameraSwitch::describe(TypeInfo<CameraSwitch>& t) {
    t.field("objects", &CameraSwitch::objects)
        .field("cams", &CameraSwitch::cams)
        .field("currentActiveObject", &CameraSwitch::currentActiveObject)
        .field("CH", &CameraSwitch::CH)
        .field("controlsSwitcher", &CameraSwitch::controlsSwitcher)
        .op("GetCams", &CameraSwitch::GetCams)
        .op("NextCamera", &CameraSwitch::NextCamera);
}

void CameraSwitch::GetCams() {
    // A hub assigned in the scene takes precedence over the current one. With no hub, truck or
    // switcher, the method leaves both lists as they were.
    GameplayHub* hub = CH ? CH.get() : GameplayHub::current();
    GameObject* truck = hub ? hub->player() : nullptr;
    controlsSwitcher = truck ? truck->getComponent<ControlsSwitcher>() : nullptr;
    ControlsSwitcher* cs = controlsSwitcher.get();
    if (!cs) return;
    // Lists shorter than the truck's views would be a scene fault; grow them rather than write past.
    if (objects.size() < cs->Cams.size()) objects.resize(cs->Cams.size());
    // Growing only means that a list longer than the truck's keeps its extra entries at the end.
    if (cams.size() < cs->Cams.size()) cams.resize(cs->Cams.size());
    for (size_t i = 0; i < cs->Cams.size(); ++i) {
        objects[i] = cs->Cams[i];
        cams[i] = cs->Cams[i];
    }
}

void CameraSwitch::NextCamera() {
    if (GameplayHub* hub = CH ? CH.get() : GameplayHub::current()) hub->playClick();
    int next = currentActiveObject + 1;
    // Three objects give the order 0, 1, 2, 0. With an empty list the index becomes 0 and the loop
    // below does nothing.
    if (next >= static_cast<int>(objects.size())) next = 0;
    for (size_t i = 0; i < objects.size(); ++i) {
        bool on = static_cast<int>(i) == next;
        if (GameObject* o = objects[i].get()) o->setActive(on);
        if (i < cams.size())
            if (GameObject* c = cams[i].get()) {
                // The first view's camera may sit on a child object, while the other views must
                // carry theirs on the listed object itself.
                Camera* camera = i == 0 ? c->getComponentInChildren<Camera>(true) : c->getComponent<Camera>();
                if (camera) camera->setEnabled(on);
            }
    }
    currentActiveObject = next;
}
