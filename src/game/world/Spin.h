#pragma once
// Scene decoration: turns its object steadily about the world's up axis (the menu's showcase truck).
#include "platform/core/component.h"
#include "platform/core/reflection.h"

class Spin : public engine::Component {
public:
    static void describe(engine::TypeInfo<Spin>& t);
    float degreesPerSecond = 12;
    void update() override;
};
