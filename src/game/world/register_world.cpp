/*
 * Enters the components of this directory in the type registry, each under a fixed string. Nothing
 * here runs them or keeps any state.
 */
#include "game/world/register_world.h"

#include "game/world/AutoDeactivate.h"
#include "game/world/FillOverTime.h"
#include "game/world/FillTint.h"
#include "game/world/FrameRateCounter.h"
#include "game/world/GroundShadow.h"
#include "game/world/LimitRenderDistance.h"
#include "game/world/ShowWithPanel.h"
#include "game/world/Spin.h"
#include "game/world/UnfreezeManager.h"
#include "game/world/UnfreezeOnCollision.h"
#include "game/world/green.h"
#include "game/world/policeSirens.h"
#include "game/world/turbines.h"
#include "platform/core/reflection.h"

void registerWorldTypes(engine::TypeRegistry& registry) {
    // Each string here equals its class name, down to the lower-case first letters of some. The
    // compiler does not tie the two together: renaming a class leaves the registered name as it
    // was until the string is edited too. A new component needs its include above as well as a
    // line here.
    registry.component<Spin>("Spin");
    registry.component<FrameRateCounter>("FrameRateCounter");
    registry.component<GroundShadow>("GroundShadow");
    registry.component<FillTint>("FillTint");
    registry.component<FillOverTime>("FillOverTime");
    registry.component<AutoDeactivate>("AutoDeactivate");
    registry.component<ShowWithPanel>("ShowWithPanel");
    registry.component<policeSirens>("policeSirens");
    registry.component<UnfreezeOnCollision>("UnfreezeOnCollision");
    registry.component<UnfreezeManager>("UnfreezeManager");
    registry.component<LimitRenderDistance>("LimitRenderDistance");
    registry.component<turbines>("turbines");
    registry.component<green>("green");
}
