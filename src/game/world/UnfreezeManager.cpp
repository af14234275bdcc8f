/*
 * Keeps the list of physical props below one object and shows or hides them together.
 * PopulateList() rebuilds that list from the children, and the two switches walk whatever it holds
 * at the time.
 */
#include "game/world/UnfreezeManager.h"

#include "game/world/UnfreezeOnCollision.h"
#include "platform/core/game_object.h"
#include "platform/physics/rigidbody.h"

using namespace engine;

void UnfreezeManager::describe(TypeInfo<UnfreezeManager>& t) {
    t.field("UnfreezeRigidbodies", &UnfreezeManager::UnfreezeRigidbodies)
        .op("PopulateList", &UnfreezeManager::PopulateList)
        .op("ShowAllPhysicalObjects", &UnfreezeManager::ShowAllPhysicalObjects)
        .op("HideAllPhysicalObjects", &UnfreezeManager::HideAllPhysicalObjects);
}

void UnfreezeManager::awake() {
    Instance = this;
}

// The scene is prepared with the list filled in; this builds it again for a scene that was not.
void UnfreezeManager::PopulateList() {
    // Cleared first, so that running this again does not list a prop twice.
    UnfreezeRigidbodies.clear();
    std::vector<UnfreezeOnCollision*> props;
    gameObject().getComponentsInChildren(props);
    for (UnfreezeOnCollision* prop : props) {
        GameObject& o = prop->gameObject();
        Rigidbody* body = o.getComponent<Rigidbody>();
        // A prop without a body gets one here, and every listed prop ends up with the same mass,
        // whatever the scene gave it.
        if (!body) body = o.addComponent<Rigidbody>();
        body->setMass(kPropMass);
        UnfreezeRigidbodies.push_back(prop);
    }
}

void UnfreezeManager::ShowAllPhysicalObjects() {
    // References that no longer resolve to a prop are skipped.
    for (auto& prop : UnfreezeRigidbodies)
        if (UnfreezeOnCollision* p = prop.get()) p->Show();
}

void UnfreezeManager::HideAllPhysicalObjects() {
    for (auto& prop : UnfreezeRigidbodies)
        if (UnfreezeOnCollision* p = prop.get()) p->Hide();
}
