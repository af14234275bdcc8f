/*
 * Flips the colour of the image on its own object at each call.
 */
#include "game/world/green.h"

#include "platform/core/game_object.h"
#include "platform/ui/graphics.h"

using namespace engine;

void green::describe(TypeInfo<green>& t) {
    t.op("changecolor", &green::changecolor);
}

void green::changecolor() {
    UiImage* image = gameObject().getComponent<UiImage>();
    if (!image) return;
    const Color pureGreen{0, 1, 0, 1};
    // The comparison is exact, so a tint other than pure green turns green first.
    image->color = image->color == pureGreen ? Color{1, 1, 1, 1} : pureGreen;
}
