#pragma once
// Scene decoration: fills a bar image from empty to full over `seconds` of game time each time it is
// shown (the loading card's bar runs with the play routine's wait instead of standing still).
#include "platform/core/component.h"
#include "platform/core/reflection.h"

class FillOverTime : public engine::Component {
public:
    static void describe(engine::TypeInfo<FillOverTime>& t);
    float seconds = 2;
    void onEnable() override;
    void update() override;
};
