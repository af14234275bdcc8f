/*
 * Gives the type registry the game-flow components in one call, each as a pair of C++ class and
 * name. The registry has to exist already; nothing is created in a scene here.
 */
#include "game/flow/register_flow.h"

#include "game/flow/AccessibilityScreen.h"
#include "game/flow/BindingsScreen.h"
#include "game/flow/MusicLoops.h"
#include "game/flow/SoundCaptions.h"
#include "game/flow/SwitchLook.h"
#include "game/flow/MyHearthSingleton.h"
#include "game/flow/OptionsScreen.h"
#include "game/flow/SelectedTruckModel.h"
#include "game/flow/StartScene.h"
#include "game/flow/Tutorial.h"
#include "game/flow/canvas_handler.h"
#include "platform/core/reflection.h"

void registerFlowTypes(engine::TypeRegistry& registry) {
    // The string is the registered name, whatever the class is called: renaming a class can leave
    // it alone, while changing the string changes the name the type is found by.
    registry.component<MyHearthSingleton>("MyHearthSingleton");
    registry.component<StartScene>("StartScene");
    registry.component<SwitchLook>("SwitchLook");
    registry.component<SoundCaptions>("SoundCaptions");
    registry.component<canvas_handler>("canvas_handler");
    registry.component<Tutorial>("Tutorial");
    registry.component<SelectedTruckModel>("SelectedTruckModel");
    registry.component<OptionsScreen>("OptionsScreen");
    registry.component<BindingsScreen>("BindingsScreen");
    registry.component<AccessibilityScreen>("AccessibilityScreen");
    registry.component<MusicLoops>("MusicLoops");
}
