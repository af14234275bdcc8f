"""The options screen: a card over the main menu or the pause card with the sound and graphics
settings on the left and the controls on the right, each a row of caption, value and buttons. Also
gives the on-screen driving controls the fade their opacity option works through, the menu and pause
card a gear button that opens the screen, the music loops whose volumes the screen sets and the
frame-rate counter it switches on."""
from common import PALETTE, comp, obj, ref
from tutorial import child
from ui import BUTTON, CANVAS, HUD, SMALL, button, card, image, label, node, rect

OPTIONS = f"{CANVAS}/OptionsPanel"
FRAME_RATE = f"{CANVAS}/FrameRate"
CARD = f"{OPTIONS}/Card"
# The driving controls that the size and opacity options act on, as paths inside the driving display.
TOUCH_CONTROLS = [f"mobile_controls/{path}" for path in [
    "RightControls/SteerLeft", "RightControls/SteerRight", "RightControls/Accelerate", "RightControls/Reverse",
    "RightControls/HandBrake", "LeftControls/Stick", "LeftControls/Accelerate", "LeftControls/Reverse",
    "LeftControls/HandBrake", "FlyButton", "BoosterBtn"]]
ROW_H = 68
ROWS_TOP = -140
# The graphics rows sit closer under the sound rows, so that two fit above the Done button.
GRAPHICS_HEADING = -356
GRAPHICS_TOP = -396
COLUMN_W = 410


def icon(name, size=44):
    return node("Icon", rect((0.5, 0.5), (0, 0), (size, size)), comp("UiIcon", icon=name, color="#FFFFFF"))


def row_rect(column, row, top):
    x = 0 if column == 0 else 1
    return rect((x, 1), ((40 if column == 0 else -40), top - row * ROW_H), (COLUMN_W, 64), pivot=(x, 1))


def stepper(name, caption, op, column, row, top=ROWS_TOP):
    """Caption, a minus button, the value and a plus button; the buttons move the option by one step."""
    base = f"{column_name(column)}/{name}"
    return node(name, row_rect(column, row, top), children=[
        label("Caption", caption, rect((0, 0.5), (0, 0), (170, 60), pivot=(0, 0.5)), HUD, align=0),
        button("Less", "-", rect((1, 0.5), (-176, 0), (64, 64), pivot=(1, 0.5)), op, PALETTE["secondary"],
               size=BUTTON + 6, argument=-1),
        label("Value", "", rect((1, 0.5), (-72, 0), (104, 60), pivot=(1, 0.5)), HUD, True),
        button("More", "+", rect((1, 0.5), (0, 0), (64, 64), pivot=(1, 0.5)), op, PALETTE["secondary"],
               size=BUTTON + 6, argument=1),
    ]), f"{CARD}/{base}/Value"


def switch(name, caption, op, column, row, top=ROWS_TOP):
    """Caption and one wide button that shows the setting and flips it."""
    base = f"{column_name(column)}/{name}"
    return node(name, row_rect(column, row, top), children=[
        label("Caption", caption, rect((0, 0.5), (0, 0), (210, 60), pivot=(0, 0.5)), HUD, align=0),
        button("Switch", "OFF", rect((1, 0.5), (0, 0), (176, 64), pivot=(1, 0.5)), op, PALETTE["primary"],
               size=HUD),
    ]), f"{CARD}/{base}/Switch/Label"


def language_stepper():
    """In the card's top corner, where a player who cannot read the current language still finds it:
    the language's name in itself between two arrows."""
    return node("Language", rect((0, 1), (24, -24), (300, 56), pivot=(0, 1)), children=[
        button("Less", "<", rect((0, 0.5), (0, 0), (56, 56), pivot=(0, 0.5)), "LanguageStep", PALETTE["secondary"],
               size=BUTTON, argument=-1),
        label("Value", "English", rect((0.5, 0.5), (0, 0), (176, 52)), SMALL, True),
        button("More", ">", rect((1, 0.5), (0, 0), (56, 56), pivot=(1, 0.5)), "LanguageStep", PALETTE["secondary"],
               size=BUTTON, argument=1),
    ])


def column_name(column):
    return "Sound" if column == 0 else "Controls"


def screen():
    sound_rows = [
        switch("Master", "Sound", "OptionsSound", 0, 0),
        stepper("Music", "Music", "MusicVolumeStep", 0, 1),
        stepper("Effects", "Effects", "EffectsVolumeStep", 0, 2),
    ]
    graphics_rows = [stepper("Quality", "Quality", "QualityStep", 0, 0, GRAPHICS_TOP),
                     switch("FrameRate", "Show frame rate", "ToggleFrameRate", 0, 1, GRAPHICS_TOP)]
    control_rows = [
        stepper("Steering", "Steering", "SteeringStep", 1, 0),
        switch("InvertPitch", "Invert pitch", "ToggleInvertPitch", 1, 1),
        switch("AutoAccelerate", "Auto gas", "ToggleAutoAccelerate", 1, 2),
        stepper("ControlsSize", "Buttons size", "ControlsSizeStep", 1, 3),
        stepper("ControlsOpacity", "Opacity", "ControlsOpacityStep", 1, 4),
        switch("ControlStyle", "Steer with", "ToggleControlStyle", 1, 5),
    ]

    def heading(name, caption, col, y):
        x = 0 if col == 0 else 1
        return label(name, caption, rect((x, 1), ((40 if col == 0 else -40), y), (COLUMN_W, 36), pivot=(x, 1)),
                     HUD, True, PALETTE["coin"], align=0)

    def column(col, rows, headings):
        return node(column_name(col), rect(stretch=((0, 0), (1, 1))), children=headings + [r for r, _ in rows])

    values = [v for _, v in sound_rows + control_rows + graphics_rows]
    fields = dict(zip(["SoundValue", "MusicValue", "EffectsValue", "SteeringValue", "InvertPitchValue",
                       "AutoAccelerateValue", "ControlsSizeValue", "ControlsOpacityValue", "ControlStyleValue",
                       "QualityValue", "FrameRateValue"],
                      map(ref, values)))
    fields["LanguageValue"] = ref(f"{CARD}/Language/Value")
    fields["DrivingCamera"] = ref("MainCamera/Pivot/Camera")
    fields["FrameRateCounter"] = ref(FRAME_RATE)
    fields["StyleQuestion"] = ref(STYLE_QUESTION)
    fields["TouchControls"] = [ref(f"{CANVAS}/GamePlay/{path}") for path in TOUCH_CONTROLS]
    panel = card("OptionsPanel", "OPTIONS", (920, 680), [
        column(0, sound_rows + graphics_rows,
               [heading("Heading", "SOUND", 0, -96), heading("GraphicsHeading", "GRAPHICS", 0, GRAPHICS_HEADING)]),
        column(1, control_rows, [heading("Heading", "CONTROLS", 1, -96)]),
        language_stepper(),
        # Clear of the banner ad at the bottom of the menu.
        button("Keys", "KEYS & GAMEPAD", rect((0.5, 0), (-150, 50), (280, 64), pivot=(0.5, 0)), "OpenBindings",
               PALETTE["secondary"], size=26),
        button("Done", "DONE", rect((0.5, 0), (150, 50), (280, 64), pivot=(0.5, 0)), "CloseOptions", size=34),
    ])
    panel["components"].append(comp("OptionsScreen", **fields))
    return panel


STYLE_QUESTION = f"{CANVAS}/ControlStylePanel"


def style_choice(name, caption, detail, style, x, picture):
    """One answer to the first run's question: a large button with a small picture of the layout."""
    return button(name, None, rect((0.5, 0.5), (x, -10), (340, 330)), "ChooseControlStyle", "#FFFFFF1A",
                  argument=style, children=[
                      node("Picture", rect((0.5, 1), (0, -24), (260, 170), pivot=(0.5, 1)), image("#14213D", 16,
                                                                                                  raycast=False),
                           children=picture),
                      label("Caption", caption, rect((0.5, 0), (0, 62), (300, 48), pivot=(0.5, 0)), 34, True),
                      label("Detail", detail, rect((0.5, 0), (0, 24), (300, 34), pivot=(0.5, 0)), HUD - 6, False,
                            "#FFFFFFB3"),
                  ])


def style_question():
    """Asked once, on a touch screen's first run: steering buttons or a stick."""
    pad = lambda name, caption, r: node(name, r, image("#2A9D8F", 14, raycast=False), children=[
        label("Label", caption, rect(stretch=((0, 0), (1, 1))), 30, True)])
    buttons = [pad("Left", "<", rect((0, 0), (20, 20), (64, 64), pivot=(0, 0))),
               pad("Right", ">", rect((0, 0), (94, 20), (64, 64), pivot=(0, 0))),
               pad("Gas", "GO", rect((1, 0), (-20, 20), (64, 96), pivot=(1, 0)))]
    stick = [node("Base", rect((0, 0), (24, 16), (120, 120), pivot=(0, 0)), image("#FFFFFF33", 60, raycast=False),
                  children=[node("Knob", rect((0.5, 0.5), (14, 10), (54, 54)), image("#FFFFFFCC", 27, raycast=False))]),
             pad("Gas", "GO", rect((1, 0), (-20, 20), (64, 96), pivot=(1, 0)))]
    return card("ControlStylePanel", "HOW DO YOU WANT TO STEER?", (820, 520), [
        style_choice("Buttons", "BUTTONS", "tap left and right", 0, -190, buttons),
        style_choice("Stick", "STICK", "steer and drive with one thumb", 1, 190, stick),
        label("Later", "You can change it in the options", rect((0.5, 0), (0, 22), (700, 34), pivot=(0.5, 0)),
              HUD - 6, False, "#FFFFFFB3"),
    ])


BINDINGS = f"{CANVAS}/BindingsPanel"
# The input actions in the order the card lists them, with their captions; the first seven fill the
# left column.
ACTIONS = [("Accelerate", "Accelerate"), ("Brake", "Brake"), ("SteerLeft", "Steer left"),
           ("SteerRight", "Steer right"), ("HandBrake", "Hand brake"), ("Booster", "Booster"), ("Fly", "Fly"),
           ("Camera", "Camera"), ("Robot", "Robot"), ("Fire", "Water"), ("Aim", "Aim"), ("Garage", "Garage"),
           ("Back", "Back")]
BIND_ROWS = 7
BIND_ROW_H = 54
BIND_COLUMN_W = 420
BIND_TOP = -132


def binding_row(row, caption):
    """Caption, the keyboard key and the gamepad button; each button waits for a new one."""
    col, line = divmod(row, BIND_ROWS)
    x = 0 if col == 0 else 1
    y = BIND_TOP - line * BIND_ROW_H
    return node(f"Row{row}", rect((x, 1), ((30 if col == 0 else -30), y), (BIND_COLUMN_W, 48), pivot=(x, 1)),
                children=[
        label("Caption", caption, rect((0, 0.5), (0, 0), (150, 46), pivot=(0, 0.5)), HUD - 4, align=0),
        button("Key", "-", rect((1, 0.5), (-112, 0), (150, 48), pivot=(1, 0.5)), "BindKey", PALETTE["secondary"],
               size=HUD - 6, argument=row),
        button("Pad", "-", rect((1, 0.5), (0, 0), (104, 48), pivot=(1, 0.5)), "BindPad", PALETTE["secondary"],
               size=HUD - 6, argument=row),
    ])


def bindings_screen():
    """The keyboard and gamepad card, over the options screen."""
    rows = [binding_row(i, caption) for i, (_, caption) in enumerate(ACTIONS)]

    def header(col):
        x = 0 if col == 0 else 1
        r = rect((x, 1), ((30 if col == 0 else -30), -96), (BIND_COLUMN_W, 30), pivot=(x, 1))
        return node(f"Header{col}", r, children=[
            label("Key", "KEY", rect((1, 0.5), (-112, 0), (150, 30), pivot=(1, 0.5)), HUD - 8, True, PALETTE["coin"]),
            label("Pad", "PAD", rect((1, 0.5), (0, 0), (104, 30), pivot=(1, 0.5)), HUD - 8, True, PALETTE["coin"]),
        ])

    headings = [header(0), header(1)]
    message = label("Message", "", rect((0.5, 0), (0, 122), (860, 40), pivot=(0.5, 0)), HUD - 4, True)
    panel = card("BindingsPanel", "KEYS & GAMEPAD", (920, 680), headings + rows + [
        message,
        # Clear of the banner ad at the bottom of the menu.
        button("Reset", "RESET", rect((0.5, 0), (-150, 50), (280, 64), pivot=(0.5, 0)), "ResetBindings",
               PALETTE["danger"], size=30),
        button("Done", "DONE", rect((0.5, 0), (150, 50), (280, 64), pivot=(0.5, 0)), "CloseBindings", size=34),
    ])
    row_path = lambda i: f"{BINDINGS}/Card/Row{i}"
    panel["components"].append(comp(
        "BindingsScreen", Actions=[a for a, _ in ACTIONS],
        Keys=[ref(f"{row_path(i)}/Key/Label") for i in range(len(ACTIONS))],
        Pads=[ref(f"{row_path(i)}/Pad/Label") for i in range(len(ACTIONS))],
        Message=ref(f"{BINDINGS}/Card/Message"), WaitingColor=PALETTE["primary"]))
    return panel


def music_loops():
    """The menu and driving loops, cross-faded by MusicLoops."""
    loop = lambda name, clip: obj(name, components=[comp("AudioSource", clip=clip, loop=True, volume=0, music=True)])
    return obj("Music", components=[comp("MusicLoops", MenuLoop=ref(f"{CANVAS}/Music/MenuLoop"),
                                         DriveLoop=ref(f"{CANVAS}/Music/DriveLoop"))],
               children=[loop("MenuLoop", "music_menu"), loop("DriveLoop", "music_drive")])


def frame_rate_counter():
    """A small pill at the top left, under the coins and the speed on the driving display, clear of every
    button on every screen; drawn last, so over every panel. Hidden until its option is on."""
    return node("FrameRate", rect((0, 1), (24, -172), (128, 36)), image("#14213DD9", 18, raycast=False),
                comp("FrameRateCounter", Label=ref(f"{FRAME_RATE}/Text")),
                children=[label("Text", "-- FPS", rect(stretch=((0, 0), (1, 1))), SMALL, True)], active=False)


def gear_button(name, r):
    return button(name, None, r, "OpenOptions", PALETTE["secondary"], radius=r["fields"]["sizeDelta"][0] / 2,
                  children=[icon("gear", 48)])


def add_to(canvas):
    """Puts the options screen over the pause and quit cards, its gear buttons on the menu and the pause
    card, a fade on each touch control, the music loops and the music source on the music volume;
    returns the
    controller's field."""
    kids = canvas["children"]
    kids.insert(kids.index(child(canvas, "Quit_Panel")) + 1, screen())
    kids.insert(kids.index(child(canvas, "OptionsPanel")) + 1, bindings_screen())
    kids.insert(kids.index(child(canvas, "BindingsPanel")) + 1, style_question())
    child(canvas, "MainMenuPanel")["children"].append(
        gear_button("OptionsButton", rect((0, 0), (168, 20), (86, 86), pivot=(0, 0))))
    child(canvas, "Pause_Panel/Card")["children"].append(
        gear_button("OptionsButton", rect((1, 1), (-18, -18), (76, 76), pivot=(1, 1))))
    gameplay = child(canvas, "GamePlay")
    for path in TOUCH_CONTROLS:
        child(gameplay, path)["components"].append(comp("CanvasGroup"))
    music = next(c for c in child(canvas, "MusicSource")["components"] if c["type"] == "AudioSource")
    music["fields"]["music"] = True
    kids.append(music_loops())
    kids.append(frame_rate_counter())
    return dict(_options=ref(OPTIONS), _bindings=ref(BINDINGS))
