"""The card that holds the game after the window loses focus anywhere but on the driving display: a
dimmed screen, "PAUSED" and one Continue button. Drawn over every panel added before it; the options
screen goes in under it, and the frame-rate counter over it."""
from common import ref
from ui import BUTTON, CANVAS, button, card, label, rect

FOCUS_HOLD = f"{CANVAS}/FocusHoldPanel"


def panel():
    return card("FocusHoldPanel", "PAUSED", (560, 330), [
        label("Caption", "The game waits for you.", rect((0.5, 0.5), (0, 25), (480, 50)), 26),
        button("Continue", "CONTINUE", rect((0.5, 0), (0, 36), (360, 96), pivot=(0.5, 0)), "ResumeAfterFocusLoss",
               size=BUTTON + 4),
    ])


def add_to(canvas):
    """Puts the card over everything on the canvas so far; returns the controller's field."""
    canvas["children"].append(panel())
    return dict(_focusHold=ref(FOCUS_HOLD))
