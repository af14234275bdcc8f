/*
 * Makes the mission components known to the type registry, each under the name by which scenes
 * refer to it. The names are plain text, separate from the C++ class names.
 */
#include "game/missions/register_missions.h"

#include "game/missions/ActivateTrigger.h"
#include "game/missions/EndWindowRewards.h"
#include "game/missions/FallingObjects.h"
#include "game/missions/FireAftermath.h"
#include "game/missions/FireLook.h"
#include "game/missions/MapTargetMarker.h"
#include "game/missions/MissionHandler.h"
#include "game/missions/MissionPrompts.h"
#include "game/missions/Rubble.h"
#include "game/missions/TargetArrow.h"
#include "game/missions/collision.h"
#include "platform/core/reflection.h"

// If a class is renamed, its text here has to stay as the scenes spell it, or they no longer find
// the type. The template argument and the text must name the same component on each line.
void registerMissionTypes(engine::TypeRegistry& registry) {
    registry.component<collision>("collision");
    registry.component<FallingObjects>("FallingObjects");
    registry.component<FireLook>("FireLook");
    registry.component<FireAftermath>("FireAftermath");
    registry.component<Rubble>("Rubble");
    registry.component<MissionHandler>("MissionHandler");
    registry.component<ActivateTrigger>("ActivateTrigger");
    registry.component<TargetArrow>("TargetArrow");
    registry.component<MapTargetMarker>("MapTargetMarker");
    registry.component<MissionPrompts>("MissionPrompts");
    registry.component<EndWindowRewards>("EndWindowRewards");
}
