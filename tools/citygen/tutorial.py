"""The first play's tutorial: its caption box in the driving display, and a glowing highlight laid
over each control a caption names. The highlights are children of the controls themselves, so they
follow wherever the driving display puts them."""
from common import PALETTE, comp, ref
from ui import CANVAS, HUD, SMALL, call, image, node, rect, text

GAMEPLAY = f"{CANVAS}/GamePlay"
TUTORIAL = f"{CANVAS}/Tutorial"
# Tutorial field -> the control it highlights, as a path inside the driving display.
HIGHLIGHTS = {
    "Gas": "mobile_controls/RightControls/Accelerate",
    "Brake": "mobile_controls/RightControls/Reverse",
    "Steer": "mobile_controls/RightControls/SteerRight",
    "Fly": "mobile_controls/FlyButton",
    "Boost": "mobile_controls/BoosterBtn",
    "Cam": "mobile_controls/robotButton",
    "Garag": "fire_man/GarageButton",
    "Reset": "fire_man/ResetCarButton",
    # The same steps on the stick layout (ControlStyle 1).
    "StickGas": "mobile_controls/LeftControls/Accelerate",
    "StickBrake": "mobile_controls/LeftControls/Reverse",
    "StickSteer": "mobile_controls/LeftControls/Stick",
}


def highlight(spread=(-14, -14, 14, 14), radius=26, name="TutorialHighlight"):
    x0, y0, x1, y1 = spread
    return node(name, comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1],
                                          offsetMin=[x0, y0], offsetMax=[x1, y1]),
                image(PALETTE["coin"] + "73", radius, raycast=False), active=False)


def child(tree, path):
    for name in path.split("/"):
        tree = next(c for c in tree.get("children", []) if c["name"] == name)
    return tree


def attach_highlights(gameplay):
    """Adds the highlights to the driving display's controls and returns the Tutorial's fields for
    them."""
    fields = {}
    for field, path in HIGHLIGHTS.items():
        # The steering highlight sits on the right arrow and reaches over the left one too.
        spread = (-180, -14, 14, 14) if field == "Steer" else (-14, -14, 14, 14)
        # A ring round the round stick.
        radius = 144 if field == "StickSteer" else 26
        child(gameplay, path).setdefault("children", []).append(highlight(spread, radius))
        fields[field] = ref(f"{GAMEPLAY}/{path}/TutorialHighlight")
    return fields


def go_on_hint(left=0.04, right=0.96):
    """How to go on from a caption that waits for the player: a small line at the foot of its box,
    between left and right (shares of its width), shown only while captions wait
    (CaptionHold::kHintShare of the box's height)."""
    return node("Hint", rect(stretch=((left, 0.02), (right, 0.3))), text("", SMALL - 3, False, "#FFFFFFB3"),
                active=False)


def tutorial(gameplay):
    """The Tutorial object, hidden until the first play starts it, with its caption box."""
    fields = attach_highlights(gameplay)
    # Its button takes taps only while captions wait for the player, who goes on with a tap on the box.
    box = node("TextObj", rect((0.5, 1), (0, -150), (640, 76), pivot=(0.5, 1)), image(PALETTE["panel"], 20),
               comp("Button", enabled=False, onClick=call("GoOn", target=TUTORIAL, component="Tutorial")),
               children=[node("Caption", rect(stretch=((0, 0), (1, 1))), text("Welcome, firefighter! Here are your controls.", HUD, True), comp("AnimatedLabel")),
                         go_on_hint()],
               active=False)
    fields.update(TextObj=ref(f"{TUTORIAL}/TextObj"), text=ref(f"{TUTORIAL}/TextObj/Caption"),
                  Hint=ref(f"{TUTORIAL}/TextObj/Hint"), waitTime=3)
    return node("Tutorial", rect(stretch=((0, 0), (1, 1))), comp("Tutorial", **fields), children=[box], active=False)


def add_to(canvas):
    """Puts the tutorial just over the driving display (under every card, and outside the display so
    that hiding the display cannot stop its routine) and returns the controller's field."""
    kids = canvas["children"]
    gameplay = child(canvas, "GamePlay")
    kids.insert(kids.index(gameplay) + 1, tutorial(gameplay))
    return dict(_tutorial=ref(TUTORIAL))
