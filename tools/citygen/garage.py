"""The garage: a fire-station bay far outside the city with a turntable, one model of each truck on
it (shown one at a time, with all six wing sets opened out), its own camera, and the garage screen
laid out over it."""
import trucks
from common import PALETTE, comp, obj, part, ref
from ui import BANNER_BAND, BUTTON, CANVAS, HUD, SMALL, button, image, label, node, rect, text

POSITION = (0, 0, -700)  # beyond the city's southern wall, out of every road's way
PANEL = f"{CANVAS}/VehicleSelectionPanel"


def model(number):
    """A garage model: the truck's body and wheels and its six wing sets spread out, turning slowly."""
    build = trucks.TRUCKS[number]
    _, meshes = trucks.wheels(build)
    root = f"GarageObj/Turntable/Car{number}"
    return obj(f"Car{number}", (0, 0.3, 0), active=False, components=[
        comp("WingsData", CurrentCarNo=number, Wings=[ref(f"{root}/Wings/{n}") for n in trucks.WING_NAMES]),
        comp("Spin", degreesPerSecond=18),
    ], children=[trucks.body(build), meshes, trucks.opened_wings(build)])


def bay():
    wall, floor, trim = "#D9DDE3", "#9AA1AB", PALETTE["red"]
    parts = [
        part("Floor", "Box", floor, (0, 0.05, 0), (40, 0.1, 40)),
        part("BackWall", "Box", wall, (0, 6, 14), (40, 12, 0.4)),
        part("LeftWall", "Box", wall, (-16, 6, 0), (0.4, 12, 40)),
        part("RightWall", "Box", wall, (16, 6, 0), (0.4, 12, 40)),
        part("Ceiling", "Box", "#B8BEC7", (0, 12, 0), (40, 0.3, 40)),
        part("StripeBack", "Box", trim, (0, 1.2, 13.75), (40, 0.5, 0.1)),
        part("StripeLeft", "Box", trim, (-15.75, 1.2, 0), (0.1, 0.5, 40)),
        part("StripeRight", "Box", trim, (15.75, 1.2, 0), (0.1, 0.5, 40)),
        part("DoorFrame", "Box", PALETTE["ladder"], (0, 9.5, 13.7), (14, 0.5, 0.2)),
        part("Door", "Box", "#C7CCD3", (0, 4.6, 13.75), (13, 9, 0.1)),
        part("Badge", "Cylinder", trim, (0, 10.6, 13.6), (1.6, 0.1, 1.6), rotation=(90, 0, 0)),
    ]
    for i in range(9):
        parts.append(part(f"DoorRib{i}", "Box", "#AEB4BD", (0, 0.6 + i, 13.68), (13, 0.06, 0.04)))
    for i, x in enumerate((-8, 0, 8)):
        parts.append(part(f"Lamp{i}", "Box", PALETTE["window_lit"], (x, 11.8, 0), (5, 0.15, 0.8), surface="Unlit"))
    # Floor markings around the turntable, as in a real station bay.
    for side in (-1, 1):
        parts.append(part(f"Marking{'LR'[side > 0]}", "Box", PALETTE["marking_yellow"], (side * 6.5, 0.11, 0),
                          (0.25, 0.02, 16)))
    return obj("Bay", children=parts)


def garage_set():
    camera = obj("GarageCamera", (-9.5, 4.6, -12), rotation=(14, 38, 0), components=[
        comp("Camera", FieldOfView=50, NearClipPlane=0.3, FarClipPlane=120, Fog=False)])
    turntable = obj("Turntable", children=[
        part("Plate", "Cylinder", "#5A6270", (0, 0.2, 0), (11, 0.2, 11)),
        part("Rim", "Cylinder", PALETTE["chrome"], (0, 0.15, 0), (11.6, 0.2, 11.6)),
    ] + [model(i) for i in range(len(trucks.TRUCKS))])
    return obj("GarageObj", POSITION, active=False, children=[bay(), turntable, camera])


def figure_row(name, caption, y):
    """A figure: its caption, its value and a bar; the value and bar are named for the controller."""
    return node(f"{name}Row", rect((0, 1), (24, y), (252, 64), pivot=(0, 1)), children=[
        label("Caption", caption, rect((0, 1), (0, 0), (200, 30), pivot=(0, 1)), SMALL, True, align=0),
        label(name, "0", rect((1, 1), (0, 0), (100, 30), pivot=(1, 1)), SMALL, True, PALETTE["coin"], align=2),
        node("Bar", rect((0, 0), (0, 6), (252, 16), pivot=(0, 0)), image("#FFFFFF26", 8, raycast=False), children=[
            node(f"{name}Img", rect(stretch=((0, 0), (1, 1))),
                 image(PALETTE["secondary"], 8, fill=1, amount=0, raycast=False)),
        ]),
    ])


def padlock():
    return node("LockImg", rect((0.5, 1), (0, -24), (90, 100), pivot=(0.5, 1)), children=[
        node("Shackle", rect((0.5, 1), (0, 0), (58, 56), pivot=(0.5, 1)), image("#FFFFFF00", 0, raycast=False),
             children=[node("Arc", rect(stretch=((0, 0), (1, 1))), image(PALETTE["chrome"], 29, raycast=False)),
                       node("Hole", rect((0.5, 0), (0, 0), (34, 40), pivot=(0.5, 0)), image(PALETTE["panel"], 17,
                                                                                          raycast=False))]),
        node("Body", rect((0.5, 0), (0, 0), (90, 62), pivot=(0.5, 0)), image(PALETTE["coin"], 12, raycast=False),
             children=[node("Keyhole", rect((0.5, 0.5), (0, 0), (14, 26)), image("#5A4300", 7, raycast=False))]),
    ], active=False)


def lock_panel():
    return node("LockObj", rect((1, 0.5), (-24, 40), (320, 380), pivot=(1, 0.5)), image(PALETTE["panel"], 18),
                children=[
        padlock(),
        label("LockedTitle", "LOCKED", rect((0.5, 1), (0, -130), (290, 44), pivot=(0.5, 1)), HUD, True),
        label("PriceVideosText", "", rect((0.5, 1), (0, -178), (290, 56), pivot=(0.5, 1)), SMALL),
        node("VideoBar", rect((0.5, 1), (0, -244), (260, 22), pivot=(0.5, 1)), image("#FFFFFF26", 11, raycast=False),
             children=[node("VideosFillImg", rect(stretch=((0, 0), (1, 1))),
                            image(PALETTE["boost"], 11, fill=1, amount=0, raycast=False))]),
        label("TotalVodesWatched", "0/10", rect((0.5, 1), (0, -270), (260, 30), pivot=(0.5, 1)), SMALL, True),
        button("VideoAdBtn", "WATCH VIDEO", rect((0.5, 0), (0, 18), (280, 66), pivot=(0.5, 0)),
               "WatchVideoAdForFreeCar", PALETTE["secondary"], size=26),
    ], active=False)


def screen():
    """The garage screen over the 3-D set: figures at the left, the lock at the right, truck arrows,
    the wing selector at the bottom left, the message line and the select and play buttons at the
    bottom right. The bottom row stands above the ad banner's band, and at 4:3 the selector and the
    two buttons still fit side by side either side of the banner's middle."""
    arrow = (76, 104)
    figures = node("Figures", rect((0, 1), (24, -120), (300, 300), pivot=(0, 1)), image(PALETTE["panel"], 18),
                   children=[
        label("TruckCaption", "TRUCK", rect((0, 1), (24, -18), (120, 40), pivot=(0, 1)), HUD, True, align=0),
        node("NumberBadge", rect((1, 1), (-24, -14), (64, 48), pivot=(1, 1)), image(PALETTE["primary"], 12,
                                                                                    raycast=False), children=[
            label("CarNoText", "1", rect(stretch=((0, 0), (1, 1))), HUD, True)]),
        figure_row("SpeedStat", "SPEED", -80),
        figure_row("EngineStat", "ENGINE", -152),
        figure_row("SteerStat", "STEERING", -224),
    ])
    wings = node("WingSelector", rect((0, 0), (24, BANNER_BAND), (420, 100), pivot=(0, 0)), image(PALETTE["panel"], 18),
                 children=[
        button("WingsPrev", "<", rect((0, 0.5), (10, 0), (76, 80), pivot=(0, 0.5)), "WingsPrev", PALETTE["secondary"]),
        label("WingNameText", "Glider", rect((0.5, 0.5), (0, 14), (240, 40)), HUD, True),
        label("WingNoText", "1/6", rect((0.5, 0.5), (0, -22), (240, 32)), SMALL),
        button("WingsNext", ">", rect((1, 0.5), (-10, 0), (76, 80), pivot=(1, 0.5)), "WingsNext", PALETTE["secondary"]),
    ])
    price = node("PriceTxt", rect((0.5, 0), (0, BANNER_BAND + 116), (700, 44), pivot=(0.5, 0)),
                 text("hit select button", HUD, True), comp("AnimatedLabel"))
    return node("VehicleSelectionPanel", rect(stretch=((0, 0), (1, 1))), children=[
        node("TopShade", rect(stretch=((0, 0.86), (1, 1))), image("#14213D99", raycast=False)),
        label("Title", "GARAGE", rect((0.5, 1), (0, -14), (500, 70), pivot=(0.5, 1)), 52, True),
        button("BackButton", "MENU", rect((0, 1), (24, -18), (150, 70), pivot=(0, 1)), "GarageToMainMenu",
               PALETTE["danger"], size=26),
        figures,
        button("Previous", "<", rect((0, 0.5), (340, -10), arrow, pivot=(0, 0.5)), "Previous", size=52),
        button("Next", ">", rect((1, 0.5), (-360, -10), arrow, pivot=(1, 0.5)), "Next", size=52),
        lock_panel(),
        node("CancelWarning", rect((0.5, 0), (0, BANNER_BAND + 168), (600, 40), pivot=(0.5, 0)), image(PALETTE["danger"], 12),
             children=[label("Text", "Unlock this truck to select it", rect(stretch=((0, 0), (1, 1))), SMALL, True)],
             active=False),
        price,
        wings,
        button("SelectPlayerBtn", "SELECT", rect((1, 0), (-244, BANNER_BAND), (200, 90), pivot=(1, 0)), "SelectPlayer",
               PALETTE["secondary"]),
        button("PlayBtnGarage", "PLAY", rect((1, 0), (-24, BANNER_BAND), (200, 90), pivot=(1, 0)), "CloseGarage", size=40),
    ], active=False)


def controller_fields():
    return dict(
        DummyCars=[ref(f"GarageObj/Turntable/Car{i}") for i in range(len(trucks.TRUCKS))],
        WingNoText=ref(f"{PANEL}/WingSelector/WingNoText"),
        WingNameText=ref(f"{PANEL}/WingSelector/WingNameText"),
        LockObj=ref(f"{PANEL}/LockObj"),
        LockImg=ref(f"{PANEL}/LockObj/LockImg"),
        CancelWarning=ref(f"{PANEL}/CancelWarning"),
        PlayBtnGarage=ref(f"{PANEL}/PlayBtnGarage"),
        SelectPlayerBtn=ref(f"{PANEL}/SelectPlayerBtn"),
        VideoAdBtn=ref(f"{PANEL}/LockObj/VideoAdBtn"),
        PriceTxt=ref(f"{PANEL}/PriceTxt"),
        PriceVideosText=ref(f"{PANEL}/LockObj/PriceVideosText"),
        TotalVodesWatched=ref(f"{PANEL}/LockObj/TotalVodesWatched"),
        VideosFillImg=ref(f"{PANEL}/LockObj/VideoBar/VideosFillImg"),
        CarNoText=ref(f"{PANEL}/Figures/NumberBadge/CarNoText"),
        SpeedStat=ref(f"{PANEL}/Figures/SpeedStatRow/SpeedStat"),
        EngineStat=ref(f"{PANEL}/Figures/EngineStatRow/EngineStat"),
        SteerStat=ref(f"{PANEL}/Figures/SteerStatRow/SteerStat"),
        SpeedStatImg=ref(f"{PANEL}/Figures/SpeedStatRow/Bar/SpeedStatImg"),
        EngineStatImg=ref(f"{PANEL}/Figures/EngineStatRow/Bar/EngineStatImg"),
        SteerStatImg=ref(f"{PANEL}/Figures/SteerStatRow/Bar/SteerStatImg"),
    )
