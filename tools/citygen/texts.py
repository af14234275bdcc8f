"""The translators' template, assets/lang/emberlift.pot: every English text a player reads, from the
generated scenes (labels, mission descriptions, wing names, drop messages) and the few the game
writes itself. A text the game fills with numbers is written with {0}, {1}... for them, as the
game looks it up."""
import json
import os
import re

SCENES = ["assets/scenes/start.json", "assets/scenes/gameplay.json", "assets/templates/missions.json",
          "assets/templates/trucks.json"]
# Scene fields whose strings the game shows as they are.
SHOWN_FIELDS = ("text", "Mission_description_string", "WingsNameString", "DropMessage")
# The texts the game writes itself: option values, the tutorial's captions, the garage's, the key
# bindings screen's, the end window's and the mission prompts' messages, and the read-outs that carry
# numbers.
GAME_TEXTS = [
    "ON", "OFF", "LOW", "MEDIUM", "HIGH", "BUTTONS", "STICK", "{0}%",
    "Press to speed up the truck.", "Press to speed down the truck.", "Press left, right to steer the truck.",
    "Push the stick left, right to steer the truck.", "Press to fly the truck.", "Press to change to robot.",
    "Press to reset the truck.", "Press to change the truck.",
    "Collect {0}coins to unlock or buy", "Watch {0} videos to unlock this truck", "Player selected.Hit play button",
    "Choose a key or a button to change it", "Escape is always the back key", "Nothing changed",
    "That is no gamepad button: press one, or Escape", "Press a keyboard key, or Escape",
    "Every key and button is back to the default",
    "The city is safer. Your reward:", "The truck is back on land. No reward this time.",
    "Follow the arrow to the fire", "Next fire: follow the arrow", "Walk up to the fire", "Stop in the green ring",
    "Wait for the passenger", "Drive to the blue ring", "You Drowned",
    "{0} km/h", "ALT {0} m", "{0} m", "{0} FPS", "Reward: {0} coins",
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
    texts = [pattern(t) if re.search(r"\d", t) else t for t in found if needs_translation(t)]
    return sorted(set(texts + GAME_TEXTS))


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
