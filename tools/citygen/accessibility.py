"""The accessibility card, opened from the options screen: the options that make the game easier to
read, hear and play, in two wide columns of rows, each a caption over its value.

To add a row: a line in ROWS (its stored key, caption and kind) here, and a line in the row table of
src/game/flow/Accessibility.cpp (the key, its step and its values' names). The card grows by a line of
rows for every two."""
from common import PALETTE, comp, ref
from options import BOTTOM_BUTTONS_Y, FIRST_ROW, TOUCH_PITCH, grid_card, row_rect, stepper, switch
from tutorial import child
from ui import CANVAS, button, node, rect

ACCESSIBILITY = f"{CANVAS}/AccessibilityPanel"
CARD = f"{ACCESSIBILITY}/Card"
# In the card's order, row by row: the stored key, the caption and the kind of control. A stepper's
# minus and plus move the key by a step; a switch goes round its values.
ROWS = [
    ("UiScale", "Text size", "stepper"),
    ("FireToggle", "Water button", "switch"),
    ("SoundCaptions", "Sound captions", "switch"),
    ("CaptionsWait", "Hints stay until tapped", "switch"),
]
COLUMN_X = [35, 475]
COLUMN_W = 410
WIDTH = 920


def cell(slot):
    line, column = divmod(slot, len(COLUMN_X))
    return row_rect(line, COLUMN_X[column], COLUMN_W)


def row(slot, key, caption, kind):
    if kind == "stepper":
        return stepper(key, caption, None, "Rows", slot, CARD, cell(slot), less=("AccessibilityLess", slot),
                       more=("AccessibilityMore", slot))
    return switch(key, caption, "AccessibilityMore", "Rows", slot, CARD, cell(slot), argument=slot)


# The DONE button's foot above the card's: a card of one line stands well clear of the ad banner, and
# one of four as tall as the options screen keeps its buttons where the options screen has them.
DONE_Y = 32


def height(lines):
    """From the title over the rows' lines to the DONE button and the card's foot."""
    return -FIRST_ROW + 32 + (lines - 1) * TOUCH_PITCH + 56 + 64 + (DONE_Y if lines < 4 else BOTTOM_BUTTONS_Y)


def screen():
    rows = [row(slot, *spec) for slot, spec in enumerate(ROWS)]
    lines = (len(ROWS) + len(COLUMN_X) - 1) // len(COLUMN_X)
    panel = grid_card("AccessibilityPanel", "ACCESSIBILITY", (WIDTH, height(lines)), [
        node("Rows", rect(stretch=((0, 0), (1, 1))), children=[r for r, _ in rows]),
        button("Done", "DONE", rect((0.5, 0), (0, DONE_Y if lines < 4 else BOTTOM_BUTTONS_Y), (280, 64), pivot=(0.5, 0)),
               "CloseAccessibility",
               size=34),
    ])
    panel["components"].append(comp("AccessibilityScreen", Keys=[key for key, _, _ in ROWS],
                                    Values=[ref(value) for _, value in rows]))
    return panel


def add_to(canvas):
    """Puts the card over the options screen, next to the keys card; returns the controller's field."""
    kids = canvas["children"]
    kids.insert(kids.index(child(canvas, "BindingsPanel")) + 1, screen())
    return dict(_accessibility=ref(ACCESSIBILITY))
