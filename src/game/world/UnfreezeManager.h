#pragma once
// The parent of the city's physical props: keeps the list of them and shows them all when gameplay
// begins (they stay hidden behind the main menu).
#include <vector>

#include "platform/core/component.h"
#include "platform/core/reflection.h"

class UnfreezeOnCollision;

class UnfreezeManager : public engine::Component {
public:
    static inline engine::Ref<UnfreezeManager> Instance;  // the live one; none once it has left the scene
    static constexpr float kPropMass = 20;

    static void describe(engine::TypeInfo<UnfreezeManager>& t);

    std::vector<engine::Ref<UnfreezeOnCollision>> UnfreezeRigidbodies;

    void awake() override;

    void PopulateList();
    void ShowAllPhysicalObjects();
    void HideAllPhysicalObjects();
};
