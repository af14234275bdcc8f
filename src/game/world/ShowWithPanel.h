#pragma once
// Scene decoration: keeps a world object shown exactly while a user-interface panel is shown (the
// menu's showcase truck stands by the fire station only while the main menu is up).
#include "platform/core/component.h"
#include "platform/core/reflection.h"

class ShowWithPanel : public engine::Component {
public:
    engine::Ref<engine::GameObject> Panel;   // the panel to follow
    engine::Ref<engine::GameObject> Target;  // the object shown with it; not this component's own object
    bool ownSwitch =
        false;  // follow the panel's own switch, also while a parent hides it (a choice shown on a card)

    static void describe(engine::TypeInfo<ShowWithPanel>& t);
    void lateUpdate() override;
};
