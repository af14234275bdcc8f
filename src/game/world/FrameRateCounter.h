#pragma once
// Scene decoration: shows the frames drawn per second on its label, counted in real time so that it
// keeps counting while the game is paused. Scene fields:
//   "Label"           the text that shows "60 FPS"
//   "refreshSeconds"  real seconds between two readings; a shorter one flickers, a longer one lags
#include "platform/core/component.h"
#include "platform/core/reflection.h"

namespace engine {
class UiText;
}

class FrameRateCounter : public engine::Component {
public:
    static void describe(engine::TypeInfo<FrameRateCounter>& t);

    engine::Ref<engine::UiText> Label;
    float refreshSeconds = 0.5f;

    void onEnable() override;
    void update() override;

private:
    int frames_ = 0;
    float seconds_ = 0;
};
