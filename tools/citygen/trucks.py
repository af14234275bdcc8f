"""The five playable trucks as templates, each with six wing sets. Later trucks are bigger, heavier
and faster. Everything the truck's components read is spelled out here."""
import math

import platform_types as pt
import robot
from platform_types import DAMPER_PER_KG, SPRING_PER_KG
from common import PALETTE, comp, mesh, obj, part, ref

TRUCK_LAYER = 9

# name, length, width, cab height, wheel radius, car mass, motor torque, top speed (m/s),
# flight engine power, flying mass, yaw and pitch effects relative to the first truck's (measured: every
# truck then turns at the same rate with the stick held over, and holds its nose up in the turn)
TRUCKS = [
    dict(name="Pumper", length=6.2, width=2.4, height=2.7, wheel=0.52, mass=1400, torque=5000, top=30, power=36,
         fly_mass=1.0, steer=1.0),
    dict(name="Rescue", length=6.8, width=2.5, height=2.9, wheel=0.55, mass=1650, torque=6000, top=33, power=38,
         fly_mass=1.1, steer=1.17),
    dict(name="Ladder", length=8.2, width=2.5, height=2.8, wheel=0.56, mass=1950, torque=7400, top=36, power=40,
         fly_mass=1.2, steer=1.46),
    dict(name="Tender", length=8.6, width=2.9, height=3.1, wheel=0.62, mass=2300, torque=9000, top=39, power=42,
         fly_mass=1.3, steer=1.73),
    dict(name="Chief", length=5.6, width=2.3, height=2.4, wheel=0.5, mass=2600, torque=11000, top=45, power=45,
         fly_mass=1.4, steer=1.22),
]

# Flight. The flying body is light and draggy, so speed follows the throttle within a second or two.
FLY_DRAG = 0.9
CRUISE_DRAG_PER_SPEED = 0.01  # the flight input's extra drag per m/s with the stick centred
# Lift fades out towards this speed: cruise sits on the rising side of the curve, so a faster truck
# (boosting) climbs gently and a slower one (air brakes) sinks towards the ground.
ZERO_LIFT_SPEED = 90
FLIGHT_MODEL = dict(
    zeroLiftSpeed=ZERO_LIFT_SPEED,
    rollEffect=3, pitchEffect=8,
    # The stick turns the truck; the banked-turn yaw is off because the model's bank measure wraps
    # past 45 degrees and would turn a steep bank the wrong way.
    yawEffect=1.5, bankedTurnEffect=0,
    aerodynamicEffect=0.1,  # velocity follows the nose closely: an arcade plane goes where it points
    throttleChangeSpeed=1,  # a second from closed to full, and back under the air brakes
    airBrakesEffect=2,
)
# The model measures bank four times over and pitch two and a half times over: 200 asks for 50
# degrees of bank at full sideways stick, 80 for 32 degrees of climb.
FLIGHT_STICK = dict(maxRollAngle=200, maxPitchAngle=80)


def cruise_speed(build):
    """Level speed at full throttle with the stick centred: engine force against drag."""
    a = build["power"] / build["fly_mass"]
    k = CRUISE_DRAG_PER_SPEED
    return (-FLY_DRAG + math.sqrt(FLY_DRAG ** 2 + 4 * k * a)) / (2 * k) + 0.5  # measured in flight: half a metre per second above the estimate


def flight_model(build):
    """Lift that carries the truck's flying weight at its cruise speed, so a centred stick holds height."""
    v = cruise_speed(build)
    lift = build["fly_mass"] * 9.81 / (v * v * (1 - v / ZERO_LIFT_SPEED))
    return dict(FLIGHT_MODEL, maxEnginePower=build["power"], lift=lift,
                yawEffect=FLIGHT_MODEL["yawEffect"] * build["steer"],
                pitchEffect=FLIGHT_MODEL["pitchEffect"] * build["steer"])


CENTRE_OF_MASS_HEIGHT = 0.35
FORCE_APPLY_HEIGHT = 0.5

# The cab's glass lets the driver show through.
GLASS = PALETTE["glass"] + "8C"

WING_NAMES = ["Glider", "Delta", "Swept", "Biplane", "Canard", "Jet"]


def wing_panel(name, span, chord, sweep, color, y=0.0, z=0.0, side=-1):
    """A half wing hanging out of its hinge towards `side` (-1 left, +1 right)."""
    return part(name, "Box", color, (side * span / 2, y, z), (span, 0.12, chord), rotation=(0, -side * sweep, 0),
                layer=TRUCK_LAYER)


def wing_set(index, build):
    w, length = build["width"], build["length"]
    half = min(length / 2 + 0.6, 3.6)
    designs = [
        # Glider: long, straight, white with red tips.
        dict(span=half, chord=1.3, sweep=0, color="#F6F6F6", tip="#E63946"),
        # Delta: broad and strongly swept, orange.
        dict(span=half * 0.8, chord=2.4, sweep=38, color="#FF7A00", tip="#14213D"),
        # Swept: medium, swept back, silver.
        dict(span=half * 0.9, chord=1.2, sweep=25, color="#C0C7CF", tip="#4CC9F0"),
        # Biplane: two short stacked wings, yellow.
        dict(span=half * 0.75, chord=1.0, sweep=0, color="#F4C430", tip="#E63946", second=0.9),
        # Canard: main wing aft plus a small front plane, teal.
        dict(span=half * 0.85, chord=1.2, sweep=12, color="#2A9D8F", tip="#F1F1F1", canard=True),
        # Jet: short and sharply swept with tip fins, dark red.
        dict(span=half * 0.6, chord=1.6, sweep=45, color="#9B1D20", tip="#22252A", fins=True),
    ]
    d = designs[index]
    hinges = []
    for side, label in ((-1, "Left"), (1, "Right")):
        panels = [wing_panel("Panel", d["span"], d["chord"], d["sweep"], d["color"], side=side),
                  part("Tip", "Box", d["tip"], (side * (d["span"] - 0.15), 0.0, -d["span"] * 0.01 * d["sweep"]),
                       (0.3, 0.14, d["chord"] * 0.8), layer=TRUCK_LAYER)]
        if "second" in d:
            panels.append(wing_panel("Upper", d["span"], d["chord"], 0, d["color"], y=d["second"], side=side))
            panels.append(part("Strut", "Box", PALETTE["chrome"], (side * d["span"] * 0.7, d["second"] / 2, 0),
                               (0.08, d["second"], 0.08), layer=TRUCK_LAYER))
        if d.get("fins"):
            panels.append(part("Fin", "Box", d["tip"], (side * d["span"], 0.35, -0.4), (0.1, 0.7, 0.9),
                               layer=TRUCK_LAYER))
        hinges.append(obj(label, (side * w / 2, 1.7, -0.2), rotation=(0, side * 90, 0), scale=pt.FOLDED_SCALE,
                          children=panels))
        if d.get("canard"):
            hinges.append(obj("Front" + label, (side * w / 2, 1.5, length / 2 - 1.4), rotation=(0, side * 90, 0),
                              scale=pt.FOLDED_SCALE, children=[wing_panel("Panel", d["span"] * 0.4, 0.6, 0, d["color"], side=side)]))
    sides = [(h["name"], -1 if h["name"].endswith("Left") else 1) for h in hinges]
    return obj(WING_NAMES[index], components=[pt.wing_animation(sides)],
               children=hinges, active=index == 0)


def _p(name, shape, color, position, size, rotation=None, surface=None):
    return part(name, shape, color, position, size, rotation=rotation, surface=surface, layer=TRUCK_LAYER)


# Each truck's look: cab length and height (of the truck's height), body colour, the livery's band
# colour and the equipment on its back.
LOOKS = {
    "Pumper": dict(cab=2.4, cab_h=1.0, paint=PALETTE["red"], band="#F1F1F1", back="lockers"),
    "Rescue": dict(cab=3.1, cab_h=0.78, paint=PALETTE["red"], band="#F1F1F1", back="bed"),
    "Ladder": dict(cab=2.4, cab_h=1.0, paint=PALETTE["red"], band=PALETTE["chrome"], back="aerial"),
    "Tender": dict(cab=2.6, cab_h=0.92, paint=PALETTE["red"], band=PALETTE["ladder"], back="tender"),
    "Chief": dict(cab=2.3, cab_h=0.9, paint="#B3202D", band="#D4A017", back="tank"),
}


def _cab(build, look):
    """The cab: its shell, glass, lights and grille outside; a dashboard, pillars and roof lining
    inside, so the cab view looks out over a dashboard (the shell's faces are not drawn from inside)."""
    L, W = build["length"], build["width"]
    floor = build["wheel"] + 0.25
    chrome = PALETTE["chrome"]
    c, h = look["cab"], build["height"] * look["cab_h"]
    front, mid = L / 2, L / 2 - c / 2
    glass_y = floor + h * 0.66
    parts = [
        _p("Cab", "Box", look["paint"], (0, floor + h / 2, mid), (W, h, c)),
        _p("Windscreen", "Box", GLASS, (0, glass_y, front + 0.01), (W * 0.86, h * 0.4, 0.06)),
        _p("SideWindowL", "Box", GLASS, (-W / 2 - 0.01, glass_y, front - c * 0.4), (0.06, h * 0.34, c * 0.65)),
        _p("SideWindowR", "Box", GLASS, (W / 2 + 0.01, glass_y, front - c * 0.4), (0.06, h * 0.34, c * 0.65)),
        _p("Grille", "Box", chrome, (0, floor + 0.55, front + 0.02), (W * 0.5, 0.45, 0.05)),
        _p("BumperFront", "Box", chrome, (0, floor + 0.1, front + 0.12), (W + 0.1, 0.32, 0.25)),
        _p("HeadlightL", "Box", "#FFF7D6", (-W * 0.36, floor + 0.55, front + 0.03), (0.35, 0.22, 0.05), surface="Unlit"),
        _p("HeadlightR", "Box", "#FFF7D6", (W * 0.36, floor + 0.55, front + 0.03), (0.35, 0.22, 0.05), surface="Unlit"),
        _p("Band", "Box", look["band"], (0, floor + h * 0.3, mid), (W + 0.03, 0.16, c * 0.98)),
        _p("LightBar", "Box", "#8EC5FF", (0, floor + h + 0.1, front - 0.5), (W * 0.7, 0.16, 0.34), surface="Unlit"),
        _p("LightRed", "Box", "#FF3B3B", (-W * 0.24, floor + h + 0.12, front - 0.5), (0.34, 0.2, 0.36), surface="Unlit"),
        _p("LightBlue", "Box", "#3B7BFF", (W * 0.24, floor + h + 0.12, front - 0.5), (0.34, 0.2, 0.36), surface="Unlit"),
        # Inside: the dashboard under the windscreen with its glowing dials, the pillars and the roof lining.
        _p("Dashboard", "Box", "#2B2F36", (0, glass_y - h * 0.25, front - 0.3), (W * 0.92, 0.34, 0.5)),
        _p("DashTop", "Box", "#3B4048", (0, glass_y - h * 0.17, front - 0.2), (W * 0.92, 0.04, 0.3)),
        _p("Dials", "Box", "#4CC9F0", (-W * 0.22, glass_y - h * 0.22, front - 0.56), (0.42, 0.14, 0.02), surface="Unlit"),
        _p("Radio", "Box", "#57CC99", (W * 0.05, glass_y - h * 0.24, front - 0.56), (0.22, 0.08, 0.02), surface="Unlit"),
        _p("PillarL", "Box", "#22252A", (-W * 0.47, glass_y, front - 0.05), (0.05, h * 0.42, 0.05)),
        _p("PillarR", "Box", "#22252A", (W * 0.47, glass_y, front - 0.05), (0.05, h * 0.42, 0.05)),
        _p("Lining", "Box", "#8A8F98", (0, floor + h - 0.08, mid), (W * 0.94, 0.04, c * 0.96)),
    ]
    for side in (-1, 1):
        lr = "LR"[side > 0]
        parts += [
            _p(f"Mirror{lr}", "Box", "#22252A", (side * (W / 2 + 0.2), glass_y, front - 0.25), (0.08, 0.42, 0.22)),
            _p(f"MirrorArm{lr}", "Box", chrome, (side * (W / 2 + 0.1), glass_y - 0.1, front - 0.25), (0.22, 0.04, 0.04)),
            _p(f"Handle{lr}", "Box", chrome, (side * (W / 2 + 0.02), floor + h * 0.45, front - c * 0.55), (0.04, 0.05, 0.3)),
            _p(f"Step{lr}", "Box", "#5C6470", (side * (W / 2 - 0.1), floor - 0.05, front - c * 0.55), (0.35, 0.06, 0.6)),
        ]
    return parts, h


def _ladder(name, length, y, z, rise=0.0, width=0.9):
    """Two rails and rungs, tipped up by `rise` degrees about the ladder's rear end."""
    rails = [_p(f"Rail{'LR'[side > 0]}", "Box", PALETTE["ladder"], (side * width / 2, 0, length / 2), (0.1, 0.14, length))
             for side in (-1, 1)]
    rungs = [_p(f"Rung{i}", "Box", PALETTE["ladder"], (0, 0, 0.3 + i * 0.55), (width, 0.06, 0.08))
             for i in range(int((length - 0.3) / 0.55))]
    return obj(name, (0, y, z), rotation=(-rise, 0, 0), children=rails + rungs)


def _lockers(prefix, build, z0, z1, y, height, count, color="#C92E3A"):
    W = build["width"]
    step = (z1 - z0) / count
    return [_p(f"{prefix}{i}{'LR'[side > 0]}", "Box", color, (side * (W / 2 + 0.01), y, z0 + (i + 0.5) * step),
               (0.04, height, step - 0.12))
            for i in range(count) for side in (-1, 1)]


def _back(build, look, cab_h):
    """What stands behind the cab, by the truck's kind."""
    L, W, H = build["length"], build["width"], build["height"]
    floor = build["wheel"] + 0.25
    chrome, paint, band = PALETTE["chrome"], look["paint"], look["band"]
    rear, cab_back = -L / 2, L / 2 - look["cab"]
    length = cab_back - rear - 0.1
    mid = rear + length / 2
    kind = look["back"]
    parts = [_p("BumperRear", "Box", chrome, (0, floor + 0.1, rear - 0.1), (W + 0.1, 0.28, 0.2)),
             _p("TailL", "Box", "#FF3B3B", (-W * 0.4, floor + 0.45, rear - 0.01), (0.3, 0.2, 0.04), surface="Unlit"),
             _p("TailR", "Box", "#FF3B3B", (W * 0.4, floor + 0.45, rear - 0.01), (0.3, 0.2, 0.04), surface="Unlit")]
    if kind == "lockers":
        # Compact pumper: a tall equipment box with roller lockers, a pump panel, a hose reel and a short ladder.
        h = H * 0.92
        parts += [_p("Box", "Box", paint, (0, floor + h / 2, mid), (W, h, length)),
                  _p("BoxBand", "Box", band, (0, floor + H * 0.3, mid), (W + 0.03, 0.16, length))]
        parts += _lockers("Locker", build, rear + 0.3, cab_back - 1.0, floor + h * 0.55, h * 0.6, 2)
        for side in (-1, 1):
            lr = "LR"[side > 0]
            parts += [_p(f"PumpPanel{lr}", "Box", chrome, (side * (W / 2 + 0.02), floor + h * 0.5, cab_back - 0.5),
                         (0.04, h * 0.6, 0.8)),
                      _p(f"Gauge{lr}", "Cylinder", "#F1F1F1", (side * (W / 2 + 0.05), floor + h * 0.65, cab_back - 0.5),
                         (0.22, 0.02, 0.22), rotation=(0, 0, 90))]
        parts += [_p("HoseReel", "Cylinder", "#9B1D20", (0, floor + h + 0.3, rear + 0.8), (0.6, 0.5, 0.6), rotation=(0, 0, 90)),
                  _p("RearStep", "Box", "#5C6470", (0, floor - 0.05, rear - 0.3), (W * 0.8, 0.06, 0.5))]
        parts.append(_ladder("Ladder", length * 0.75, floor + h + 0.12, rear + 1.4))
    elif kind == "bed":
        # Rescue pickup: an open bed with low sides, a tool chest, a stretcher, a roof rack with spotlights
        # and a push bar on the front.
        side_h = 0.7
        parts += [_p("BedFloor", "Box", "#5C6470", (0, floor + 0.2, mid), (W * 0.96, 0.1, length))]
        for side in (-1, 1):
            lr = "LR"[side > 0]
            parts += [_p(f"BedSide{lr}", "Box", paint, (side * (W / 2 - 0.06), floor + 0.2 + side_h / 2, mid),
                         (0.12, side_h, length)),
                      _p(f"BedRail{lr}", "Box", chrome, (side * (W / 2 - 0.06), floor + 0.3 + side_h, mid), (0.08, 0.08, length)),
                      _p(f"Chevron{lr}", "Box", PALETTE["ladder"], (side * (W / 2 + 0.005), floor + 0.55, rear + 0.6),
                         (0.03, 0.3, 0.9))]
        parts += [_p("Tailgate", "Box", paint, (0, floor + 0.2 + side_h / 2, rear + 0.06), (W * 0.96, side_h, 0.12)),
                  _p("TailgateStripe", "Box", PALETTE["ladder"], (0, floor + 0.55, rear - 0.01), (W * 0.8, 0.14, 0.03)),
                  _p("ToolChest", "Box", chrome, (0, floor + 0.55, cab_back - 0.4), (W * 0.9, 0.6, 0.6)),
                  _p("Stretcher", "Box", "#F1F1F1", (W * 0.2, floor + 0.35, mid - 0.3), (0.6, 0.15, 1.9)),
                  _p("Cylinders", "Cylinder", "#F4C430", (-W * 0.25, floor + 0.45, mid - 0.3), (0.35, 0.9, 0.35),
                     rotation=(90, 0, 0)),
                  _p("PushBar", "Box", "#22252A", (0, floor + 0.45, L / 2 + 0.3), (W * 0.8, 0.6, 0.08)),
                  _p("Winch", "Box", "#5C6470", (0, floor + 0.12, L / 2 + 0.3), (0.6, 0.22, 0.2))]
        roof = floor + cab_h + 0.05
        parts += [_p("RoofRack", "Box", "#22252A", (0, roof + 0.06, L / 2 - look["cab"] * 0.6), (W * 0.9, 0.06, 1.4))]
        parts += [_p(f"Spot{i}", "Cylinder", "#FFF7D6", (x, roof + 0.22, L / 2 - look["cab"] * 0.6 - 0.6), (0.26, 0.1, 0.26),
                     rotation=(90, 0, 0), surface="Unlit") for i, x in enumerate((-0.6, 0.6))]
    elif kind == "aerial":
        # Ladder truck: a low body with lockers, a turntable at the rear and the long ladder over the cab,
        # outrigger feet at the back corners.
        h = H * 0.62
        parts += [_p("Box", "Box", paint, (0, floor + h / 2, mid), (W, h, length)),
                  _p("BoxBand", "Box", band, (0, floor + h * 0.85, mid), (W + 0.03, 0.14, length))]
        parts += _lockers("Locker", build, rear + 0.3, cab_back - 0.2, floor + h * 0.45, h * 0.55, 4)
        parts += [_p("Turntable", "Cylinder", "#5C6470", (0, floor + h + 0.15, rear + 1.3), (1.8, 0.15, 1.8)),
                  _p("Pedestal", "Box", chrome, (0, floor + h + 0.55, rear + 1.3), (0.9, 0.7, 0.9)),
                  _p("LadderRest", "Box", "#22252A", (0, floor + cab_h + 0.3, L / 2 - 0.9), (1.1, 0.6, 0.2))]
        parts.append(_ladder("Ladder", L - 0.8, floor + h + 0.95, rear + 1.0, rise=-2, width=1.0))
        parts.append(_ladder("LadderFly", L - 2.2, floor + h + 1.15, rear + 1.6, rise=-2, width=0.8))
        for side in (-1, 1):
            lr = "LR"[side > 0]
            parts += [_p(f"Outrigger{lr}", "Box", PALETTE["ladder"], (side * (W / 2 + 0.1), floor - 0.05, rear + 1.3),
                         (0.3, 0.4, 0.5))]
    elif kind == "tender":
        # Airport crash tender: a tall, wide tank body, a roof monitor on the cab, a bumper turret, a
        # yellow band all round and chevrons at the back.
        h = H * 1.05
        parts += [_p("Box", "Box", paint, (0, floor + h / 2, mid), (W, h, length)),
                  _p("BoxBand", "Box", band, (0, floor + H * 0.3, mid), (W + 0.03, 0.3, length)),
                  _p("TankTop", "Cylinder", paint, (0, floor + h, mid), (W * 0.96, length / 2, 0.5), rotation=(90, 0, 0)),
                  _p("Walkway", "Box", "#5C6470", (0, floor + h + 0.27, mid), (0.8, 0.05, length * 0.9))]
        parts += _lockers("Locker", build, rear + 0.2, cab_back - 0.2, floor + h * 0.55, h * 0.45, 3, "#C0C7CF")
        roof = floor + cab_h
        parts += [_p("Monitor", "Cylinder", chrome, (0, roof + 0.25, L / 2 - 1.1), (0.5, 0.25, 0.5)),
                  _p("Nozzle", "Cylinder", chrome, (0, roof + 0.5, L / 2 - 0.6), (0.18, 0.55, 0.18), rotation=(75, 0, 0)),
                  _p("BumperTurret", "Cylinder", chrome, (0, floor + 0.4, L / 2 + 0.35), (0.14, 0.3, 0.14),
                     rotation=(90, 0, 0))]
        for i in range(3):
            parts.append(_p(f"Chevron{i}", "Box", PALETTE["ladder"] if i % 2 == 0 else "#22252A",
                            (-W * 0.3 + i * W * 0.3, floor + h * 0.5, rear - 0.02), (0.3, h * 0.5, 0.03), rotation=(0, 0, 30)))
    else:
        # Chief's fast tanker: a round tank on cradles, a walkway on top, twin exhaust stacks and a spoiler.
        r = min(W, build["height"]) * 0.42
        parts += [_p("Tank", "Cylinder", chrome, (0, floor + 0.25 + r, mid), (2 * r, length / 2 - 0.1, 2 * r),
                     rotation=(90, 0, 0)),
                  _p("TankBand", "Cylinder", paint, (0, floor + 0.25 + r, mid), (2 * r + 0.04, 0.25, 2 * r + 0.04),
                     rotation=(90, 0, 0)),
                  _p("TankBandRear", "Cylinder", look["band"], (0, floor + 0.25 + r, rear + 0.5), (2 * r + 0.04, 0.08, 2 * r + 0.04),
                     rotation=(90, 0, 0)),
                  _p("Walkway", "Box", "#5C6470", (0, floor + 0.3 + 2 * r, mid), (0.6, 0.05, length * 0.7)),
                  _p("Spoiler", "Box", "#22252A", (0, floor + 0.4 + 2 * r, rear + 0.3), (W * 0.9, 0.06, 0.5)),
                  _p("Skirt", "Box", paint, (0, floor + 0.2, mid), (W, 0.35, length))]
        for side in (-1, 1):
            lr = "LR"[side > 0]
            parts += [_p(f"Stack{lr}", "Cylinder", chrome, (side * (W / 2 - 0.15), floor + cab_h + 0.2, L / 2 - look["cab"] - 0.1),
                         (0.16, 0.7, 0.16)),
                      _p(f"Fin{lr}", "Box", "#22252A", (side * W * 0.4, floor + 0.6 + 2 * r, rear + 0.3), (0.05, 0.4, 0.4))]
    return parts


def body(build):
    """A fire truck of its kind: chassis, cab and the equipment behind it, in its livery."""
    L, W = build["length"], build["width"]
    floor = build["wheel"] + 0.25
    look = LOOKS[build["name"]]
    parts = [_p("Chassis", "Box", "#2B2F36", (0, floor, 0), (W * 0.8, 0.35, L * 0.96))]
    cab, cab_h = _cab(build, look)
    parts += cab + _back(build, look, cab_h)
    # Dark wheel wells on the sides, so the wheels sit in the body.
    r = build["wheel"]
    for label, x, z in wheel_positions(build):
        parts.append(_p(f"Well{label}", "Box", "#22252A", ((1 if x > 0 else -1) * (W / 2 + 0.02), (3 * r + 0.37) / 2, z),
                        (0.03, r - 0.1, 2 * r + 0.3)))
    return obj("Body", children=parts)


def wheel_positions(build):
    L, W, r = build["length"], build["width"], build["wheel"]
    front, rear = L / 2 - 1.1, -L / 2 + 1.2
    x = W / 2 - 0.25
    # Order: front left, front right, rear left, rear right (the car controller steers 0 and 1).
    return [("FL", -x, front), ("FR", x, front), ("RL", -x, rear), ("RR", x, rear)]


def wheels(build):
    r = build["wheel"]
    colliders, meshes = [], []
    for label, x, z in wheel_positions(build):
        colliders.append(obj(f"Wheel{label}", (x, r + 0.3, z), components=[pt.wheel_collider(build)]))
        meshes.append(obj(f"Mesh{label}", (x, r, z), children=[
            part("Tyre", "Cylinder", PALETTE["tyre"], (0, 0, 0), (2 * r, 0.2, 2 * r), rotation=(0, 0, 90),
                 layer=TRUCK_LAYER),
            part("Hub", "Cylinder", PALETTE["chrome"], (0.21 if x > 0 else -0.21, 0, 0), (r, 0.02, r),
                 rotation=(0, 0, 90), layer=TRUCK_LAYER),
        ]))
    return obj("WheelColliders", children=colliders), obj("WheelMeshes", children=meshes)


def figure(name, position, shirt, active=True, seated=True, extra=None):
    skin, trousers = "#F1C27D", "#2E4057"
    kids = [
        part("Torso", "Box", shirt, (0, 0.45, 0), (0.5, 0.6, 0.3), layer=TRUCK_LAYER),
        part("Head", "Sphere", skin, (0, 0.95, 0), (0.34, 0.36, 0.34), layer=TRUCK_LAYER),
        part("Helmet", "Sphere", PALETTE["ladder"], (0, 1.06, 0), (0.38, 0.2, 0.38), layer=TRUCK_LAYER),
        part("Thighs", "Box", trousers, (0, 0.1, 0.22 if seated else 0), (0.46, 0.18, 0.48), layer=TRUCK_LAYER),
    ]
    if extra:
        kids += extra
    return obj(name, position, children=kids, active=active)


def limb(name, at, first, second, color, second_dir):
    """A two-bone limb for the driver's IK: the joint objects carry the segments drawn between them.
    The upper bone points along +z; the lower one along `second_dir`."""
    mid = [v * second for v in second_dir]
    size = [second if d else 0.1 for d in second_dir]
    lower = obj(name + "Lower", (0, 0, first), children=[
        part("Segment", "Box", color, [v / 2 for v in mid], size, layer=TRUCK_LAYER),
        obj(name + "End", mid, children=[part("Tip", "Box", "#F1C27D" if "Arm" in name else "#22252A", (0, 0, 0),
                                                (0.11, 0.11, 0.13), layer=TRUCK_LAYER)]),
    ])
    return obj(name + "Upper", at, children=[
        part("Segment", "Box", color, (0, 0, first / 2), (0.11, 0.11, first), layer=TRUCK_LAYER), lower])


def driver(build):
    L, W, r = build["length"], build["width"], build["wheel"]
    floor = r + 0.25
    seat = (-W * 0.22, floor + 0.55, L / 2 - 1.15)
    root = f"Truck{TRUCKS.index(build)}/Driver"
    wheel_obj = obj("SteeringWheel", (0, 0.75, 0.55), rotation=(-30, 0, 0), children=[
        part("Rim", "Cylinder", "#22252A", (0, 0, 0), (0.42, 0.02, 0.42), rotation=(90, 0, 0), layer=TRUCK_LAYER),
        part("Hub", "Box", "#5C6470", (0, 0, -0.02), (0.1, 0.1, 0.05), layer=TRUCK_LAYER),
    ])
    # The hands holder turns with the wheel; the hand goals ride on it at the rim.
    hands = obj("Hands", (0, 0.75, 0.55), rotation=(-30, 0, 0), children=[
        obj("IK_RightHand", (0.19, 0.0, -0.02)),
        obj("IK_LeftHand", (-0.19, 0.0, -0.02)),
    ])
    pedals = [
        part("PedalGas", "Box", "#5C6470", (0.12, -0.25, 0.75), (0.08, 0.14, 0.04), layer=TRUCK_LAYER,
             children=[obj("IK_RightFoot", (0, 0.05, -0.05))]),
        part("PedalBrake", "Box", "#5C6470", (-0.12, -0.25, 0.75), (0.08, 0.14, 0.04), layer=TRUCK_LAYER,
             children=[obj("IK_LeftFoot", (0, 0.05, -0.05))]),
    ]
    limbs = [
        limb("LeftArm", (-0.27, 0.68, 0), 0.3, 0.3, "#E63946", (0, 0, 1)),
        limb("RightArm", (0.27, 0.68, 0), 0.3, 0.3, "#E63946", (0, 0, 1)),
        limb("LeftLeg", (-0.12, 0.12, 0.05), 0.42, 0.42, "#2E4057", (0, -1, 0)),
        limb("RightLeg", (0.12, 0.12, 0.05), 0.42, 0.42, "#2E4057", (0, -1, 0)),
    ]
    d = figure("Driver", seat, "#E63946", extra=[wheel_obj, hands] + pedals + limbs)
    d["children"] = [c for c in d["children"] if c["name"] != "Thighs"]
    d["components"] = pt.driver_components(root)
    return d


def passengers(build):
    L, W, r = build["length"], build["width"], build["wheel"]
    floor = r + 0.25
    shirts = ["#2A9D8F", "#B8B8D1", "#F4A6A6"]
    return obj("Passengers", children=[
        figure(f"Passenger{i}", (W * 0.22 if i == 0 else (-0.3 + 0.6 * (i - 1)), floor + 0.55,
                                 L / 2 - 1.15 - (0 if i == 0 else 0.9)), shirts[i], active=False)
        for i in range(3)])


def effects(build):
    L, W, r = build["length"], build["width"], build["wheel"]
    floor = r + 0.25
    exhausts = [pt.particles(f"Exhaust{i}", (side * 0.6, floor + 0.6, -L / 2 - 0.3), "exhaust")
                for i, side in enumerate((-1, 1))]
    boost = obj("Boost", children=[
        part("NozzleL", "Cylinder", "#5C6470", (-0.6, floor + 0.6, -L / 2 - 0.1), (0.35, 0.15, 0.35),
             rotation=(90, 0, 0), layer=TRUCK_LAYER),
        part("NozzleR", "Cylinder", "#5C6470", (0.6, floor + 0.6, -L / 2 - 0.1), (0.35, 0.15, 0.35),
             rotation=(90, 0, 0), layer=TRUCK_LAYER),
        pt.propeller("Turbine", (0, floor + 0.6, -L / 2 - 0.15)),
    ] + exhausts)
    boost_flame = obj("BoostParticle", active=False, children=[
        pt.particles("Flame", (0, floor + 0.6, -L / 2 - 0.5), "boost")])
    brake = obj("BrakeParticle", active=False, components=[pt.auto_deactivate(1.2)], children=[
        pt.particles("Puff", (0, floor + H_of(build), 0), "brake", backwards=False)])
    sparks = pt.particles("ContactSparks", (0, 0.4, L / 2), "sparks", playing=False, backwards=False)
    return [boost, boost_flame, brake, sparks]


def H_of(build):
    return build["height"]


def shadows(build):
    L, W = build["length"], build["width"]
    span = 2 * min(L / 2 + 0.6, 3.6) + W
    quads = [
        part("Shadow", "Box", "#00000059", (0, 0.04, 0), (W + 0.4, 0.02, L + 0.4), layer=TRUCK_LAYER),
        part("ShadowWings", "Box", "#00000059", (0, 0.04, -0.2), (span, 0.02, L * 0.6), active=False,
             layer=TRUCK_LAYER),
    ]
    for quad in quads:
        quad["components"].append(comp("GroundShadow", reach=4, groundLayers=~(1 << TRUCK_LAYER)))
    return quads


def cams(build):
    L, r = build["length"], build["wheel"]
    floor = r + 0.25
    return obj("Cams", children=[
        obj("ChaseView"),
        # The driver's eyes, just ahead of their head: the dashboard, the hands on the wheel and the road.
        obj("HoodView", (-build["width"] * 0.22, floor + 1.6, L / 2 - 1.0), rotation=(12, 0, 0), active=False,
            components=[pt.view_camera()]),
        # Level with the middle of the truck, so the whole truck sits in the middle of the screen.
        obj("SideView", (-9.5, 2.6, 0), rotation=(8, 90, 0), active=False, components=[pt.view_camera()]),
        obj("TopView", (0, 14, -10), rotation=(45, 0, 0), active=False, components=[pt.view_camera()]),
    ])


def truck(number):
    build = TRUCKS[number]
    L, W, H, r = build["length"], build["width"], build["height"], build["wheel"]
    floor = r + 0.25
    wheel_colliders, wheel_meshes = wheels(build)
    root = f"Truck{number}"
    span = 2 * min(L / 2 + 0.6, 3.6) + W
    children = [body(build), wheel_colliders, wheel_meshes, driver(build), passengers(build),
                obj("Wings", children=[wing_set(i, build) for i in range(6)])]
    children += shadows(build)
    children.append(obj("WingsColliders", (0, 1.7, -0.2), active=False,
                        components=[comp("BoxCollider", size=[span, 0.15, 1.6])]))
    children += effects(build)
    children.append(cams(build))
    children.append(robot.out_position(build))
    names = [w for w in WING_NAMES]
    comps = [
        # The centre of mass sits at axle height and the wheels push close to it, so a truck at full lock
        # slides wide instead of rolling over.
        comp("Rigidbody", mass=build["mass"], drag=0.05, angularDrag=0.5, interpolation=1, collisionDetectionMode=1,
             automaticCenterOfMass=False, centerOfMass=[0, CENTRE_OF_MASS_HEIGHT, 0]),
        comp("BoxCollider", center=[0, floor + H / 2 + 0.05, 0], size=[W, H + 0.2, L]),
        comp("ControlsSwitcher", switchControlsKey="",  # F is the FLY button's shortcut
             wheelColliders=[ref(f"{root}/WheelColliders/Wheel{n}") for n, _, _ in wheel_positions(build)],
             WingsColliders=ref(f"{root}/WingsColliders"),
             carWheelSetting=dict(mass=40, suspensionDistance=0.3, forceApplyDistance=FORCE_APPLY_HEIGHT,
                                  spring=build["mass"] * SPRING_PER_KG, damper=build["mass"] * DAMPER_PER_KG, targetPos=0),
             aeroplaneWheelSetting=dict(mass=0.05, suspensionDistance=0.25, forceApplyDistance=0.1,
                                        spring=build["fly_mass"] * 40, damper=build["fly_mass"] * 6, targetPos=0.5),
             carRigidbodySettings=dict(mass=build["mass"], drag=0.05, angularDrag=0.5),
             aeroplaneRigidbodySettings=dict(mass=build["fly_mass"], drag=FLY_DRAG, angularDrag=0.6),
             PassangerSitting=[ref(f"{root}/Passengers/Passenger{i}") for i in range(3)],
             Shadow=ref(f"{root}/Shadow"), ShadowWings=ref(f"{root}/ShadowWings"),
             BrakeParticle=ref(f"{root}/BrakeParticle"), contactSparkeObj=ref(f"{root}/ContactSparks"),
             Boost=ref(f"{root}/Boost"), BoostParticle=ref(f"{root}/BoostParticle"),
             Wings=[ref(f"{root}/Wings/{n}") for n in names],
             Cams=[ref(f"{root}/Cams/{n}") for n in ("ChaseView", "HoodView", "SideView", "TopView")],
             currentControl=0),
    ]
    comps += pt.car_components(build, root, [f"{root}/WheelColliders/Wheel{n}" for n, _, _ in wheel_positions(build)],
                               [f"{root}/WheelMeshes/Mesh{n}" for n, _, _ in wheel_positions(build)])
    comps += [
        comp("FlightModel", enabled=False, **flight_model(build)),
        comp("FlightInput", enabled=False, Cs=ref(root), **FLIGHT_STICK),
        comp("RCC_EnterExitCar", getOutPosition=ref(f"{root}/getOutPosition"), playerIn=ref(f"{root}/Driver")),
    ]
    return obj(root, components=comps, children=children, layer=TRUCK_LAYER, tag="Player")


def templates():
    return {"templates": [truck(i) for i in range(len(TRUCKS))]}


def opened_wings(build):
    """The six wing sets spread out, without their animation, for the models shown off in the menu
    and the garage (the chosen one is shown)."""
    sets = []
    for i in range(len(WING_NAMES)):
        wings = wing_set(i, build)
        wings.pop("components", None)
        for hinge in wings["children"]:
            hinge["rotation"] = [0, 0, 0]
            hinge["scale"] = [1, 1, 1]
        sets.append(wings)
    return obj("Wings", children=sets)


def showcase(number):
    """A model of a truck for the main menu, turning slowly by the fire station: the body, its wheels
    and its wing sets opened out, without any of the playable truck's components."""
    build = TRUCKS[number]
    _, meshes = wheels(build)
    return obj(f"Truck{number}", components=[comp("Spin", degreesPerSecond=14)], active=number == 0,
               children=[body(build), meshes, opened_wings(build)] + shadows(build)[:1])
