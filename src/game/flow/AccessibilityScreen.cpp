/*
 * Registers the card's two lists, whose elements belong together by index.
 */
#include "game/flow/AccessibilityScreen.h"

#include "platform/ui/graphics.h"

void AccessibilityScreen::describe(engine::TypeInfo<AccessibilityScreen>& t) {
    t.field("Keys", &AccessibilityScreen::Keys).field("Values", &AccessibilityScreen::Values);
}
