#pragma once
// On each garage preview truck: cycles its wing sets and stores the choice under the truck's wing
// key at once, so the playable truck picks it up when the garage closes.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/reflection.h"

namespace engine {
class UiText;
}

class WingsData : public engine::Component {
public:
    static void describe(engine::TypeInfo<WingsData>& t);

    int CurrentCarNo = 0;  // the truck this preview shows
    std::vector<engine::Ref<engine::GameObject>> Wings;
    engine::Ref<engine::UiText> WingNoText;
    engine::Ref<engine::UiText> WingNameText;
    int CurrentWingNo = 0;

    void awake() override;
    void onEnable() override;
    void ActiveNextWing();
    void ActivePreviousWing();

private:
    void show(int index, bool on);
    void store();
    void showLabels();
};
