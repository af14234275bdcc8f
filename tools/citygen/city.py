"""The first district: a grid of blocks along a long straight boulevard, open fields at both ends for
take-off and landing, a river along the east side with two bridges, a park with a lake, a ramp, the
fire station where the player starts, and coins along the roads."""
import math
import random

from common import BUILDINGS, PALETTE, comp, obj, part

BLOCK = 60.0        # block size, metres
ROAD = 12.0         # road width
PITCH = BLOCK + ROAD
COLUMNS = [-2, -1, 1, 2]   # block columns west and east of the boulevard (x = 0)
ROWS = range(0, 5)         # block rows north of the fire station
CITY_LAYER = 8
PROP_LAYER = 10


def block_centre(col, row):
    # Column 1 is the first block east of the boulevard; blocks sit between road centre lines.
    x = (abs(col) - 0.5) * PITCH * (1 if col > 0 else -1)
    z = row * PITCH + PITCH / 2
    return x, z


# How far above a surface a truck still counts as on it, for landing (the truck's own box starts about
# 0.7 m above its wheels' contact).
LANDING_REACH = 2.4


def landing_zone(name, height):
    """A trigger over the top of a box part of the given height, in the part's own scaled space, so a
    flying truck that settles on the roof gets its wheels back."""
    return obj(name, (0, 0.5 + LANDING_REACH / 2 / height, 0), scale=(1, LANDING_REACH / height, 1),
               components=[comp("BoxCollider", isTrigger=True)])


def building(name, x, z, w, d, h, color):
    return part(name, "Box", color, (x, h / 2, z), (w, h, d), surface="Building", collider=True, layer=CITY_LAYER,
                children=[landing_zone("Roof", h)])


def tree(name, x, z):
    return obj(name, (x, 0, z), children=[
        part("Trunk", "Cylinder", "#8B5A2B", (0, 1, 0), (0.4, 1, 0.4), layer=PROP_LAYER),
        part("Crown", "Cone", "#3E8E41", (0, 3.2, 0), (2.6, 3.2, 2.6), layer=PROP_LAYER),
    ])


def lamp(name, x, z):
    return obj(name, (x, 0, z), children=[
        part("Pole", "Cylinder", "#5C6470", (0, 2.5, 0), (0.18, 2.5, 0.18), layer=PROP_LAYER),
        part("Head", "Box", PALETTE["window_lit"], (0, 5.05, 0), (0.6, 0.2, 0.35), surface="Unlit", layer=PROP_LAYER),
    ])


def bench(name, x, z, yaw):
    wood, metal = "#A0673A", "#5C6470"
    return obj(name, (x, 0, z), rotation=(0, yaw, 0), children=[
        part("Seat", "Box", wood, (0, 0.45, 0), (1.8, 0.08, 0.5), layer=PROP_LAYER),
        part("Back", "Box", wood, (0, 0.8, -0.22), (1.8, 0.4, 0.06), layer=PROP_LAYER),
        part("LegL", "Box", metal, (-0.8, 0.22, 0), (0.08, 0.44, 0.45), layer=PROP_LAYER),
        part("LegR", "Box", metal, (0.8, 0.22, 0), (0.08, 0.44, 0.45), layer=PROP_LAYER),
    ])


def city_block(col, row, rng):
    cx, cz = block_centre(col, row)
    children = [part("Sidewalk", "Box", PALETTE["sidewalk"], (0, 0.06, 0), (BLOCK, 0.12, BLOCK))]
    if (col, row) == (-1, 2):
        return park(cx, cz, children, rng)
    # Four to six buildings around the block's edge, with a yard in the middle.
    spots = [(-15, -15), (15, -15), (-15, 15), (15, 15), (0, -17), (0, 17)]
    rng.shuffle(spots)
    for i, (bx, bz) in enumerate(spots[: rng.randint(4, 6)]):
        w, d = rng.uniform(14, 22), rng.uniform(14, 20)
        h = rng.choice([9, 12, 15, 18, 24, 30, 36])
        children.append(building(f"Building{i}", bx, bz, w, d, h, rng.choice(BUILDINGS)))
    children.append(tree("Tree", 0, 0))
    return obj(f"Block_{col}_{row}", (cx, 0, cz), children=children)


def park(cx, cz, children, rng):
    children[0] = part("Lawn", "Box", "#7ACB52", (0, 0.05, 0), (BLOCK, 0.1, BLOCK))
    children.append(water("Lake", 0, 0, 30, 24))
    for i in range(8):
        a, b = rng.uniform(-26, 26), rng.uniform(-26, 26)
        if abs(a) > 18 or abs(b) > 15:
            children.append(tree(f"Tree{i}", a, b))
    return obj("Park", (cx, 0, cz), children=children)


# The water's trigger reaches this far above the surface: a truck's body rides on its wheels about
# 0.6 m up, so one that drives in is caught.
WATER_REACH = 1.2
# Under a bridge the trigger stops below the deck, and it leaves this much clear on each side of the
# deck's centre line, so a truck on the deck (rails, overhang and a swerve included) never touches it.
DECK_CLEAR = 7.5
UNDER_DECK_REACH = 0.3


def water(name, x, z, w, d, depth=3.0, bridges=()):
    """A water surface whose volume is a trigger tagged Respawn: a truck that drives in is recovered.
    `bridges` are the local z of decks across it, kept out of the trigger."""
    kids = [
        part("Shore", "Box", PALETTE["water_shallow"], (0, 0.11, 0), (w + 3, 0.02, d + 3), surface="Water"),
        part("Surface", "Box", PALETTE["water_deep"], (0, 0.12, 0), (w, 0.02, d), surface="Water"),
    ]
    # Stretches along z: open water up to WATER_REACH, and under each deck only up to UNDER_DECK_REACH.
    stretches, start = [], -d / 2
    for bz in sorted(bridges):
        stretches += [(start, bz - DECK_CLEAR, WATER_REACH), (bz - DECK_CLEAR, bz + DECK_CLEAR, UNDER_DECK_REACH)]
        start = bz + DECK_CLEAR
    stretches.append((start, d / 2, WATER_REACH))
    for i, (z0, z1, reach) in enumerate(stretches):
        kids.append(obj("Volume" if len(stretches) == 1 else f"Volume{i}", (0, (reach - depth) / 2, (z0 + z1) / 2),
                        scale=(w, depth + reach, z1 - z0), tag="Respawn", components=[comp("BoxCollider", isTrigger=True)]))
    return obj(name, (x, 0, z), children=kids)


def road(name, position, scale):
    """A stretch of asphalt; the tag lets the automation's driver find its way along the roads."""
    r = part(name, "Box", PALETTE["asphalt"], position, scale)
    r["tag"] = "Road"
    return r


def roads():
    out = []
    north = max(ROWS) * PITCH + PITCH
    # The boulevard: the long take-off straight from the southern field to the northern one.
    out.append(road("Boulevard", (0, 0.02, 230), (ROAD + 4, 0.04, 700)))
    for i in range(-10, 58):
        out.append(part(f"Dash{i}", "Box", PALETTE["marking"], (0, 0.05, i * 10), (0.3, 0.02, 4), layer=PROP_LAYER))
    for side in (-1, 1):
        out.append(part(f"Edge{side}", "Box", PALETTE["marking_yellow"], (side * 7.4, 0.05, 230), (0.25, 0.02, 700),
                        layer=PROP_LAYER))
    # Avenues parallel to the boulevard and streets across it.
    for c in (-2, -1, 1, 2):
        x = c * PITCH
        out.append(road(f"Avenue{c}", (x, 0.02, north / 2), (ROAD, 0.04, north)))
    for r in range(0, max(ROWS) + 2):
        z = r * PITCH
        out.append(road(f"Street{r}", (0, 0.025, z), (4 * PITCH + ROAD, 0.04, ROAD)))
    return out


def fire_station():
    red, chrome = PALETTE["red"], PALETTE["chrome"]
    return obj("FireStation", (-24, 0, -40), children=[
        part("Hall", "Box", "#F4A6A6", (0, 5, 0), (24, 10, 18), surface="Building", collider=True, layer=CITY_LAYER,
             children=[landing_zone("Roof", 10)]),
        part("Door", "Box", PALETTE["window_dark"], (12.05, 3.5, 0), (0.2, 7, 10)),
        part("Sign", "Box", red, (12.1, 8.5, 0), (0.2, 1.4, 12)),
        part("Tower", "Box", red, (-8, 9, -6), (5, 18, 5), surface="Building", collider=True, layer=CITY_LAYER),
        part("Apron", "Box", chrome, (17, 0.04, 0), (10, 0.04, 14)),
    ])


# The river runs from north of the southern houses to the downtown plaza.
RIVER_X, RIVER_Z, RIVER_LENGTH = 215, 228, 736
BRIDGES_Z = (36, 324)
HARBOUR_BASIN = (470, 200, 80, 560)  # x, z, width, depth: the water the harbour's quays face
GROUND = 1400.0   # the ground's side, metres
GROUND_Z = 200.0  # its centre along the boulevard


DECK_TOP, DECK_LENGTH = 0.8, 46
RAMP_RUN = 8.0


def approach(name, deck_end, z, side):
    """A ramp from the ground up to a bridge deck's end (`side` -1 west of the deck, 1 east). Its top
    meets the deck's top edge flush, so the wheels roll on instead of striking a kerb; its low end
    runs on below the ground."""
    slope = math.atan2(DECK_TOP, RAMP_RUN)
    length = math.hypot(RAMP_RUN, DECK_TOP) + 0.6
    thick = 0.4
    top_x = deck_end + side * math.cos(slope) * length / 2
    top_y = DECK_TOP - math.sin(slope) * length / 2
    centre = (top_x - side * math.sin(slope) * thick / 2, top_y - math.cos(slope) * thick / 2, z)
    return part(name, "Box", PALETTE["asphalt"], centre, (length, thick, 12),
                rotation=(0, 0, -side * math.degrees(slope)), collider=True)


def fields():
    out = []
    # Open grass all round; the river to the east.
    out.append(part("Ground", "Box", PALETTE["grass"], (0, -0.5, GROUND_Z), (GROUND, 1, GROUND), collider=True))
    out.append(obj("SouthField", (0, 0, -120), children=[
        part("Strip", "Box", "#5AAE3A", (0, 0.01, 0), (80, 0.02, 120)),
    ]))
    out.append(obj("NorthField", (0, 0, 480), children=[
        part("Strip", "Box", "#5AAE3A", (0, 0.01, 0), (160, 0.02, 200)),
    ]))
    # The river with two bridges; its water recovers a truck that drives or falls in.
    out.append(water("River", RIVER_X, RIVER_Z, 40, RIVER_LENGTH, depth=4, bridges=[z - RIVER_Z for z in BRIDGES_Z]))
    for i, z in enumerate(BRIDGES_Z):
        deck = part("Deck", "Box", PALETTE["sidewalk"], (0, DECK_TOP - 0.2, 0), (DECK_LENGTH, 0.4, 12), collider=True)
        deck["tag"] = "Road"
        out.append(obj(f"Bridge{i}", (RIVER_X, 0, z), children=[
            deck,
            part("RailN", "Box", PALETTE["chrome"], (0, 1.3, 5.8), (DECK_LENGTH, 1, 0.3), collider=True),
            part("RailS", "Box", PALETTE["chrome"], (0, 1.3, -5.8), (DECK_LENGTH, 1, 0.3), collider=True),
        ]))
        out.append(approach(f"Approach{i}W", RIVER_X - DECK_LENGTH / 2, z, -1))
        out.append(approach(f"Approach{i}E", RIVER_X + DECK_LENGTH / 2, z, 1))
        # The street from the district's east avenue out to the bridge.
        east_avenue = max(COLUMNS) * PITCH + ROAD / 2
        out.append(road(f"BridgeStreet{i}", ((east_avenue + 186) / 2, 0.025, z), (186 - east_avenue + 1, 0.04, ROAD)))
    # A jump ramp beside the boulevard.
    out.append(part("Ramp", "Box", PALETTE["ladder"], (-40, 0.9, -100), (8, 0.4, 16), rotation=(-12, 0, 0),
                    collider=True))
    # Ground contact for landing: one volume over the whole district, so crossing from one patch of
    # ground to the next never reads as leaving the ground.
    out.append(obj("LandingZone", (0, LANDING_REACH / 2 - 0.3, GROUND_Z), scale=(GROUND, LANDING_REACH, GROUND),
                   components=[comp("BoxCollider", isTrigger=True)]))
    return out


def coin(name, position, size=1.2):
    """A coin to pick up. Turning, its lit faces catch the sun and flash; the rim and the star stay
    bright. The disc turns, not the coin: a trigger that moved every frame would cost a broadphase
    update."""
    return obj(name, position, tag="Coin", children=[
        obj("Disc", rotation=(0, 0, 90), components=[comp("Spin", degreesPerSecond=150)], children=[
            part("Face", "Cylinder", PALETTE["coin"], (0, 0, 0), (size, 0.08, size), layer=PROP_LAYER),
            part("Rim", "Cylinder", "#E0A800", (0, 0, 0), (size * 1.1, 0.06, size * 1.1), surface="Unlit",
                 layer=PROP_LAYER),
            part("Star", "Cylinder", "#FFF3B0", (0, 0, 0), (size * 0.42, 0.1, size * 0.42), surface="Unlit",
                 layer=PROP_LAYER),
        ]),
    ], components=[comp("SphereCollider", isTrigger=True, radius=size)])


def coins():
    spots = [(0, z) for z in range(-30, 350, 20)]
    spots += [(x, r * PITCH) for r in (1, 3) for x in range(-120, 121, 24) if abs(x) > 8]
    return [coin(f"Coin{i}", (x, 1.2, z)) for i, (x, z) in enumerate(spots)]


def street_furniture(rng):
    out = []
    for i, z in enumerate(range(-20, 360, 36)):
        out.append(lamp(f"LampW{i}", -8.5, z))
        out.append(lamp(f"LampE{i}", 8.5, z + 18))
    for i, z in enumerate(range(16, 340, 72)):
        out.append(bench(f"BenchW{i}", -9.2, z, 90))
        out.append(bench(f"BenchE{i}", 9.2, z + 30, -90))
    bx, bz, bw, bd = HARBOUR_BASIN
    for i in range(24):
        x = rng.choice([-1, 1]) * rng.uniform(260, 600)
        z = rng.uniform(-200, 650)
        if abs(x - bx) > bw / 2 + 2 or abs(z - bz) > bd / 2 + 2:  # none in the harbour's water
            out.append(tree(f"FarTree{i}", x, z))
    return out


def district():
    rng = random.Random(7)
    objects = fields() + roads()
    objects.append(fire_station())
    for col in COLUMNS:
        for row in ROWS:
            objects.append(city_block(col, row, rng))
    objects += street_furniture(rng)
    objects.append(obj("Coins", children=coins()))
    return {"objects": [obj("City", children=objects)]}
