#pragma once
// A button image that toggles between green and white.
#include "platform/core/component.h"
#include "platform/core/reflection.h"

class green : public engine::Component {
public:
    static void describe(engine::TypeInfo<green>& t);
    void changecolor();
};
