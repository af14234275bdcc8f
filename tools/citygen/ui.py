"""The gameplay scene's user interface: main menu, loading card, driving display, pause and quit
cards, and the screens the other flows open. Designed at 1280x720 (y up, anchors in 0..1); corners
are anchored so 4:3 and 20:9 screens keep everything reachable. Every object a controller field
refers to is named after that field."""
from common import PALETTE, comp, obj, ref

CANVAS = "Canvas"
TITLE, BUTTON, HUD, SMALL = 58, 32, 25, 20
BUTTON_PADDING = 10


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=None, stretch=None, inset=(0, 0)):
    if stretch is not None:
        lo, hi = stretch
        return comp("RectTransform", anchorMin=list(lo), anchorMax=list(hi), offsetMin=list(inset),
                    offsetMax=[-inset[0], -inset[1]])
    return comp("RectTransform", anchorMin=list(anchor), anchorMax=list(anchor),
                pivot=list(pivot if pivot else anchor), anchoredPosition=list(pos), sizeDelta=list(size))


def image(color, radius=0, fill=None, amount=None, raycast=True):
    fields = dict(color=color, cornerRadius=radius, raycastTarget=raycast)
    if fill is not None:
        fields["fillMethod"] = fill
    if amount is not None:
        fields["fillAmount"] = amount
    return comp("UiImage", **fields)


def text(value, size=HUD, bold=False, color="#FFFFFF", align=1):
    return comp("UiText", text=value, fontSize=size, bold=bold, color=color, alignment=align)


def node(name, r, *components, children=None, active=True):
    return obj(name, components=[r] + list(components), children=children, active=active)


def label(name, value, r, size=HUD, bold=False, color="#FFFFFF", align=1):
    return node(name, r, text(value, size, bold, color, align))


def call(op, argument=None, target=CANVAS, component="canvas_handler"):
    b = dict(target=ref(target), component=component, op=op)
    if argument is not None:
        b["argument"] = argument
    return b


def button(name, caption, r, op=None, color=None, size=BUTTON, radius=14, argument=None, target=CANVAS,
           component="canvas_handler", children=None, active=True, enabled=True, text_color="#FFFFFF", action=None):
    color = color or PALETTE["primary"]
    fields = {}
    if op:
        fields["onClick"] = call(op, argument, target, component)
    if action:
        fields["action"] = action  # its keys and gamepad button are the player's bindings
    if not enabled:
        fields["interactable"] = False
    # Inset from the sides, so a long caption shrinks before it reaches the button's edges.
    kids = [label("Label", caption, rect(stretch=((0, 0), (1, 1)), inset=(BUTTON_PADDING, 0)), size, True,
                  text_color)] if caption else []
    return node(name, r, image(color, radius), comp("Button", **fields), children=kids + (children or []),
                active=active)


def dim(name="Dim"):
    # Dark enough that the screen behind a card does not read as buttons.
    return node(name, rect(stretch=((0, 0), (1, 1))), image("#0A0F1ED9"))


def card(name, title, size, children, active=False, pos=(0, 0)):
    # Opaque: nothing of the screen behind reads through a card.
    body = [node("Card", rect((0.5, 0.5), pos, size), image(PALETTE["card"], 18), children=[
        label("Title", title, rect((0.5, 1), (0, -22), (size[0] - 40, 70), pivot=(0.5, 1)), TITLE * 0.75, True),
    ] + children)]
    return node(name, rect(stretch=((0, 0), (1, 1))), children=[dim()] + body, active=active)


def coin_badge(name_text, anchor=(0, 1), pos=(24, -20)):
    return node("CoinBadge", rect(anchor, pos, (210, 62)), image("#14213DB3", 31, raycast=False), children=[
        node("Coin", rect((0, 0.5), (12, 0), (44, 44), pivot=(0, 0.5)), image(PALETTE["coin"], 22, raycast=False),
             children=[label("Mark", "$", rect(stretch=((0, 0), (1, 1))), 26, True, "#B07A00")]),
        label(name_text, "10", rect((0, 0.5), (66, 0), (136, 50), pivot=(0, 0.5)), 30, True, align=0),
    ])


def speaker(name):
    """A speaker shape: a box, a cone of steps and, for the on-state, two waves."""
    return [
        node("Box", rect((0.5, 0.5), (-12, 0), (10, 14)), image("#FFFFFF", 2, raycast=False)),
        node("Cone", rect((0.5, 0.5), (-3, 0), (10, 26)), image("#FFFFFF", 3, raycast=False)),
    ]


def promo_banner(name, path, r, banner, backscreen=False):
    """A cross-promotion banner: invisible until its picture has arrived, opens its game's page."""
    return obj(name, components=[r, comp("RawImage"), comp("IAS_Handler", bannerID=banner, backscreen_ad=backscreen),
                                 comp("Button", onClick=call("FncBtnPress", target=path, component="IAS_Handler"))])


def main_menu():
    small = (86, 86)
    sound = button("SoundButton", None, rect((1, 1), (-24, -24), small, pivot=(1, 1)), "SetSound",
                   PALETTE["secondary"], radius=43, children=speaker("Speaker") + [
                       node("SoundOnPng", rect((0.5, 0.5), (12, 0), (10, 24)), image("#FFFFFF", 5, raycast=False),
                            children=[node("Wave", rect((0.5, 0.5), (8, 0), (6, 34)),
                                           image("#FFFFFF", 3, raycast=False))]),
                   ])
    return node("MainMenuPanel", rect(stretch=((0, 0), (1, 1))), children=[
        node("Shade", rect(stretch=((0, 0), (1, 0.36))), image("#14213D66", raycast=False)),
        # Below the corner buttons, so a narrow screen cannot put them over the title.
        label("Title", "EMBERLIFT", rect((0.5, 1), (0, -118), (900, 100), pivot=(0.5, 1)), 84, True),
        # On a pill of its own: dark text got lost in the window grids behind it.
        node("SubtitlePill", rect((0.5, 1), (0, -212), (520, 50), pivot=(0.5, 1)), image("#14213DB3", 25, raycast=False),
             children=[label("Subtitle", "Drive it. Fly it. Put it out.", rect(stretch=((0, 0), (1, 1))), 28, True)]),
        coin_badge("CashText"),
        sound,
        button("RateButton", "RATE", rect((1, 1), (-124, -24), (130, 86), pivot=(1, 1)), "RateUs",
               PALETTE["secondary"], size=24),
        button("MoreButton", "MORE", rect((1, 1), (-268, -24), (130, 86), pivot=(1, 1)), "MoreGames",
               PALETTE["secondary"], size=24),
        button("QuitButton", "QUIT", rect((0, 0), (24, 24), (130, 78), pivot=(0, 0)), "Quit", PALETTE["danger"],
               size=24),
        button("PlayButton", "PLAY", rect((0.5, 0), (150, 130), (300, 110), pivot=(0.5, 0)), "Play", size=44),
        button("GarageButton", "GARAGE", rect((0.5, 0), (-150, 130), (240, 96), pivot=(0.5, 0)), "MainMenuToGarage",
               PALETTE["secondary"], action="Garage"),
        # Bottom right: the ad banner takes the bottom centre, and a 4:3 screen leaves 296 beside it.
        promo_banner("PromoBanner", f"{CANVAS}/MainMenuPanel/PromoBanner",
                     rect((1, 0), (-24, 14), (280, 70), pivot=(1, 0)), 1),
    ])


def loading_panel():
    # Opaque over the driving display that comes up under it.
    return node("LoadingPanel", rect(stretch=((0, 0), (1, 1))), image(PALETTE["card"]), children=[
        label("Title", "EMBERLIFT", rect((0.5, 0.5), (0, 90), (800, 100)), 72, True),
        label("Caption", "Loading the city...", rect((0.5, 0.5), (0, -10), (800, 50)), 30),
        node("Bar", rect((0.5, 0.5), (0, -80), (520, 22)), image("#FFFFFF33", 11, raycast=False), children=[
            node("Fill", rect(stretch=((0, 0), (1, 1))), image(PALETTE["primary"], 11, fill=1, amount=0,
                                                                raycast=False), comp("FillOverTime", seconds=2)),
        ]),
    ], active=False)


def hud_button(name, caption, r, op=None, color=None, **kw):
    # Nearly opaque: see-through buttons vanished over busy buildings.
    return button(name, caption, r, op, color or "#14213DE6", size=22, radius=44, **kw)


def axis_button(name, caption, r, axis, value, color="#14213DB3", extra=None, size=40):
    comps = [image(color, 20), comp("AxisButton", axis=axis, value=value)] + (extra or [])
    return obj(name, components=[r] + comps,
               children=[label("Label", caption, rect(stretch=((0, 0), (1, 1))), size, True)])


# The driving and robot controls stand above the ad banner's band along the bottom edge, far enough
# that the 9 mm touch area of the smallest setting stays out of it too.
BANNER_BAND = 72


def pedals(side):
    """Accelerator, foot brake and hand brake on the right; the brake button also arms the brake
    effect in flight."""
    brake = comp("Button", onClick=call("BrakeParticleEffect"))
    return [
        axis_button("Accelerate", "↑", rect((1, 0), (-24, BANNER_BAND), (140, 150), pivot=(1, 0)), "Vertical", 1,
                    "#2A9D8FCC"),
        axis_button("Reverse", "↓", rect((1, 0), (-180, BANNER_BAND), (120, 120), pivot=(1, 0)), "Vertical", -1),
        axis_button("HandBrake", "STOP", rect((1, 0), (-316, BANNER_BAND), (120, 120), pivot=(1, 0)), "Fire1", 1,
                    "#E63946CC", extra=[brake], size=26),
    ]


def right_controls():
    return node("RightControls", rect(stretch=((0, 0), (1, 1))), children=[
        axis_button("SteerLeft", "←", rect((0, 0), (24, BANNER_BAND), (150, 150), pivot=(0, 0)), "Horizontal", -1),
        axis_button("SteerRight", "→", rect((0, 0), (190, BANNER_BAND), (150, 150), pivot=(0, 0)), "Horizontal", 1),
    ] + pedals(1))


def left_controls():
    return node("LeftControls", rect(stretch=((0, 0), (1, 1))), children=[
        node("Stick", rect((0, 0), (40, BANNER_BAND), (260, 260), pivot=(0, 0)), image("#14213D80", 130),
             comp("Joystick", horizontalAxis="Horizontal", verticalAxis="Vertical", range=100,
                  knob=ref(f"{CANVAS}/GamePlay/mobile_controls/LeftControls/Stick/Knob")),
             children=[node("Knob", rect((0.5, 0.5), (0, 0), (110, 110)), image("#FFFFFFCC", 55, raycast=False))]),
    ] + pedals(-1), active=False)


def fuel_tint():
    """The fuel gauge's colour: green down to half a tank, red at the last sixth."""
    return comp("FillTint", low=PALETTE["fuel_low"], high=PALETTE["fuel_full"], lowAt=0.15, highAt=0.5)


def fuel_panels():
    def bar(name, color, amount, tint=False):
        return node(name, rect(stretch=((0, 0), (1, 1))), image(color, 9, fill=1, amount=amount, raycast=False),
                    *([fuel_tint()] if tint else []))
    return [
        node("FuelPanel1", rect((0.5, 1), (-50, -22), (300, 46), pivot=(0.5, 1)), image("#14213DB3", 23, raycast=False),
             children=[
                 label("Label", "FUEL", rect((0, 0.5), (14, 0), (70, 40), pivot=(0, 0.5)), 22, True, align=0),
                 node("Gauge", rect((0, 0.5), (86, 0), (198, 18), pivot=(0, 0.5)), image("#FFFFFF26", 9, raycast=False),
                      children=[bar("fill_Image", PALETTE["fuel_full"], 1, tint=True)]),
                 # Over the gauge's empty end while the tank is low, blinking: low fuel shows by more
                 # than the gauge's red.
                 node("LowFuelSign", rect((1, 0.5), (-12, 0), (36, 36), pivot=(1, 0.5)),
                      comp("UiIcon", icon="warning", color=PALETTE["coin"]), active=False),
             ]),
        node("FuelPanel2", rect((0.5, 1), (150, -22), (74, 46), pivot=(0.5, 1)), children=[
            node("ExtraGauge", rect((0, 0), (0, -12), (74, 8), pivot=(0, 1)), image("#FFFFFF26", 4, raycast=False),
                 children=[bar("extraFuelFillImg", PALETTE["boost"], 0)]),
            button("VideoIconFor2xFuel", "2×", rect(stretch=((0, 0), (1, 1))), "WatchVideoAdForFreeFuel",
                   PALETTE["primary"], size=24, radius=23),
        ]),
    ]


def gameplay():
    # Keyboard and gamepad shortcuts. F presses the FLY button rather than being the switcher's own key,
    # so the wings, the highlight and the robot button move together, and not while paused.
    fly = hud_button("FlyButton", "FLY", rect((1, 0), (-456, BANNER_BAND), (120, 120), pivot=(1, 0)), "Fly",
                     "#14213DE6", action="Fly", children=[
                         node("SelectedFly", rect((0.5, 0.5), (0, 0), (132, 132)), image("#4CC9F0", 66, raycast=False),
                              children=[label("Label", "FLY", rect(stretch=((0, 0), (1, 1))), 26, True, "#14213D")],
                              active=False)])
    booster = node("BoosterBtn", rect((1, 0), (-592, BANNER_BAND), (120, 120), pivot=(1, 0)), image("#14213DCC", 60),
                   comp("PointerTrigger", onDown=call("Booster", True), onUp=call("Booster", False),
                        action="Booster"), children=[
                       node("BoostImg", rect((0.5, 0.5), (0, 0), (104, 104)),
                            image(PALETTE["boost"], 52, fill=3, amount=1, raycast=False)),
                       node("Core", rect((0.5, 0.5), (0, 0), (78, 78)), image("#14213D", 39, raycast=False)),
                       label("Label", "BOOST", rect(stretch=((0, 0), (1, 1))), 20, True),
                   ], active=False)
    # The robot button and the driving-only buttons stand in one column at the right; on foot the
    # column holds the lift button instead.
    # One 9 mm touch area apart (116 reference pixels on the smallest phones), clear of the largest pedals.
    robot = hud_button("robotButton", "ROBOT", rect((1, 0), (-24, 495), (104, 78), pivot=(1, 0)), "ExitVehicle",
                       action="Robot")
    # The garage is for the truck: it is shut while the driver is out as the robot.
    fire_man = node("fire_man", rect(stretch=((0, 0), (1, 1))), children=[
        hud_button("GarageButton", "GARAGE", rect((1, 1), (-132, -20), (130, 88), pivot=(1, 1)), "OnClickGaragetwo",
                   action="Garage"),
        hud_button("ResetCarButton", "FLIP", rect((1, 0), (-24, 379), (104, 78), pivot=(1, 0)), "ResetCar",
                   action="Reset"),
        hud_button("CameraButton", "VIEW", rect((1, 0), (-24, 263), (104, 78), pivot=(1, 0)), "NextCamera",
                   target="CamSwitch", component="CameraSwitch", action="Camera"),
    ])
    in_out = node("in_out", rect(stretch=((0, 0), (1, 1))), children=[
        hud_button("ResetBootButton", "LIFT", rect((1, 0), (-24, 386), (104, 78), pivot=(1, 0)), "ResetBoot",
                   action="Reset"),
    ], active=False)
    top_right = [
        hud_button("PauseButton", "II", rect((1, 1), (-24, -20), (88, 88), pivot=(1, 1)), "Pause_Resume"),
        node("MiniMap", rect((0, 1), (24, -172), (190, 190), pivot=(0, 1)), children=[
                 obj("MapView", components=[comp("Minimap", display=ref(f"{CANVAS}/GamePlay/MiniMap/MapDisplay"),
                                                 height=140, textureSize=256)]),
                 node("MapDisplay", rect(stretch=((0.03, 0.03), (0.97, 0.97))), comp("RawImage", raycastTarget=False)),
             ]),
    ]
    health = node("HealthBar", rect((0.5, 1), (-40, -80), (330, 18), pivot=(0.5, 1)), image("#FFFFFF26", 11, raycast=False),
                  children=[node("HealthFillImg", rect(stretch=((0, 0), (1, 1))),
                                 image(PALETTE["danger"], 11, fill=1, amount=1, raycast=False))], active=False)
    # Speed, and height in flight, under the coins; the mini-map goes below it.
    dashboard = node("Dashboard", rect((0, 1), (24, -92), (210, 70), pivot=(0, 1)), image("#14213DB3", 20, raycast=False),
                     children=[label("SpeedText", "0 km/h", rect((0.5, 1), (0, -4), (200, 36), pivot=(0.5, 1)), 28, True),
                               label("AltitudeText", "", rect((0.5, 0), (0, 4), (200, 28), pivot=(0.5, 0)), 20)])
    # Above the pedals and clear of the tutorial's captions at the top.
    hint = node("TakeOffHint", rect((0.5, 0), (0, 250), (500, 52), pivot=(0.5, 0)), image("#14213DCC", 26, raycast=False),
                children=[label("Label", "Faster than 36 km/h to take off", rect(stretch=((0, 0), (1, 1))), 24, True,
                                PALETTE["boost"])], active=False)
    mobile = node("mobile_controls", rect(stretch=((0, 0), (1, 1))),
                  children=[right_controls(), left_controls(), fly, booster, robot, dashboard, hint])
    # The robot's controls lie under everything else, so its look pad never covers a button.
    kids = [robot_controls(), coin_badge("CashTextGamePlay"), health] + fuel_panels() + top_right
    kids += [fire_man, in_out, mobile]
    return node("GamePlay", rect(stretch=((0, 0), (1, 1))), children=kids, active=False)


def crosshair():
    """Four short bars round a dot, white with a dark edge so it reads on sky and on walls."""
    def bar(name, pos, size):
        return node(name, rect((0.5, 0.5), pos, size), image("#FFFFFFE6", 2, raycast=False), children=[
            node("Edge", rect(stretch=((0, 0), (1, 1))), image("#14213D40", 2, raycast=False))])
    return node("CrossHair", rect((0.5, 0.5), (0, 0), (64, 64)), children=[
        bar("Up", (0, 18), (5, 16)), bar("Down", (0, -18), (5, 16)),
        bar("Left", (-18, 0), (16, 5)), bar("Right", (18, 0), (16, 5)),
        node("Dot", rect((0.5, 0.5), (0, 0), (7, 7)), image("#FF7A00", 3.5, raycast=False)),
    ], active=False)


def robot_controls():
    """On foot: the movement stick at bottom left, the right part of the screen turns the view, aim and
    fire at bottom right with the get-in button above them, the crosshair in the centre while aiming.
    On a desktop the driving keys walk, the mouse looks (with its right button held, or freely while
    the rig holds the cursor), E aims, K sprays and R gets in or out; on a gamepad the left stick walks,
    the right one looks, the left trigger aims and the right one sprays."""
    stick_path = f"{CANVAS}/GamePlay/joystick_controls/JoyStick"
    fire = node("Fire", rect((1, 0), (-36, BANNER_BAND), (168, 168), pivot=(1, 0)), image("#2A9DF4E6", 84),
                comp("PointerTrigger", onDown=call("FireControl", True), onUp=call("FireControl", False),
                     action="Fire"), children=[
                    node("Drop", rect((0.5, 0.5), (0, 18), (34, 44)), image("#FFFFFF", 17, raycast=False)),
                    label("Label", "FIRE", rect((0.5, 0.5), (0, -38), (160, 40)), 28, True)])
    return node("joystick_controls", rect(stretch=((0, 0), (1, 1))), children=[
        node("LookPad", rect(stretch=((0.42, 0), (1, 0.78))), image("#00000000"),
             comp("TouchPad", sensitivity=1)),
        node("JoyStick", rect((0, 0), (40, BANNER_BAND), (260, 260), pivot=(0, 0)), image("#14213D80", 130),
             comp("Joystick", horizontalAxis="HorizontalForMan", verticalAxis="VerticalForMan", range=100,
                  knob=ref(f"{stick_path}/Knob")),
             children=[node("Knob", rect((0.5, 0.5), (0, 0), (110, 110)), image("#FFFFFFCC", 55, raycast=False))]),
        button("Aim", "AIM", rect((1, 0), (-232, BANNER_BAND + 16), (128, 128), pivot=(1, 0)), "AimStraight", "#14213DCC",
               size=26, radius=64, action="Aim"),
        fire,
        button("GetIn", "GET IN", rect((1, 0), (-24, 270), (150, 80), pivot=(1, 0)), "ExitVehicle",
               PALETTE["primary"], size=24, radius=40, action="Robot"),
        crosshair(),
    ], active=False)


def robot_screen():
    """The transition while the driver swaps between the cab and the robot suit."""
    head = node("Head", rect((0.5, 0.5), (0, 70), (150, 120)), image(PALETTE["danger"], 22, raycast=False), children=[
        node("Visor", rect((0.5, 0.5), (0, 8), (112, 40)), image(PALETTE["glass"], 12, raycast=False)),
        node("Helmet", rect((0.5, 1), (0, 10), (168, 26), pivot=(0.5, 1)), image(PALETTE["ladder"], 8, raycast=False)),
        node("Beacon", rect((0.5, 1), (0, 36), (34, 22), pivot=(0.5, 1)), image("#3B7BFF", 6, raycast=False)),
    ])
    return node("robotScreen", rect(stretch=((0, 0), (1, 1))), image("#14213DF2"), children=[
        head,
        label("Title", "ROBOT SWAP", rect((0.5, 0.5), (0, -50), (800, 80)), 58, True),
        label("Caption", "The driver is changing between the cab and the robot suit...",
              rect((0.5, 0.5), (0, -112), (900, 44)), 26),
    ], active=False)


def pause_panel():
    # Rows a 9 mm touch area apart.
    return card("Pause_Panel", "PAUSED", (560, 470), [
        button("Resume", "RESUME", rect((0.5, 0.5), (0, 60), (360, 96)), "Pause_Resume", size=36),
        button("Home", "MAIN MENU", rect((0.5, 0.5), (0, -56), (360, 80)), "Home", PALETTE["secondary"], size=28),
        label("ControlsCaption", "Controls", rect((0.5, 0), (-150, 43), (120, 40), pivot=(0.5, 0)), 22),
        button("StickLayout", "STICK", rect((0.5, 0), (0, 35), (130, 56), pivot=(0.5, 0)), "ControlsSetting",
               "#2A9D8F", size=22, argument=True, children=[chosen_mark()]),
        button("ButtonLayout", "BUTTONS", rect((0.5, 0), (150, 35), (150, 56), pivot=(0.5, 0)), "ControlsSetting",
               "#2A9D8F", size=22, argument=False, children=[chosen_mark()]),
        # The layout in use is underlined, following which set of driving controls is switched on.
        obj("StickChosen", components=[comp("ShowWithPanel", Panel=ref(f"{CANVAS}/GamePlay/mobile_controls/LeftControls"),
                                            Target=ref(f"{CANVAS}/Pause_Panel/Card/StickLayout/Chosen"),
                                            ownSwitch=True)]),
        obj("ButtonsChosen", components=[comp("ShowWithPanel", Panel=ref(f"{CANVAS}/GamePlay/mobile_controls/RightControls"),
                                              Target=ref(f"{CANVAS}/Pause_Panel/Card/ButtonLayout/Chosen"),
                                              ownSwitch=True)]),
    ])


def chosen_mark():
    return node("Chosen", rect((0.5, 0), (0, -10), (96, 6), pivot=(0.5, 1)), image(PALETTE["ladder"], 3, raycast=False),
                active=False)


def quit_panel():
    banners = [promo_banner(f"Backscreen{i}", f"{CANVAS}/Quit_Panel/Card/Backscreen{i}",
                            rect((0.5, 0.5), ((i - 1.5) * 270, 0), (256, 64)), i, backscreen=True) for i in (1, 2)]
    return card("Quit_Panel", "LEAVE THE GAME?", (620, 400), banners + [
        label("Question", "The fire station will miss you.", rect((0.5, 0.5), (0, 70), (560, 50)), 26),
        button("Yes", "QUIT", rect((0.5, 0), (-130, 36), (220, 86), pivot=(0.5, 0)), "Quit_Yes", PALETTE["danger"]),
        button("No", "STAY", rect((0.5, 0), (130, 36), (220, 86), pivot=(0.5, 0)), "Quit"),
    ])


def other_screens():
    return [
        # The fuel-end screen's second child is its fill button, shown under the card when the refill is
        # complete: the card holds only what shows while the tank fills, with no empty band for the button.
        node("fuelEndPanel", rect(stretch=((0, 0), (1, 1))), children=[
            card("Backdrop", "OUT OF FUEL", (600, 230), [
                label("Caption", "Out of fuel: refilling", rect((0.5, 0.5), (0, -5), (540, 40)), 26, True,
                      PALETTE["coin"]),
                node("Gauge", rect((0.5, 0.5), (0, -55), (420, 26)), image("#FFFFFF26", 13, raycast=False), children=[
                    node("fill_img_on_panel", rect(stretch=((0, 0), (1, 1))),
                         image(PALETTE["fuel_full"], 13, fill=1, amount=0, raycast=False), fuel_tint())]),
            ], active=True, pos=(0, 65)),
            button("FillButton", "FILL UP", rect((0.5, 0.5), (0, -140), (300, 90)), "OnClickFuelFill", active=False),
        ], active=False),
        card("loading_advert_panel", "ADVERTISEMENT", (560, 260), [
            label("Caption", "Your game resumes in a moment.", rect((0.5, 0.5), (0, -20), (500, 50)), 24)]),
        # The cover while a drowned truck is put back on land.
        node("blackScreen", rect(stretch=((0, 0), (1, 1))), image("#000000"), children=[
            label("Caption", "Truck recovered", rect((0.5, 0.5), (0, 0), (700, 60)), 34, True)], active=False),
    ]


CONSENT = f"{CANVAS}/ConsentScreen"
PRIVACY_POLICY = "https://zandolo.example/emberlift/privacy"


def consent_option(name, caption, detail, op, x):
    """One of the two choices: a card-sized button with its marker bar along the bottom."""
    marker = f"{name[:-6]}bar"  # PersonlisedOption -> Personlisedbar
    return button(name, None, rect((0.5, 1), (x, -196), (330, 104), pivot=(0.5, 1)), op, "#FFFFFF1A",
                  target=CONSENT, component="AdsPersonlize", children=[
                      label("Caption", caption, rect((0.5, 1), (0, -14), (300, 40), pivot=(0.5, 1)), 26, True),
                      label("Detail", detail, rect((0.5, 1), (0, -54), (300, 30), pivot=(0.5, 1)), SMALL, False,
                            "#FFFFFFB3"),
                      node(marker, rect((0.5, 0), (0, 6), (290, 8), pivot=(0.5, 0)),
                           image(PALETTE["primary"], 4, raycast=False), active=marker == "Personlisedbar"),
                  ])


def consent_screen():
    """The first-run question: personalised or non-personalised ads. Personalised is the choice until
    the player picks the other; Manage opens the two options."""
    consent_button = lambda name, caption, r, op, color: button(name, caption, r, op, color, size=24, radius=36,
                                                                 target=CONSENT, component="AdsPersonlize")
    meaning = lambda name, value, active: node(name, rect((0.5, 1), (0, -318), (660, 64), pivot=(0.5, 1)),
                                               text(value, SMALL + 2, False, "#FFFFFFD9"), active=active)
    return node("ConsentScreen", rect(stretch=((0, 0), (1, 1))), comp("AdsPersonlize", **dict(
        Personlisedbar=ref(f"{CONSENT}/Card/settingBar/PersonlisedOption/Personlisedbar"),
        Unpersonlisedbar=ref(f"{CONSENT}/Card/settingBar/UnpersonlisedOption/Unpersonlisedbar"),
        AcceptText=ref(f"{CONSENT}/Card/AcceptText"),
        DeclineText=ref(f"{CONSENT}/Card/DeclineText"),
        settingBar=ref(f"{CONSENT}/Card/settingBar"),
        Card=ref(f"{CONSENT}/Card"),
        StorePrivacyPolicyLink=PRIVACY_POLICY,
        npaTempValue=0)), children=[
        node("Dim", rect(stretch=((0, 0), (1, 1))), image("#0A0F1ECC")),
        node("Card", rect((0.5, 0.5), (0, 0), (780, 560)), image(PALETTE["card"], 24), children=[
            label("Title", "YOUR ADS, YOUR CHOICE", rect((0.5, 1), (0, -26), (720, 64), pivot=(0.5, 1)), TITLE * 0.7,
                  True),
            label("Body", "Emberlift is free because it shows ads. Choose whether they may be picked for you.",
                  rect((0.5, 1), (0, -98), (680, 80), pivot=(0.5, 1)), HUD),
            node("settingBar", rect(stretch=((0, 0), (1, 1))), children=[
                consent_option("PersonlisedOption", "Personalised", "ads that suit you", "PersonalisedadsSet",
                               -175),
                consent_option("UnpersonlisedOption", "Non-personalised", "ads that use no data about you",
                               "UnPersonalisedadsSet", 175),
            ], active=False),
            meaning("AcceptText", "Our ad partners may use this device's advertising data to show ads that "
                                  "suit you.", True),
            meaning("DeclineText", "Ads will use no data about you. You will see as many of them, only less "
                                   "suited to you.", False),
            consent_button("PrivacyPolicy", "PRIVACY POLICY", rect((0.5, 0), (-250, 36), (240, 72), pivot=(0.5, 0)),
                           "OnClickPrivacyPolicy", "#FFFFFF26"),
            consent_button("Manage", "MANAGE", rect((0.5, 0), (0, 36), (220, 72), pivot=(0.5, 0)), "Manage",
                           PALETTE["secondary"]),
            consent_button("Continue", "CONTINUE", rect((0.5, 0), (250, 36), (240, 72), pivot=(0.5, 0)), "Continue",
                           PALETTE["primary"]),
        ]),
    ])


def canvas(controller_fields, screens=()):
    """The canvas with the controller; `screens` are other flows' screens, drawn over the driving display
    and under the loading, pause and quit cards. The consent screen covers them all on a first run; the
    pause and quit cards still draw over it."""
    children = [main_menu(), gameplay(), robot_screen()] + list(screens)
    children += [consent_screen(), loading_panel(), pause_panel(), quit_panel()]
    children += other_screens()
    # Named for what the controller plays: one-shot sounds and music.
    children += [obj("Source", components=[comp("AudioSource")]),
                 obj("MusicSource", components=[comp("AudioSource", loop=True, volume=0.5)])]
    return obj(CANVAS, components=[comp("Canvas"), comp("canvas_handler", **controller_fields)], children=children)


# The screens the keyboard and a gamepad walk (see the engine's FocusGroup), each with the button the
# focus starts on (None: its first). The offer is not modal: it stands over the driving display, whose
# arrows steer and whose A is the hand brake.
FOCUS_GROUPS = [
    ("MainMenuPanel", "PlayButton", True), ("VehicleSelectionPanel", "PlayBtnGarage", True),
    ("mission_Assign_panel", "Card/GO", False), ("MissionEndWindow", "Card/Continue", True),
    ("fuelEndPanel", "FillButton", True), ("ConsentScreen", "Card/Continue", True),
    ("Pause_Panel", "Card/Resume", True), ("Quit_Panel", "Card/No", True), ("OptionsPanel", "Card/Done", True),
    ("BindingsPanel", "Card/Done", True), ("AccessibilityPanel", "Card/Done", True),
    ("ControlStylePanel", None, True), ("FocusHoldPanel", "Card/Continue", True),
]


def add_focus_groups(canvas):
    from tutorial import child
    for name, first, modal in FOCUS_GROUPS:
        fields = dict(modal=modal)
        if first:
            child(canvas, f"{name}/{first}")  # it must be there
            fields["first"] = ref(f"{CANVAS}/{name}/{first}")
        child(canvas, name)["components"].append(comp("FocusGroup", **fields))

