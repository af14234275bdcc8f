"""Captions for the sounds that carry news (a police siren near by, the low-fuel warning, a mission
offer's chime): a pill with an icon and a short label under the gauges at the top of the driving
display, drawn over the mission offer's card and under the pause card."""
from common import PALETTE, comp, ref
from tutorial import child
from ui import CANVAS, image, label, node, rect

CAPTIONS = f"{CANVAS}/SoundCaptions"
WIDTH, HEIGHT = 280, 44  # HEIGHT is SoundCaptions::kHeight


def icon(name, glyph, x, size=30):
    return node(name, rect((0, 0.5), (x, 0), (size, size), pivot=(0, 0.5)),
                comp("UiIcon", icon=glyph, color=PALETTE["coin"]))


def caption(name, glyph, text, arrows=False):
    kids = [icon("Icon", glyph, 40),
            label("Label", text, rect((0, 0.5), (80, 0), (WIDTH - 116, 36), pivot=(0, 0.5)), 22, True, align=0)]
    if arrows:
        kids += [icon("Left", "left", 8, 24), icon("Right", "right", WIDTH - 32, 24)]
        for arrow in kids[-2:]:
            arrow["active"] = False
    return node(name, rect((0.5, 1), (0, -78), (WIDTH, HEIGHT), pivot=(0.5, 1)),
                image("#14213DE6", HEIGHT / 2, raycast=False), children=kids, active=False)


def add_to(canvas, police_count):
    """Puts the captions over the mission offer and steps the mission pointer out of their way."""
    gp = f"{CANVAS}/GamePlay"
    kids = canvas["children"]
    captions = node("SoundCaptions", rect(stretch=((0, 0), (1, 1))), comp(
        "SoundCaptions", Display=ref(gp), Siren=ref(f"{CAPTIONS}/Siren"), FuelLow=ref(f"{CAPTIONS}/FuelLow"),
        MissionOffer=ref(f"{CAPTIONS}/MissionOffer"), SirenLeft=ref(f"{CAPTIONS}/Siren/Left"),
        SirenRight=ref(f"{CAPTIONS}/Siren/Right"),
        Sirens=[ref(f"PoliceCars/Police{i}") for i in range(police_count)],
        Below=[ref(f"{gp}/HealthBar"), ref(f"{CANVAS}/InstructionText"), ref(f"{gp}/Prompts/Box"),
               ref(f"{CANVAS}/Tutorial/TextObj")],
        Cards=[ref(f"{CANVAS}/mission_Assign_panel/Card")]), children=[
        caption("MissionOffer", "bell", "New mission"),
        caption("FuelLow", "fuel", "Low fuel"),
        caption("Siren", "siren", "Siren", arrows=True),
    ])
    kids.insert(kids.index(child(canvas, "mission_Assign_panel")) + 1, captions)
    arrow = next(c for c in child(canvas, "GamePlay/TargetArrow")["components"] if c["type"] == "TargetArrow")
    arrow["fields"]["avoid"] += [ref(f"{CAPTIONS}/{name}") for name in ("Siren", "FuelLow", "MissionOffer")]
