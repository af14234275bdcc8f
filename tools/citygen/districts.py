"""The city around the first district: an industrial harbour across the river, an old town to the
west, streets of houses with gardens to the south, downtown towers beyond the north field, and hills
with a closed edge all round. Each district reads differently from the air and from the street."""
import math
import random

from common import BUILDINGS, PALETTE, comp, obj, part
from city import CITY_LAYER, HARBOUR_BASIN, PROP_LAYER, ROAD, building, coin, tree, water
from city import road as city_road

EDGE_X = (-690, 690)
EDGE_Z = (-490, 890)
CONTAINER_COLOURS = ["#E63946", "#2A9D8F", "#F4C430", "#1D3557", "#F4A261", "#8D99AE"]


QUAY_TOP = 0.12
COBBLES_TOP = 0.08
PLAZA_TOP = 0.12


def road(name, x, z, w, d, on=0.0):
    """Asphalt laid on the ground or on top of a paved surface `on` metres high, so it shows through."""
    return city_road(name, (x, on + 0.025, z), (w, 0.04, d))


def centre_line(name, x, z, w, d, on=0.0):
    """A road's yellow centre line, along the road's longer side."""
    size = (w, 0.02, 0.25) if w > d else (0.25, 0.02, d)
    return part(name, "Box", PALETTE["marking_yellow"], (x, on + 0.055, z), size, layer=PROP_LAYER)


def gabled_house(name, x, z, w, d, h, color, yaw=0):
    """A house: walls and a pitched roof of two slanted slabs."""
    roof = "#9B3D2F"
    pitch = 32
    half = w / 2 / math.cos(math.radians(pitch))
    rise = math.tan(math.radians(pitch)) * w / 4
    return obj(name, (x, 0, z), rotation=(0, yaw, 0), children=[
        part("Walls", "Box", color, (0, h / 2, 0), (w, h, d), surface="Building", collider=True, layer=CITY_LAYER),
        part("RoofL", "Box", roof, (-w / 4, h + rise, 0), (half + 0.3, 0.25, d + 0.6), rotation=(0, 0, pitch),
             layer=CITY_LAYER),
        part("RoofR", "Box", roof, (w / 4, h + rise, 0), (half + 0.3, 0.25, d + 0.6), rotation=(0, 0, -pitch),
             layer=CITY_LAYER),
        part("Door", "Box", PALETTE["window_dark"], (0, 1.1, d / 2 + 0.02), (1.1, 2.2, 0.05), layer=CITY_LAYER),
    ])


def harbour(rng):
    """Quays of concrete with container stacks, gantry cranes and warehouses facing a basin."""
    bx, bz, bw, bd = HARBOUR_BASIN
    # The quay runs from the river's bank to the basin's edge; its roads stop short of the edge.
    west, edge = 240, bx - bw / 2
    kids = [
        part("Quay", "Box", "#A9AFB7", ((west + edge) / 2, QUAY_TOP / 2, 200), (edge - west, QUAY_TOP, 620), collider=True),
        water("Basin", bx, bz, bw, bd, depth=5),
        road("HarbourRoadN", (west + edge - 6) / 2, 324, edge - 6 - west, ROAD, on=QUAY_TOP),
        road("HarbourRoadS", (west + edge - 6) / 2, 36, edge - 6 - west, ROAD, on=QUAY_TOP),
        road("QuayRoad", 300, 180, ROAD, 600, on=QUAY_TOP),
    ]
    # Container stacks in rows along the quay.
    n = 0
    for row, z in enumerate(range(-60, 460, 26)):
        if abs(z - 36) < 14 or abs(z - 324) < 14:
            continue
        for col, x in enumerate((340, 354, 368, 382)):
            for level in range(rng.randint(1, 4)):
                kids.append(part(f"Container{n}", "Box", rng.choice(CONTAINER_COLOURS), (x, 1.3 + level * 2.6, z),
                                 (2.5, 2.5, 12), collider=True, layer=CITY_LAYER))
                n += 1
    # Gantry cranes over the quay's edge: two legs, a beam and a boom over the water.
    for i, z in enumerate((0, 130, 260, 400)):
        yellow = "#F4C430"
        kids.append(obj(f"Crane{i}", (415, 0, z), children=[
            part("LegW", "Box", yellow, (-8, 14, 0), (1.4, 28, 1.4), collider=True, layer=CITY_LAYER),
            part("LegE", "Box", yellow, (8, 14, 0), (1.4, 28, 1.4), collider=True, layer=CITY_LAYER),
            part("Beam", "Box", yellow, (0, 28, 0), (18, 2, 2), layer=CITY_LAYER),
            part("Boom", "Box", yellow, (22, 30, 0), (44, 1.4, 1.6), layer=CITY_LAYER),
            part("Cab", "Box", "#1D3557", (2, 26, 0), (4, 3, 3), layer=CITY_LAYER),
        ]))
    for i, z in enumerate((-40, 90, 200, 380, 450)):
        kids.append(building(f"Warehouse{i}", 270, z, 24, 40, rng.choice([8, 10, 12]), rng.choice(["#8D99AE", "#B8B8D1",
                                                                                                "#A8DADC"])))
    # A boat moored in the basin.
    kids.append(obj("Boat", (bx + 10, 0, 120), children=[
        part("Hull", "Box", "#1D3557", (0, 1.2, 0), (9, 2.4, 30), collider=True, layer=CITY_LAYER),
        part("Bridge", "Box", "#F1F1F1", (0, 4, -8), (7, 4, 6), layer=CITY_LAYER),
        part("Funnel", "Cylinder", "#E63946", (0, 7.5, -8), (1.6, 2, 1.6), layer=CITY_LAYER),
    ]))
    return obj("Harbour", children=kids)


def old_town(rng):
    """Narrow lanes of small gabled houses round a plaza with a fountain and a church tower."""
    kids = [part("Cobbles", "Box", "#C9B79C", (-300, COBBLES_TOP / 2, 180), (260, COBBLES_TOP, 460))]
    for i, z in enumerate((36, 180, 324)):
        kids.append(road(f"OldRoad{i}", -285, z, 270, 9, on=COBBLES_TOP))
    kids.append(road("OldLane", -300, 180, 9, 440, on=COBBLES_TOP))
    for gx in range(-400, -170, 26):
        for gz in range(-20, 400, 24):
            if abs(gx + 300) < 16 or min(abs(gz - 36), abs(gz - 180), abs(gz - 324)) < 12:
                continue
            if abs(gx + 250) < 40 and 210 < gz < 312:
                continue  # the plaza and the church
            if rng.random() < 0.2:
                continue
            h = rng.choice([5, 6, 7, 8])
            kids.append(gabled_house(f"House_{gx}_{gz}", gx, gz, rng.uniform(9, 13), rng.uniform(9, 12), h,
                                     rng.choice(BUILDINGS), yaw=rng.choice([0, 90])))
    kids.append(obj("Plaza", (-250, 0, 250), children=[
        part("Paving", "Box", "#E0D2B8", (0, 0.06, 0), (70, 0.12, 70)),
        part("Basin", "Cylinder", "#A8DADC", (0, 0.5, 0), (10, 0.5, 10), collider=True),
        part("Spout", "Cylinder", PALETTE["chrome"], (0, 2, 0), (1, 2, 1)),
    ]))
    # The church tower: the old town's landmark, seen from anywhere in the city.
    kids.append(obj("Church", (-250, 0, 300), children=[
        part("Nave", "Box", "#F2C57C", (15, 7, -6), (26, 14, 16), surface="Building", collider=True, layer=CITY_LAYER),
        part("Tower", "Box", "#E8A87C", (0, 20, -6), (8, 40, 8), surface="Building", collider=True, layer=CITY_LAYER),
        part("Spire", "Cone", "#2A9D8F", (0, 48, -6), (8, 16, 8), layer=CITY_LAYER),
    ]))
    return obj("OldTown", children=kids)


SOUTH_STREETS_Z = range(-180, -460, -70)


def suburb(rng):
    """South of the fire station: streets of houses, each on a lawn with a hedge and a tree."""
    kids = [road("SouthBoulevard", 0, -255, ROAD, 290)]
    for i, z in enumerate(SOUTH_STREETS_Z):
        kids.append(road(f"SouthStreet{i}", 0, z, 520, 9))
    n = 0
    for z in SOUTH_STREETS_Z:
        for x in list(range(-240, -20, 30)) + list(range(30, 260, 30)):
            for side in (-1, 1):
                hz = z + side * 18
                kids.append(part(f"Lawn{n}", "Box", "#7ACB52", (x, 0.05, hz), (26, 0.1, 22)))
                kids.append(gabled_house(f"Home{n}", x, hz + side * 2, 10, 9, rng.choice([4, 5, 6]),
                                         rng.choice(BUILDINGS), yaw=0 if side < 0 else 180))
                kids.append(part(f"Hedge{n}", "Box", "#3E8E41", (x, 0.5, hz - side * 10), (24, 1, 0.8)))
                if rng.random() < 0.5:
                    kids.append(tree(f"Garden{n}", x + rng.choice([-9, 9]), hz))
                n += 1
    return obj("Suburb", children=kids)


def downtown(rng):
    """Towers beyond the north field, the tallest with an antenna; coins wait on a few rooftops for a
    flying truck."""
    kids = [part("Plaza", "Box", PALETTE["sidewalk"], (0, PLAZA_TOP / 2, 740), (520, PLAZA_TOP, 280))]
    # The avenue ends at the sky tower's foot.
    kids.append(road("NorthAvenue", 0, 723, ROAD, 246, on=PLAZA_TOP))
    kids.append(road("TowerStreet", 0, 700, 520, ROAD, on=PLAZA_TOP))
    # Far enough south that the northern hills' feet stay off it.
    kids.append(road("TowerStreet2", 0, 790, 520, ROAD, on=PLAZA_TOP))
    for name, x, z, w, d in (("NorthAvenueLine", 0, 718, 0, 236), ("TowerStreetLine", 0, 700, 520, 0),
                             ("TowerStreet2Line", 0, 790, 520, 0)):
        kids.append(centre_line(name, x, z, w, d, on=PLAZA_TOP))
    roofs = []
    n = 0
    for x in range(-230, 240, 46):
        for z in (650, 750, 850):
            if abs(x) < 20:
                continue
            h = rng.choice([40, 55, 70, 85, 100])
            w, d = rng.uniform(22, 30), rng.uniform(22, 30)
            kids.append(building(f"Tower{n}", x, z, w, d, h, rng.choice(BUILDINGS + ["#D9DDE3", "#8EC5FF"])))
            if n % 5 == 2:
                roofs.append((x, h, z))
            n += 1
    kids.append(obj("SkyTower", (0, 0, 860), children=[
        part("Shaft", "Cylinder", "#D9DDE3", (0, 70, 0), (9, 70, 9), collider=True, layer=CITY_LAYER),
        part("Deck", "Cylinder", "#8EC5FF", (0, 140, 0), (22, 6, 22), collider=True, layer=CITY_LAYER),
        part("Antenna", "Cylinder", "#E63946", (0, 165, 0), (1, 20, 1), layer=CITY_LAYER),
        part("Beacon", "Sphere", "#FF3B3B", (0, 186, 0), (2, 2, 2), surface="Unlit", layer=CITY_LAYER),
    ]))
    return obj("Downtown", children=kids), roofs


def rooftop_coins(roofs):
    return [coin(f"RoofCoin{i}", (x, h + 2.5, z), 1.6) for i, (x, h, z) in enumerate(roofs)]


def edge():
    """Hills all round and, behind them, walls no truck drives or flies past."""
    out = []
    (x0, x1), (z0, z1) = EDGE_X, EDGE_Z
    rng = random.Random(11)
    for i in range(44):
        t = i / 44
        # Walk the rectangle's perimeter.
        per = 2 * ((x1 - x0) + (z1 - z0))
        d = t * per
        if d < x1 - x0:
            x, z = x0 + d, z0
        elif d < (x1 - x0) + (z1 - z0):
            x, z = x1, z0 + d - (x1 - x0)
        elif d < 2 * (x1 - x0) + (z1 - z0):
            x, z = x1 - (d - (x1 - x0) - (z1 - z0)), z1
        else:
            x, z = x0, z1 - (d - 2 * (x1 - x0) - (z1 - z0))
        r = rng.uniform(60, 110)
        out.append(part(f"Hill{i}", "Sphere", rng.choice(["#5AAE3A", "#4E9A33", "#6DBE45"]), (x, -r * 0.35, z),
                        (r * 2, r * 1.3, r * 2), collider=True, layer=CITY_LAYER))
    height = 600
    for name, x, z, w, d in (("WallW", x0 - 20, 200, 10, 1600), ("WallE", x1 + 20, 200, 10, 1600),
                             ("WallS", 0, z0 - 20, 1600, 10), ("WallN", 0, z1 + 20, 1600, 10)):
        out.append(obj(name, (x, height / 2 - 10, z), scale=(w, height, d), components=[comp("BoxCollider")]))
    # A lid on the walls: a truck that climbs along a wall would otherwise fly out over its top.
    out.append(obj("Lid", (0, height - 5, 200), scale=(1600, 10, 1600), components=[comp("BoxCollider")]))
    return out


def beyond_the_walls():
    """Water-like volumes (tagged Respawn) just past the walls, far above their tops, and under the whole
    world: a truck flown over a wall or fallen past the ground is brought back to the nearest road."""
    (x0, x1), (z0, z1) = EDGE_X, EDGE_Z
    low, high, thick, out, span = -100, 2000, 20, 40, 2000  # out: from the edge to past the wall's far face
    y, h = (low + high) / 2, high - low
    volumes = [("BeyondW", (x0 - out, y, 200), (thick, h, span)), ("BeyondE", (x1 + out, y, 200), (thick, h, span)),
               ("BeyondS", (0, y, z0 - out), (span, h, thick)), ("BeyondN", (0, y, z1 + out), (span, h, thick)),
               ("BelowWorld", (0, low, 200), (4000, 20, 4000))]
    return [obj(name, position, scale=size, tag="Respawn", components=[comp("BoxCollider", isTrigger=True)])
            for name, position, size in volumes]


def city_around():
    rng = random.Random(23)
    towers, roofs = downtown(rng)
    return [harbour(rng), old_town(rng), suburb(rng), towers, obj("RoofCoins", children=rooftop_coins(roofs)),
            obj("Edge", children=edge() + beyond_the_walls())]
