/*
 * The first copy to wake claims the static reference; a later one finds it taken and destroys its
 * own object.
 */
#include "game/flow/MyHearthSingleton.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

engine::Ref<MyHearthSingleton> MyHearthSingleton::instance;

void MyHearthSingleton::awake() {
    if (instance && instance.get() != this) {
        gameObject().engine().destroy(&gameObject());
        return;
    }
    instance = this;
    gameObject().engine().dontDestroyOnLoad(&gameObject());
}
