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
# Every control is a 9 mm touch area (about 116 reference pixels on the smallest phones) away from
# the next: the rows stand in a grid of three columns and four rows, each a caption over its control.
TOUCH_PITCH = 116
COLUMN_W = 258
COLUMN_X = [20, 330, 640]
FIRST_ROW = -140  # the centre of the first row's controls, from the card's top
CARD_SIZE = (920, 700)
# Above the ad banner's band by half a touch area, so a press on them never lands on the banner.
BOTTOM_BUTTONS_Y = 65


def grid_card(name, title, size, children):
    """A card whose title is a little lower than the others' (56 high), leaving the grid room."""
    panel = card(name, title, size, children)
    title_rect = panel["children"][1]["children"][0]["components"][0]["fields"]
    title_rect["anchoredPosition"] = [0, -16]
    title_rect["sizeDelta"] = [size[0] - 40, 56]
    return panel


def icon(name, size=44):
    return node("Icon", rect((0.5, 0.5), (0, 0), (size, size)), comp("UiIcon", icon=name, color="#FFFFFF"))


def row_rect(slot, x=None, width=COLUMN_W):
    """The grid cell of slot 0..11, filled column by column: the caption's top-left corner. Another
    card's grid gives its own column's left edge and width."""
    column, row = divmod(slot, 4)
    x = COLUMN_X[column] if x is None else x
    return rect((0, 1), (x, FIRST_ROW - row * TOUCH_PITCH + 32 + CAPTION_H), (width, 64 + CAPTION_H), pivot=(0, 1))


# High enough for the caption at the largest text size.
CAPTION_H = 38


def caption_label(caption, width=COLUMN_W):
    return label("Caption", caption, rect((0, 1), (0, 0), (width, CAPTION_H), pivot=(0, 1)), HUD - 3, align=0)


def stepper(name, caption, op, group, slot, card=CARD, cell=None, more=None, less=None):
    """Caption over a minus button, the value and a plus button; the buttons move the option by one step
    (by default they call op with -1 and 1; less and more give other operations and arguments)."""
    cell = cell or row_rect(slot)
    width = cell["fields"]["sizeDelta"][0]
    less_op, less_arg = less or (op, -1)
    more_op, more_arg = more or (op, 1)
    return node(name, cell, children=[
        caption_label(caption, width),
        button("Less", "-", rect((0, 0), (0, 0), (64, 64), pivot=(0, 0)), less_op, PALETTE["secondary"],
               size=BUTTON + 6, argument=less_arg),
        label("Value", "", rect((0.5, 0), (0, 0), (width - 138, 64), pivot=(0.5, 0)), HUD, True),
        button("More", "+", rect((1, 0), (0, 0), (64, 64), pivot=(1, 0)), more_op, PALETTE["secondary"],
               size=BUTTON + 6, argument=more_arg),
    ]), f"{card}/{group}/{name}/Value"


def switch(name, caption, op, group, slot, card=CARD, cell=None, argument=None):
    """Caption over one wide button that shows the setting and flips it; an on/off switch also moves
    its knob to the right when on, so the two read apart without their colour."""
    cell = cell or row_rect(slot)
    width = cell["fields"]["sizeDelta"][0]
    path = f"{card}/{group}/{name}/Switch"
    knob = node("Knob", rect((0, 0.5), (8, 0), (48, 48), pivot=(0, 0.5)), image("#FFFFFF", 24, raycast=False))
    look = comp("SwitchLook", Label=ref(f"{path}/Label"), Knob=ref(f"{path}/Knob"))
    return node(name, cell, children=[
        caption_label(caption, width),
        button("Switch", "OFF", rect((0, 0), (0, 0), (width, 64), pivot=(0, 0)), op, PALETTE["primary"],
               size=HUD, argument=argument, children=[knob]),
    ] + [obj("Look", components=[look])]), f"{path}/Label"


def screen():
    sound_rows = [
        switch("Master", "Sound", "OptionsSound", "Sound", 0),
        stepper("Music", "Music", "MusicVolumeStep", "Sound", 1),
        stepper("Effects", "Effects", "EffectsVolumeStep", "Sound", 2),
    ]
    graphics_rows = [stepper("Quality", "Quality", "QualityStep", "Sound", 3),
                     switch("FrameRate", "Show frame rate", "ToggleFrameRate", "Sound", 4)]
    control_rows = [
        stepper("Steering", "Steering", "SteeringStep", "Controls", 5),
        switch("InvertPitch", "Invert pitch", "ToggleInvertPitch", "Controls", 6),
        switch("AutoAccelerate", "Auto gas", "ToggleAutoAccelerate", "Controls", 7),
        stepper("ControlsSize", "Buttons size", "ControlsSizeStep", "Controls", 8),
        stepper("ControlsOpacity", "Opacity", "ControlsOpacityStep", "Controls", 9),
        switch("ControlStyle", "Steer with", "ToggleControlStyle", "Controls", 10),
    ]
    # The value reads in its own language, so a player lost in another one still finds their own.
    language_row, language_value = stepper("Language", "Language", "LanguageStep", "General", 11)

    def group(name, rows):
        return node(name, rect(stretch=((0, 0), (1, 1))), children=[r for r, _ in rows])

    values = [v for _, v in sound_rows + control_rows + graphics_rows]
    fields = dict(zip(["SoundValue", "MusicValue", "EffectsValue", "SteeringValue", "InvertPitchValue",
                       "AutoAccelerateValue", "ControlsSizeValue", "ControlsOpacityValue", "ControlStyleValue",
                       "QualityValue", "FrameRateValue"],
                      map(ref, values)))
    fields["LanguageValue"] = ref(language_value)
    fields["DrivingCamera"] = ref("MainCamera/Pivot/Camera")
    fields["FrameRateCounter"] = ref(FRAME_RATE)
    fields["StyleQuestion"] = ref(STYLE_QUESTION)
    fields["TouchControls"] = [ref(f"{CANVAS}/GamePlay/{path}") for path in TOUCH_CONTROLS]
    panel = grid_card("OptionsPanel", "OPTIONS", CARD_SIZE, [
        group("Sound", sound_rows + graphics_rows),
        group("Controls", control_rows),
        group("General", [(language_row, language_value)]),
        # Clear of the banner ad at the bottom of the menu.
        button("Keys", "KEYS & GAMEPAD", rect((0.5, 0), (-290, BOTTOM_BUTTONS_Y), (270, 64), pivot=(0.5, 0)),
               "OpenBindings", PALETTE["secondary"], size=26),
        button("Accessibility", "ACCESSIBILITY", rect((0.5, 0), (0, BOTTOM_BUTTONS_Y), (270, 64), pivot=(0.5, 0)),
               "OpenAccessibility", PALETTE["secondary"], size=26),
        button("Done", "DONE", rect((0.5, 0), (290, BOTTOM_BUTTONS_Y), (270, 64), pivot=(0.5, 0)), "CloseOptions",
               size=34),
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
# The input actions in the order the card lists them, with their captions, four to a column: first the
# truck's page, then the robot's on foot.
ACTIONS = [("Accelerate", "Accelerate"), ("Brake", "Brake"), ("SteerLeft", "Steer left"),
           ("SteerRight", "Steer right"), ("HandBrake", "Hand brake"), ("Booster", "Booster"), ("Fly", "Fly"),
           ("Camera", "Camera"), ("Robot", "Robot"), ("Garage", "Garage"), ("Reset", "Flip or lift"), ("Back", "Back")]
ON_FOOT = [("Fire", "Water"), ("Aim", "Aim"), ("LookLeft", "Look left"), ("LookRight", "Look right"),
           ("LookUp", "Look up"), ("LookDown", "Look down")]
PAGES = [ACTIONS, ON_FOOT]
# Three columns across the card. Each key and pad button is a 9 mm touch area from its neighbours: at
# least 114 reference pixels across and TOUCH_PITCH down. Key names ("DOWN / S", "LEFT SHIFT") are longer
# than the pad's ("LB", "STICK"), so the key button is the wider one.
BIND_COLUMN_X = 14
BIND_COLUMN_PITCH = 304
BIND_KEY = (170, 56)
BIND_PAD = (114, 56)
BIND_PAD_X = BIND_KEY[0] + 10
BIND_CELL_W = BIND_PAD_X + BIND_PAD[0]


def binding_row(row, cell, caption, page):
    """Caption over the keyboard key and the gamepad button; each button waits for a new one."""
    col, line = divmod(cell, 4)
    y = FIRST_ROW - line * TOUCH_PITCH + BIND_KEY[1] // 2 + 34
    place = rect((0, 1), (BIND_COLUMN_X + col * BIND_COLUMN_PITCH, y), (BIND_CELL_W, 90), pivot=(0, 1))
    return node(f"Row{row}", place, children=[
        label("Caption", caption, rect((0, 1), (0, 0), (BIND_CELL_W, 34), pivot=(0, 1)), HUD - 5, align=0),
        button("Key", "-", rect((0, 0), (0, 0), BIND_KEY, pivot=(0, 0)), "BindKey", PALETTE["secondary"],
               size=HUD - 6, argument=row),
        button("Pad", "-", rect((0, 0), (BIND_PAD_X, 0), BIND_PAD, pivot=(0, 0)), "BindPad", PALETTE["secondary"],
               size=HUD - 6, argument=row),
    ], active=page == 0)


def bindings_screen():
    """The keyboard and gamepad card, over the options screen: each action's key, then its pad button."""
    actions = [(action, caption, page, cell) for page, listed in enumerate(PAGES)
               for cell, (action, caption) in enumerate(listed)]
    rows = [binding_row(i, cell, caption, page) for i, (_, caption, page, cell) in enumerate(actions)]
    message = label("Message", "", rect((0.5, 0), (0, BOTTOM_BUTTONS_Y + 76), (860, 34), pivot=(0.5, 0)), HUD - 4, True)
    panel = grid_card("BindingsPanel", "KEYS & GAMEPAD", (940, CARD_SIZE[1]), rows + [
        message,
        # Clear of the banner ad at the bottom of the menu.
        button("Reset", "RESET", rect((0.5, 0), (-300, BOTTOM_BUTTONS_Y), (260, 64), pivot=(0.5, 0)), "ResetBindings",
               PALETTE["danger"], size=30),
        # The other page: the robot's actions on foot, and back to the truck's.
        button("Page", "ON FOOT", rect((0.5, 0), (0, BOTTOM_BUTTONS_Y), (260, 64), pivot=(0.5, 0)), "BindingsPage",
               PALETTE["secondary"], size=28),
        button("Done", "DONE", rect((0.5, 0), (300, BOTTOM_BUTTONS_Y), (260, 64), pivot=(0.5, 0)), "CloseBindings",
               size=34),
    ])
    row_path = lambda i: f"{BINDINGS}/Card/Row{i}"
    panel["components"].append(comp(
        "BindingsScreen", Actions=[a for a, _, _, _ in actions], Pages=[page for _, _, page, _ in actions],
        Rows=[ref(row_path(i)) for i in range(len(actions))],
        Keys=[ref(f"{row_path(i)}/Key/Label") for i in range(len(actions))],
        Pads=[ref(f"{row_path(i)}/Pad/Label") for i in range(len(actions))],
        PageLabel=ref(f"{BINDINGS}/Card/Page/Label"),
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
