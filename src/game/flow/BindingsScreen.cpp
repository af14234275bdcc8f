/*
 * Registers the card's fields with the reflection system under their member names; a new field
 * needs its own entry in this chain to be found there.
 */
#include "game/flow/BindingsScreen.h"

#include "platform/ui/graphics.h"

void BindingsScreen::describe(engine::TypeInfo<BindingsScreen>& t) {
    t.field("Actions", &BindingsScreen::Actions)
        .field("Pages", &BindingsScreen::Pages)
        .field("Rows", &BindingsScreen::Rows)
        .field("PageLabel", &BindingsScreen::PageLabel)
        .field("Keys", &BindingsScreen::Keys)
        .field("Pads", &BindingsScreen::Pads)
        .field("Message", &BindingsScreen::Message)
        .field("WaitingColor", &BindingsScreen::WaitingColor);
}
