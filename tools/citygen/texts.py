"""The translators' template, assets/lang/emberlift.pot: every English text a player reads, from the
generated scenes (labels, mission descriptions, wing names, drop messages) and the few the game
writes itself. A text the game fills with numbers is written with {0}, {1}... for them, as the
game looks it up."""
import json
import os
import re

SCENES = ["assets/scenes/start.json", "assets/scenes/gameplay.json", "assets/templates/missions.json",
          "assets/templates/trucks.json"]
# The desktop ad stand-in's house ads: their taglines and buttons are translated, the games' names
# read the same in every language.
HOUSE_ADS = "assets/ads/house_ads.json"
HOUSE_AD_FIELDS = ("tagline", "action")
# Scene fields whose strings the game shows as they are.
SHOWN_FIELDS = ("text", "Mission_description_string", "WingsNameString", "DropMessage")
# The texts the game writes itself: option values, the tutorial's captions, the garage's, the key
# bindings screen's, the end window's and the mission prompts' messages, and the read-outs that carry
# numbers. A message the game puts together is a pattern whose {0}, {1}... are its pieces (an
# action's name, a key's, a button's); keys named by words are translated too.
GAME_TEXTS = [
    "ON", "OFF", "LOW", "MEDIUM", "HIGH", "BUTTONS", "STICK", "{0}%", "HOLD", "TOGGLE", "DRIVING", "R STICK",
    "Hold the green arrow to drive.", "Hold the down arrow to slow down or reverse.",
    "Tap the left and right arrows to steer.", "Push the stick left, right to steer the truck.",
    "Tap FLY to spread the wings and take off.", "Tap ROBOT to get out and walk.",
    "On its side? Tap FLIP to put the truck back on its wheels.", "Tap GARAGE to pick another truck.",
    "Collect {0}coins to unlock or buy", "Watch {0} videos to unlock this truck", "Player selected.Hit play button",
    "Choose a key or a button to change it", "Escape is always the back key", "Nothing changed",
    "That is no gamepad button: press one, or Escape", "Press a keyboard key, or Escape",
    "Return and Tab walk the menus: press another key, or Escape",
    "Every key and button is back to the default",
    "Press a key for {0} (Escape cancels)", "Press a gamepad button for {0} (Escape cancels)",
    "{0} is already used by {1}", "{0} is now {1}",
    "The city is safer. Your reward:", "The truck is back on land. No reward this time.",
    "Follow the arrow to the fire", "Next fire: follow the arrow", "Walk up to the fire", "Stop in the green ring",
    "Wait for the passenger", "Drive to the blue ring", "You Drowned",
    "Hold {0} to stop near the fire", "Click {0} to stop near the fire", "Tap {0} to get out", "Press {0} to get out",
    "Click {0} to get out", "Tap {0}", "Press {0}", "Click {0}", "Hold {0} on the flames", "Click {0} on the flames",
    "Tap {0} on the flames", "Press {0} on the flames",
    "{0} or {1}",
    "You can see Fire's location in minimap", "Pick up the passenger in the green ring",
    "{0} km/h", "ALT {0} m", "{0} m", "{0} FPS", "Reward: {0} coins",
    "Tap here to go on", "Press ENTER or START to go on",
    # The desktop stand-ins' consent form and ad cards.
    "Your privacy", "Consent", "Do not consent",
    "Emberlift is free thanks to ads. With your consent, our advertising partners may use data from this "
    "device, such as its advertising identifier, to choose ads that suit you and to measure them. "
    "Without it you still get ads, only less personal ones.",
    "Ad", "PLAY FREE", "Close in {0}", "Reward in {0} s", "Reward earned",
]
KEY_NAMES = [
    "SPACE", "ESCAPE", "RETURN", "TAB", "BACKSPACE", "LEFT SHIFT", "RIGHT SHIFT", "LEFT CTRL", "RIGHT CTRL",
    "LEFT ALT", "RIGHT ALT", "UP", "DOWN", "LEFT", "RIGHT", "D-PAD UP", "D-PAD DOWN", "D-PAD LEFT", "D-PAD RIGHT",
]
LANGUAGE_NAMES = {"English", "Deutsch", "Français", "Español", "Português (BR)", "Italiano", "Polski", "Türkçe",
                  "Русский"}


def shown_texts(doc, out):
    if isinstance(doc, dict):
        for key, value in doc.items():
            if key in SHOWN_FIELDS:
                out.extend(value if isinstance(value, list) else [value])
            else:
                shown_texts(value, out)
    elif isinstance(doc, list):
        for value in doc:
            shown_texts(value, out)


def needs_translation(text):
    return isinstance(text, str) and re.search("[A-Za-z]", text) and text not in LANGUAGE_NAMES


def pattern(text):
    """Digits as the game looks them up: each run of them becomes {0}, {1}..."""
    count = iter(range(100))
    return re.sub(r"\d+", lambda _: "{%d}" % next(count), text)


REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))


def template_texts(root):
    found = []
    for rel in SCENES:
        # The start scene is written by hand: it is read from the repository.
        path = os.path.join(root, rel)
        with open(path if os.path.exists(path) else os.path.join(REPO, rel)) as f:
            shown_texts(json.load(f), found)
    with open(os.path.join(REPO, HOUSE_ADS)) as f:
        found += [game[k] for game in json.load(f)["games"] for k in HOUSE_AD_FIELDS if k in game]
    texts = [pattern(t) if re.search(r"\d", t) else t for t in found if needs_translation(t)]
    return sorted(set(texts + GAME_TEXTS + KEY_NAMES))


def quote(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n") + '"'


def write_template(root):
    lines = ['msgid ""', 'msgstr ""', '"Content-Type: text/plain; charset=UTF-8\\n"', ""]
    for text in template_texts(root):
        lines += [f"msgid {quote(text)}", 'msgstr ""', ""]
    rel = "assets/lang/emberlift.pot"
    os.makedirs(os.path.join(root, "assets/lang"), exist_ok=True)
    with open(os.path.join(root, rel), "w") as f:
        f.write("\n".join(lines))
    print("wrote", rel)
