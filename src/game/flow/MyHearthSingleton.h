#pragma once
// Keeps one copy of a service object for the whole run: the first copy to wake survives scene loads,
// later copies (from reloading the scene that holds it) remove their whole object as they wake.
#include "platform/core/component.h"
#include "platform/core/ref.h"

class MyHearthSingleton : public engine::Component {
public:
    static engine::Ref<MyHearthSingleton> instance;
    static MyHearthSingleton* Instance() { return instance.get(); }

    void awake() override;
};
