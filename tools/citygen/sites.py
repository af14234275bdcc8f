"""The mission sites' buildings. A fire site is one building of the kind its offer names: the parts
that stay standing (walls, doors, signs, props around it) and, at the child indices the game's
release table names, the parts that burn and come away (roofs, storeys, panels, a chimney, a
scaffold...). Each builder returns {index: piece} for the released parts, the fires' positions and
the standing parts. In a site's own frame +z is its front, where the fires burn within the jet's reach.

A rescue site is the little scene around the waiting passenger that says who they are."""
import math

from common import PALETTE, comp, obj, part

PIECE_LAYER = 8
SOOT = "#6B5B4E"
ROOF_RED, ROOF_GREY, WOOD, DARK = "#9B1D20", "#5C6470", "#8B5A2B", "#2E4057"
WHITE, STEEL = "#F1F1F1", "#8A8F98"


def _held_body():
    return [comp("Rigidbody", mass=200, isKinematic=True, drag=0.2, angularDrag=0.5), comp("FallingObjects")]


def piece(name, position, size, color, surface="Building", rotation=None, shape="Box"):
    """A part that is held until its fire goes out, then falls."""
    look = dict(Mesh=shape, Color=color)
    if surface:
        look["Surface"] = surface
    # The cylinder's mesh is two units tall; its box collider matches it.
    collider = comp("BoxCollider", size=[1, 2, 1]) if shape == "Cylinder" else comp("BoxCollider")
    return obj(name, position, rotation=rotation, scale=size, layer=PIECE_LAYER,
               components=[comp("MeshRenderer", **look), collider] + _held_body())


def group(name, position, frame_size, frame_color, parts, rotation=None):
    """A scaffold, balcony, door or canopy: its frame at the root, its boards as children (held and
    let go on their own, before the frame), each (position, size, colour) in the root's frame."""
    kids = [obj(f"Part{i}", p, scale=s, layer=PIECE_LAYER,
                components=[comp("MeshRenderer", Mesh="Box", Color=c), comp("BoxCollider")] + _held_body())
            for i, (p, s, c) in enumerate(parts)]
    frame = obj("Frame", (0, 0, 0), scale=frame_size, layer=PIECE_LAYER,
                components=[comp("MeshRenderer", Mesh="Box", Color=frame_color)])
    # The frame's collider and body sit on the unscaled root, so the boards keep their own sizes.
    return obj(name, position, rotation=rotation, layer=PIECE_LAYER,
               components=[comp("BoxCollider", size=list(frame_size))] + _held_body(), children=kids + [frame])


def still(name, shape, color, position, size, rotation=None, surface=None, solid=False):
    """A part that stays standing; `solid` ones block the truck and the robot."""
    return part(name, shape, color, position, size, rotation=rotation, surface=surface, collider=solid)


def _gable(prefix, x, width, depth, eaves, rise, color, halves=("L", "R")):
    """Two roof slopes over a span along x, ridge along z: (name, position, size, rotation)."""
    slope = math.hypot(width / 2, rise)
    tilt = math.degrees(math.atan2(rise, width / 2))
    out = []
    for half in halves:
        s = -1 if half == "L" else 1
        out.append((f"{prefix}{half}", (x + s * width / 4, eaves + rise / 2, 0), (slope + 0.3, 0.25, depth + 0.6),
                    (0, 0, -s * tilt)))
    return out


def _windows_row(prefix, xs, y, z, size=(1.2, 1.2), color=PALETTE["window_dark"], lit=()):
    return [still(f"{prefix}{i}", "Box", PALETTE["window_lit"] if i in lit else color, (x, y, z), (size[0], size[1], 0.08),
                  surface="Unlit" if i in lit else None) for i, x in enumerate(xs)]


def _crates(prefix, x, z, count, color=WOOD):
    return [still(f"{prefix}{i}", "Box", color, (x + (i % 2) * 1.1, 0.5 + (i // 2) * 1.0, z + (i % 3) * 0.2), (1, 1, 1),
                  solid=True) for i in range(count)]


def _drums(prefix, x, z, count, color="#2A9D8F"):
    return [still(f"{prefix}{i}", "Cylinder", color, (x + i * 0.75, 0.45, z), (0.6, 0.45, 0.6)) for i in range(count)]


def _sign(name, x, y, z, width, color, text_color=WHITE, facing=1):
    """A shop-style sign board: a coloured panel with a light band standing for its lettering, on the
    face towards `facing` z (+1: a fire site's front; -1: a rescue place's road side)."""
    return [still(name, "Box", color, (x, y, z), (width, 0.9, 0.15)),
            still(name + "Text", "Box", text_color, (x, y, z + 0.09 * facing), (width * 0.7, 0.3, 0.03),
                  surface="Unlit")]


# --- Fire sites -------------------------------------------------------------------------------------

def warehouse():
    """A long warehouse with four loading bays: each bay's roof burns; the third bay's loading canopy
    and the fourth bay's name board and roof vent come down with it."""
    walls, wall_h, front, back = "#E8A87C", 5.0, 3.0, -6.0
    depth = front - back
    mid = (front + back) / 2
    bays = [-12, -4, 4, 12]
    stand = [still("WallBack", "Box", walls, (0, wall_h / 2, back), (32.4, wall_h, 0.4), surface="Building", solid=True),
             still("WallLeft", "Box", walls, (-16, wall_h / 2, mid), (0.4, wall_h, depth), surface="Building", solid=True),
             still("WallRight", "Box", walls, (16, wall_h / 2, mid), (0.4, wall_h, depth), surface="Building", solid=True),
             still("Floor", "Box", "#9AA1AB", (0, 0.05, mid), (32, 0.1, depth)),
             still("Dock", "Box", "#BFC3C7", (0, 0.35, front + 0.9), (32.4, 0.7, 1.8), solid=True)]
    for i, x in enumerate(bays):
        # Between the bays' roller doors the front wall stands as piers under a lintel.
        stand += [still(f"Pier{i}", "Box", walls, (x - 4, wall_h / 2, front), (1.4, wall_h, 0.4), surface="Building", solid=True),
                  still(f"Lintel{i}", "Box", walls, (x, wall_h - 0.6, front), (6.6, 1.2, 0.4)),
                  still(f"Door{i}", "Box", "#3B3F46", (x, 1.9, front - 0.1), (6.4, 3.8, 0.1)),
                  still(f"Bay{i}", "Box", PALETTE["ladder"], (x, wall_h - 1.35, front + 0.22), (1.2, 0.5, 0.05))]
    stand.append(still("PierEnd", "Box", walls, (16, wall_h / 2, front), (1.4, wall_h, 0.4), surface="Building", solid=True))
    stand += _crates("Crate", -17.5, front + 3.5, 5) + _drums("Drum", 17.2, front + 2.5, 3)
    stand += [still("Pallet0", "Box", WOOD, (-8, 0.1, front + 6.5), (1.2, 0.15, 1.0)),
              still("Forklift", "Box", PALETTE["ladder"], (18.5, 0.9, front + 6), (1.2, 1.2, 2.0), solid=True),
              still("ForkliftMast", "Box", "#22252A", (18.5, 1.6, front + 7.1), (1.0, 2.6, 0.15)),
              still("ForkliftCab", "Box", "#22252A", (18.5, 2.0, front + 5.6), (1.1, 0.12, 1.2))]
    roof = lambda i, x: piece(f"Roof{i}", (x, wall_h + 0.4, mid), (7.6, 0.35, depth - 0.6), ROOF_GREY, surface=None,
                              rotation=(4, 0, 0))
    pieces = {
        # The loading canopy over the third bay: its two sheets fall, then its beam.
        0: group("Canopy", (bays[2], wall_h - 1.3, front + 1.6), (7.2, 0.3, 0.3), "#5C6470",
                 [((-1.8, 0.25, 0), (3.4, 0.12, 3.0), "#C0C7CF"), ((1.8, 0.25, 0), (3.4, 0.12, 3.0), "#C0C7CF")]),
        1: roof(1, bays[0]),
        2: roof(2, bays[1]),
        3: roof(3, bays[3]),
        4: piece("NameBoard", (bays[3] - 1, wall_h + 0.9, front + 0.1), (6.5, 1.4, 0.25), "#14213D", surface=None),
        5: piece("RoofVent", (bays[3] + 2, wall_h + 1.2, mid), (1.4, 1.4, 1.4), PALETTE["chrome"], surface=None),
    }
    stand.append(still("RoofMiddle", "Box", ROOF_GREY, (bays[2], wall_h + 0.4, mid), (7.6, 0.35, depth - 0.6),
                       rotation=(4, 0, 0)))
    fires = [(x, 1.6, front + 2.4) for x in bays]
    return pieces, fires, stand


def workshop():
    """A brick workshop on the riverbank: a saw-tooth roof and a flue over the left hall, a lean-to over
    the work bench, an office with a sign at the right."""
    brick, front, back, h = "#C8553D", 3.0, -5.0, 4.4
    depth, mid = front - back, (front + back) / 2
    stand = [still("Hall", "Box", brick, (-4, h / 2, mid), (16, h, depth), surface="Building", solid=True),
             still("Office", "Box", "#F2C57C", (8, 1.6, mid + 1), (7, 3.2, depth - 2), surface="Building", solid=True),
             still("Door", "Box", "#3B3F46", (-6, 1.8, front + 0.02), (4.5, 3.6, 0.08)),
             still("DoorFrame", "Box", PALETTE["ladder"], (-6, 3.7, front + 0.04), (4.9, 0.2, 0.08)),
             still("OfficeDoor", "Box", "#2E4057", (6.5, 1.1, front + 0.02), (1.1, 2.2, 0.08)),
             still("Bench", "Box", WOOD, (1.5, 0.9, front + 1.5), (3.2, 0.15, 1.0), solid=True),
             still("BenchLegs", "Box", "#5C6470", (1.5, 0.42, front + 1.5), (3.0, 0.85, 0.8)),
             still("Vice", "Box", "#2A9D8F", (0.5, 1.1, front + 1.5), (0.3, 0.3, 0.4)),
             still("Trestle", "Box", WOOD, (-13.5, 0.4, front + 4), (0.3, 0.8, 3)),
             still("Boat", "Capsule", "#F1F1F1", (-13.5, 1.2, front + 4), (1.4, 2.2, 1.0), rotation=(90, 0, 0)),
             still("BoatStripe", "Box", "#2A9DF4", (-13.5, 1.2, front + 4), (1.45, 0.15, 3.6))]
    stand += _windows_row("Window", (-10, -2), 2.4, front + 0.02, (2.2, 1.4))
    stand += _drums("Drum", 12.2, front + 1.2, 3, "#E63946")
    stand += _sign("SignPost", 13.5, 2.2, front + 3, 2.4, "#2A9D8F")
    stand.append(still("Post", "Box", "#5C6470", (13.5, 0.9, front + 2.9), (0.15, 1.8, 0.15)))
    tooth = lambda i, x: piece(f"Tooth{i}", (x, h + 0.9, mid), (4.4, 0.25, depth + 0.2), ROOF_GREY, surface=None,
                               rotation=(0, 0, 24))
    pieces = {
        0: tooth(0, -10),
        1: tooth(1, -6),
        2: piece("Flue", (-11.5, h + 2.2, back + 1.5), (0.7, 1.9, 0.7), "#5C6470", surface=None, shape="Cylinder"),
        # The lean-to over the bench: its sheets fall, then its rafter.
        3: group("LeanTo", (1.5, 3.3, front + 1.6), (4.4, 0.25, 0.25), WOOD,
                 [((-1.05, 0.2, 0), (2.1, 0.1, 3.0), "#A8DADC"), ((1.05, 0.2, 0), (2.1, 0.1, 3.0), "#A8DADC")]),
        4: piece("OfficeRoof", (8, 3.45, mid + 1), (7.6, 0.4, depth - 1.4), ROOF_RED, surface=None, rotation=(5, 0, 0)),
        5: piece("Sign", (8, 4.4, front + 0.1), (5.5, 1.1, 0.2), "#14213D", surface=None),
    }
    stand.append(still("ToothBack", "Box", ROOF_GREY, (-2, h + 0.9, mid), (4.4, 0.25, depth + 0.2), rotation=(0, 0, 24)))
    fires = [(-8, 1.6, front + 2.0), (1.5, 1.6, front + 4.4), (8.5, 1.6, front + 2.0)]
    return pieces, fires, stand


def water_tower():
    """An old timber water tower on four legs beside its pump house and a timber store: the tank's cap
    and ladder burn first, then the gantry round the tank and its outlet pipe, then the pump house,
    then the store."""
    timber, tank_y = "#8B5A2B", 11.0
    stand = [still(f"Leg{i}", "Box", timber, (sx * 2.2, tank_y / 2 - 0.5, sz * 2.2), (0.5, tank_y - 1, 0.5), solid=True)
             for i, (sx, sz) in enumerate(((-1, -1), (1, -1), (-1, 1), (1, 1)))]
    stand += [still(f"Brace{i}", "Box", timber, (0, y, side * 2.2), (4.4, 0.25, 0.25), rotation=(0, 0, 35 * (1 - 2 * (i % 2))))
              for i, (y, side) in enumerate(((3, 1), (7, 1), (3, -1), (7, -1)))]
    stand += [still("Deck", "Box", timber, (0, tank_y - 0.7, 0), (5.6, 0.4, 5.6)),
              still("Tank", "Cylinder", "#A8DADC", (0, tank_y + 1.8, 0), (5.0, 2.0, 5.0)),
              still("Hoop0", "Cylinder", "#5C6470", (0, tank_y + 0.6, 0), (5.1, 0.08, 5.1)),
              still("Hoop1", "Cylinder", "#5C6470", (0, tank_y + 3.0, 0), (5.1, 0.08, 5.1)),
              # Pump house at the left, timber store at the right.
              still("PumpHouse", "Box", "#D5E1A3", (-13.5, 1.7, -1), (6, 3.4, 5), surface="Building", solid=True),
              still("PumpDoor", "Box", "#3B3F46", (-13.5, 1.1, 1.52), (1.3, 2.2, 0.08)),
              still("Store", "Box", "#E8A87C", (13.5, 1.4, -1), (6, 2.8, 5), solid=True),
              still("StoreDoor", "Box", "#3B3F46", (13.5, 1.1, 1.52), (3.0, 2.2, 0.08)),
              still("Pipe", "Cylinder", "#5C6470", (-7, 0.4, -1), (0.4, 4.4, 0.4), rotation=(0, 0, 90))]
    stand += [still(f"Log{i}", "Cylinder", WOOD, (13.5 + (i % 3 - 1) * 0.7, 0.35 + (i // 3) * 0.6, 3.4), (0.6, 1.6, 0.6),
                    rotation=(0, 0, 90)) for i in range(5)]
    stand += [still(f"Fence{i}", "Box", WHITE, (-18 + i * 4, 0.5, 9), (3.6, 0.12, 0.1)) for i in range(10)]
    pieces = {
        0: piece("Cap", (0, tank_y + 4.4, 0), (5.6, 1.6, 5.6), ROOF_RED, surface=None, shape="Cone"),
        1: group("Gantry", (0, tank_y - 0.2, 3.2), (5.4, 0.2, 0.2), "#5C6470",
                 [((-1.4, 0.1, 0), (2.6, 0.1, 0.9), WOOD), ((1.4, 0.1, 0), (2.6, 0.1, 0.9), WOOD)]),
        2: piece("Outlet", (1.6, tank_y - 3, 2.6), (0.5, 3, 0.5), "#5C6470", surface=None, shape="Cylinder"),
        3: piece("PumpRoof", (-13.5, 3.6, -1), (6.6, 0.4, 5.6), ROOF_GREY, surface=None, rotation=(6, 0, 0)),
        4: piece("PumpChimney", (-15, 4.6, -2.6), (0.8, 2.0, 0.8), "#C8553D", surface=None),
        5: piece("StoreRoof", (13.5, 3.0, -1), (6.6, 0.4, 5.6), WOOD, surface=None, rotation=(6, 0, 0)),
        6: piece("StoreGable", (13.5, 3.8, 1.4), (5.6, 1.2, 0.2), "#E8A87C", surface=None),
        7: piece("Ladder", (-2.6, tank_y / 2, -2.6), (0.5, tank_y - 1, 0.15), PALETTE["ladder"], surface=None),
    }
    fires = [(-4.5, 1.6, 5.8), (4.5, 1.6, 5.8), (-13.5, 1.6, 5.8), (13.5, 1.6, 5.8)]
    return pieces, fires, stand


def scaffolded_flats():
    """A block of flats under repair with scaffolding across its front: boards, poles and sheeting
    burn bay by bay; the right bay's hoist and its platform come down last."""
    front, h = 1.0, 9.6
    stand = [still("Flats", "Box", "#A8DADC", (0, h / 2, front - 4.5), (26, h, 9), surface="Building", solid=True),
             still("Entrance", "Box", "#2E4057", (0, 1.2, front + 0.02), (2.2, 2.4, 0.08)),
             still("Canopy", "Box", WHITE, (0, 2.6, front + 0.6), (3.2, 0.15, 1.2)),
             still("Parapet", "Box", "#8FC1C3", (0, h + 0.3, front - 4.5), (26.4, 0.6, 9.4)),
             still("Skip", "Box", PALETTE["ladder"], (-15.5, 0.7, front + 4), (2.0, 1.4, 3.4), solid=True),
             still("Mixer", "Sphere", "#FF7A00", (15.5, 1.2, front + 4), (1.4, 1.4, 1.6)),
             still("MixerStand", "Box", "#5C6470", (15.5, 0.4, front + 4), (1.0, 0.8, 1.4)),
             still("Bricks", "Box", "#C8553D", (12.8, 0.45, front + 5.2), (1.2, 0.9, 1.2), solid=True)]
    scaffold = "#5C6470"
    # Poles along the front stand as the scaffold's frame; the boards and sheets between them burn.
    stand += [still(f"Pole{i}", "Box", scaffold, (-12 + i * 4, 4.5, front + 1.6), (0.15, 9, 0.15)) for i in range(7)]
    board = lambda name, x, y, w=7.6: piece(name, (x, y, front + 1.2), (w, 0.12, 1.0), PALETTE["ladder"], surface=None)
    sheet = lambda name, x, y: piece(name, (x, y, front + 1.75), (3.6, 2.6, 0.05), "#2A9D8F", surface=None)
    pieces = {
        0: board("BoardL1", -8, 3.0), 1: board("BoardL2", -8, 6.0), 2: board("BoardL3", -8, 9.0),
        3: sheet("SheetL1", -10, 4.6), 4: sheet("SheetL2", -6, 7.6),
        5: piece("RailL", (-8, 9.9, front + 1.75), (7.8, 0.1, 0.1), scaffold, surface=None),
        6: piece("LadderL", (-11, 4.5, front + 0.7), (0.5, 6, 0.12), PALETTE["chrome"], surface=None, rotation=(-8, 0, 0)),
        7: board("BoardM1", 0, 3.0), 8: board("BoardM2", 0, 6.0), 9: sheet("SheetM", 1.8, 4.6),
        10: piece("Hoist", (8.5, 10.4, front + 2.4), (0.3, 0.3, 2.2), "#E63946", surface=None),
        # The right bay's working platform: its boards fall, then its frame.
        11: group("Platform", (8, 6.0, front + 1.2), (7.8, 0.2, 1.2), scaffold,
                  [((-1.9, 0.15, 0), (3.6, 0.12, 1.0), PALETTE["ladder"]), ((1.9, 0.15, 0), (3.6, 0.12, 1.0), PALETTE["ladder"])]),
    }
    stand.append(still("BoardR1", "Box", PALETTE["ladder"], (8, 3.0, front + 1.2), (7.6, 0.12, 1.0)))
    fires = [(-8, 1.6, front + 4.2), (0, 1.6, front + 4.2), (8, 1.6, front + 4.2)]
    return pieces, fires, stand


def apartments():
    """A four-storey apartment block: the left and middle bays' balconies and facade panels burn, then
    the roof's water tank, aerial and parapet at the right."""
    front, storey, h = 1.0, 3.0, 12.0
    core = "#F4A6A6"
    stand = [still("Core", "Box", core, (0, h / 2, front - 5), (24, h, 10), surface="Building", solid=True),
             still("Lobby", "Box", "#2E4057", (8, 1.3, front + 0.02), (2.6, 2.6, 0.1)),
             still("LobbyCanopy", "Box", PALETTE["chrome"], (8, 2.9, front + 0.7), (3.6, 0.15, 1.4)),
             still("Steps", "Box", "#BFC3C7", (8, 0.1, front + 0.9), (3.0, 0.2, 1.2)),
             still("Lamp", "Cylinder", "#5C6470", (12.5, 2.0, front + 3.2), (0.15, 2.0, 0.15)),
             still("LampHead", "Box", PALETTE["window_lit"], (12.5, 4.1, front + 3.2), (0.5, 0.25, 0.5), surface="Unlit"),
             still("Bins", "Box", "#2A9D8F", (-13, 0.6, front + 1.5), (1.2, 1.2, 2.4), solid=True)]
    stand += _sign("Number", 8, 3.6, front + 0.05, 1.6, "#14213D")
    # The right bay's facade stays up.
    stand += [still(f"PanelR{i}", "Box", core, (8, storey * (i + 1.5), front + 0.15), (7.8, storey - 0.1, 0.3),
                    surface="Building") for i in range(3)]
    panel = lambda name, x, level, color=core: piece(name, (x, storey * (level + 1.5), front + 0.15),
                                                   (7.8, storey - 0.1, 0.3), color)
    balcony = lambda name, x, y: group(name, (x, y, front + 1.0), (4.2, 0.2, 1.6), "#BFC3C7",
                                       [((0, 0.55, 0.75), (4.2, 0.9, 0.08), PALETTE["chrome"]),
                                        ((1.4, 0.35, -0.2), (1.0, 0.5, 0.5), "#6DBE45")])
    pieces = {
        0: balcony("BalconyL", -8, storey * 1 + 0.1),
        1: panel("PanelL1", -8, 0), 2: panel("PanelL2", -8, 1), 3: panel("PanelL3", -8, 2, SOOT),
        4: piece("WindowBoxL", (-10, storey * 2 + 0.4, front + 0.6), (1.6, 0.4, 0.5), "#6DBE45", surface=None),
        5: piece("AwningL", (-6, storey * 2 + 1.6, front + 0.9), (2.4, 0.1, 1.2), "#E63946", surface=None, rotation=(-15, 0, 0)),
        6: piece("SatDish", (-10.5, storey * 3 + 2.2, front + 0.5), (0.9, 0.9, 0.25), WHITE, surface=None, shape="Cylinder",
                 rotation=(80, 0, 0)),
        7: panel("PanelM1", 0, 0), 8: panel("PanelM2", 0, 1, SOOT), 10: panel("PanelM3", 0, 2),
        9: balcony("BalconyM", 0, storey * 2 + 0.1),
        11: piece("AwningM", (2, storey * 1 + 1.6, front + 0.9), (2.4, 0.1, 1.2), "#E63946", surface=None, rotation=(-15, 0, 0)),
        12: piece("WindowBoxM", (-2, storey * 3 + 0.4, front + 0.6), (1.6, 0.4, 0.5), "#6DBE45", surface=None),
        13: piece("RoofTank", (8, h + 1.3, front - 5), (2.6, 2.2, 2.6), "#C0C7CF", surface=None),
        14: piece("Aerial", (10.5, h + 2.2, front - 7), (0.12, 4.4, 0.12), "#22252A", surface=None),
        15: piece("ParapetR", (8, h + 0.35, front - 0.2), (7.8, 0.7, 0.3), core, surface=None),
        16: piece("RoofHut", (5, h + 1.2, front - 7), (2.4, 2.4, 2.4), "#BFC3C7", surface=None),
    }
    fires = [(-8, 1.6, front + 4.2), (0, 1.6, front + 4.2), (5, 1.6, front + 4.2)]
    return pieces, fires, stand


def _arch(count, span, rise, depth, y0, color, first=0):
    """Panels round a flattened arch across x, ridge along z."""
    out = []
    for i in range(count):
        a0, a1 = math.pi * i / count, math.pi * (i + 1) / count
        p0 = (-span / 2 * math.cos(a0), y0 + rise * math.sin(a0))
        p1 = (-span / 2 * math.cos(a1), y0 + rise * math.sin(a1))
        length = math.hypot(p1[0] - p0[0], p1[1] - p0[1]) + 0.2
        angle = math.degrees(math.atan2(p1[1] - p0[1], p1[0] - p0[0]))
        out.append(piece(f"Arch{first + i}", ((p0[0] + p1[0]) / 2, (p0[1] + p1[1]) / 2, 0), (length, 0.3, depth), color,
                         surface=None, rotation=(0, 0, angle)))
    return out


def hangar():
    """An airfield hangar with an arched roof and a small plane parked beside it: the left half of the
    roof burns, then the big door and the right half."""
    front, back, wall_h, span, rise = 3.0, -9.0, 3.0, 20.0, 6.0
    depth, mid = front - back, (front + back) / 2
    arch = _arch(8, span, rise, depth, wall_h, "#C0C7CF")
    for a in arch:
        a["position"][2] = round(mid, 4)
    stand = [still("WallL", "Box", "#D9DDE3", (-span / 2, wall_h / 2, mid), (0.4, wall_h, depth), solid=True),
             still("WallR", "Box", "#D9DDE3", (span / 2, wall_h / 2, mid), (0.4, wall_h, depth), solid=True),
             still("Back", "Box", "#D9DDE3", (0, (wall_h + rise) / 2, back), (span, wall_h + rise, 0.4), solid=True),
             still("FrontL", "Box", "#D9DDE3", (-8, wall_h / 2, front), (4, wall_h, 0.4), solid=True),
             still("FrontR", "Box", "#D9DDE3", (8, wall_h / 2, front), (4, wall_h, 0.4), solid=True),
             still("Gable", "Box", "#D9DDE3", (0, wall_h + rise * 0.375, front), (span * 0.55, rise * 0.75, 0.3)),
             still("Apron", "Box", "#9AA1AB", (0, 0.03, front + 5), (span, 0.06, 10)),
             still("Number", "Box", "#E63946", (0, wall_h + rise * 0.55, front + 0.2), (3.0, 1.6, 0.05)),
             still("NumberText", "Box", WHITE, (0, wall_h + rise * 0.55, front + 0.24), (2.0, 0.5, 0.03), surface="Unlit"),
             # A little plane parked at the right, and the windsock at the left.
             still("Fuselage", "Capsule", WHITE, (span / 2 + 5, 1.3, front + 2), (1.3, 3.2, 1.3), rotation=(90, 0, 0)),
             still("Wing", "Box", "#E63946", (span / 2 + 5, 1.7, front + 2.6), (8.0, 0.12, 1.3)),
             still("Tail", "Box", "#E63946", (span / 2 + 5, 2.1, front - 0.8), (0.12, 1.4, 1.0)),
             still("Stabiliser", "Box", WHITE, (span / 2 + 5, 1.5, front - 0.8), (2.6, 0.1, 0.8)),
             still("Propeller", "Box", "#22252A", (span / 2 + 5, 1.3, front + 5.3), (2.0, 0.15, 0.05)),
             still("Gear", "Box", "#22252A", (span / 2 + 5, 0.35, front + 2.6), (2.0, 0.7, 0.3)),
             still("SockPole", "Cylinder", "#BFC3C7", (-span / 2 - 4, 3, front + 3), (0.15, 3, 0.15)),
             still("Sock", "Cone", "#FF7A00", (-span / 2 - 3.2, 5.6, front + 3), (0.7, 1.6, 0.7), rotation=(0, 0, 100))]
    stand += _drums("Drum", -span / 2 - 3, front - 3, 3, "#E63946")
    pieces = {i: arch[i] for i in range(4)}
    pieces.update({
        4: piece("GableLightL", (-4, wall_h + 1.2, front + 0.25), (1.2, 0.3, 0.3), PALETTE["window_lit"], surface="Unlit"),
        5: piece("VentL", (-6, wall_h + rise * 0.9, mid), (1.2, 1.0, 1.2), "#5C6470", surface=None),
        6: piece("SkylightL", (-3, wall_h + rise + 0.2, mid + 3), (1.6, 0.3, 3.0), PALETTE["glass"], surface=None),
        # The door: its two leaves fall, then the track above them.
        7: group("Door", (0, wall_h - 0.2, front + 0.3), (12.4, 0.4, 0.4), "#5C6470",
                 [((-3, -1.3, 0), (5.8, 2.6, 0.15), "#8A8F98"), ((3, -1.3, 0), (5.8, 2.6, 0.15), "#8A8F98")]),
    })
    pieces.update({8 + i: arch[4 + i] for i in range(4)})
    fires = [(-4.5, 1.6, front + 3.0), (4.5, 1.6, front + 3.0)]
    return pieces, fires, stand


def boat_house():
    """A timber boat house on the bank: its jetty and roof at the left, its deck and walls in the
    middle, its canoe rack and the shed's roof at the right."""
    front, back, h = 2.0, -6.0, 3.6
    depth, mid = front - back, (front + back) / 2
    blue = "#A8DADC"
    stand = [still("House", "Box", blue, (-4, h / 2, mid), (14, h, depth), surface="Building", solid=True),
             still("BoatDoor", "Box", "#2E4057", (-4, 1.5, front + 0.02), (5, 3.0, 0.08)),
             still("Trim", "Box", WHITE, (-4, h - 0.1, front + 0.04), (14.2, 0.2, 0.08)),
             still("Shed", "Box", "#F2C57C", (9, 1.3, mid + 1), (6, 2.6, depth - 2), solid=True),
             still("ShedDoor", "Box", "#3B3F46", (9, 1.0, front + 0.02), (1.2, 2.0, 0.08)),
             still("Boat", "Capsule", "#E63946", (-4, 0.6, front + 3.5), (1.6, 2.4, 1.0), rotation=(90, 0, 0)),
             still("BoatTrim", "Box", WHITE, (-4, 0.9, front + 3.5), (1.65, 0.12, 4.0)),
             still("LifeRing", "Cylinder", "#FF7A00", (1.5, 2.2, front + 0.1), (0.8, 0.08, 0.8), rotation=(90, 0, 0))]
    stand += [still(f"Post{i}", "Cylinder", WOOD, (-12 + i * 2.5, 0.6, front + 6.5), (0.3, 0.6, 0.3)) for i in range(4)]
    stand += _gable_still("Roof", -0.5, 7, depth, h, 2.2, ROOF_RED)
    roofs = _gable("RoofL", -7.5, 7, depth, h, 2.2, ROOF_RED)
    jetty = lambda name, x: group(name, (x, 0.35, front + 4.5), (5.0, 0.25, 0.3), WOOD,
                                  [((-1.25, 0.15, 0), (2.4, 0.1, 2.0), "#C49A6C"), ((1.25, 0.15, 0), (2.4, 0.1, 2.0), "#C49A6C")])
    pieces = {
        0: piece(*roofs[0][:2], roofs[0][2], ROOF_RED, surface=None, rotation=roofs[0][3]),
        1: piece(*roofs[1][:2], roofs[1][2], ROOF_RED, surface=None, rotation=roofs[1][3]),
        2: piece("GableL", (-7.5, h + 0.8, front + 0.1), (5, 1.4, 0.15), blue, surface=None),
        3: jetty("JettyL", -15),
        4: piece("WallPlank0", (-0.5, h * 0.75, front + 0.12), (5.5, h * 0.45, 0.15), WOOD, surface=None),
        5: piece("Chimney", (1.5, h + 2.4, back + 1.5), (0.8, 2.0, 0.8), "#C8553D", surface=None),
        6: piece("GableR", (-0.5, h + 0.8, front + 0.1), (5, 1.4, 0.15), blue, surface=None),
        7: piece("Lantern", (2.5, h - 0.8, front + 0.35), (0.4, 0.6, 0.4), PALETTE["window_lit"], surface="Unlit"),
        8: group("Deck", (3, 2.2, front + 1.4), (4.0, 0.2, 2.4), WOOD,
                 [((0, 0.55, 1.15), (4.0, 0.8, 0.08), WHITE), ((1.4, 0.35, 0), (1.0, 0.4, 0.8), "#6DBE45")]),
        9: piece("ShedRoof", (9, 2.8, mid + 1), (6.6, 0.35, depth - 1.4), ROOF_GREY, surface=None, rotation=(6, 0, 0)),
        10: group("Rack", (12.8, 1.6, front + 2.0), (0.2, 2.4, 3.2), "#5C6470",
                  [((0.6, 0.5, 0), (0.6, 0.35, 3.0), PALETTE["ladder"]), ((0.6, -0.4, 0), (0.6, 0.35, 3.0), "#2A9D8F")]),
    }
    fires = [(-9, 1.6, front + 2.2), (2.5, 1.6, front + 4.0), (9, 1.6, front + 2.6)]
    return pieces, fires, stand


def _gable_still(prefix, x, width, depth, eaves, rise, color):
    return [still(name, "Box", color, pos, size, rotation=rot) for name, pos, size, rot in
            _gable(prefix, x, width, depth, eaves, rise, color)]


def barn():
    """A red barn with a hayloft and a silo: the left half's loft door, hoist and roof burn, then the
    big doors and the right half's roof."""
    red, front, back, h, rise = "#B3202D", 4.0, -6.0, 5.0, 3.6
    depth, mid = front - back, (front + back) / 2
    stand = [still("Barn", "Box", red, (0, h / 2, mid), (18, h, depth), solid=True),
             still("Opening", "Box", "#3B2A1A", (0, 2.0, front + 0.02), (5.6, 4.0, 0.08)),
             still("TrimTop", "Box", WHITE, (0, h - 0.1, front + 0.05), (18.2, 0.2, 0.1)),
             still("Silo", "Cylinder", "#C0C7CF", (12.5, 5.5, mid), (4.0, 5.5, 4.0), solid=True),
             still("SiloCap", "Sphere", "#5C6470", (12.5, 11, mid), (4.1, 2.4, 4.1)),
             still("Tractor", "Box", "#2A9D8F", (-13, 1.2, front + 3), (1.8, 1.2, 2.6), solid=True),
             still("TractorCab", "Box", "#8EC5FF", (-13, 2.4, front + 2.4), (1.4, 1.2, 1.2)),
             still("TractorWheelL", "Cylinder", "#22252A", (-14.1, 0.8, front + 2.2), (1.6, 0.25, 1.6), rotation=(0, 0, 90)),
             still("TractorWheelR", "Cylinder", "#22252A", (-11.9, 0.8, front + 2.2), (1.6, 0.25, 1.6), rotation=(0, 0, 90))]
    stand += [still(f"Bale{i}", "Cylinder", PALETTE["ladder"], (-7 + i * 1.7, 0.7, front + 6.5), (1.4, 0.7, 1.4),
                    rotation=(0, 0, 90)) for i in range(4)]
    stand += [still(f"Rail{i}", "Box", WHITE, (-16 + i * 4.4, 0.7, front + 9), (4.2, 0.12, 0.1)) for i in range(8)]
    tilt = math.degrees(math.atan2(rise, depth / 2))
    slopes = [piece(f"Roof{half}{'FB'[k]}", (x, h + rise / 2, mid + (1 - 2 * k) * depth / 4),
                    (9.2, 0.3, math.hypot(depth / 2, rise) + 0.3), ROOF_GREY, surface=None,
                    rotation=((1 - 2 * k) * tilt, 0, 0))
              for half, x in (("L", -4.5), ("R", 4.5)) for k in (0, 1)]
    pieces = {
        0: group("Loft", (-4.5, h + 1.0, front + 0.2), (3.2, 0.3, 0.3), WOOD,
                 [((-0.8, -0.9, 0), (1.5, 1.9, 0.12), WHITE), ((0.8, -0.9, 0), (1.5, 1.9, 0.12), WHITE)]),
        1: slopes[0], 2: slopes[1],
        3: piece("Hoist", (-4.5, h + 2.0, front + 0.8), (0.25, 0.25, 1.8), WOOD, surface=None),
        4: piece("HayL", (-7.5, 0.7, front + 1.5), (1.4, 1.4, 1.4), PALETTE["ladder"], surface=None),
        5: piece("LanternL", (-3, 3.2, front + 0.2), (0.4, 0.6, 0.4), PALETTE["window_lit"], surface="Unlit"),
        6: piece("CupolaL", (-5, h + rise + 0.6, mid), (1.4, 1.2, 1.4), WHITE, surface=None),
        # The big doors: their leaves fall, then the rail above them.
        7: group("Doors", (0, 4.2, front + 0.25), (6.4, 0.3, 0.3), "#5C6470",
                 [((-1.5, -2.1, 0), (2.9, 4.0, 0.12), red), ((1.5, -2.1, 0), (2.9, 4.0, 0.12), red)]),
        8: slopes[2], 9: slopes[3],
        10: piece("CrossL", (-1.5, 2.1, front + 0.5), (0.2, 4.6, 0.08), WHITE, surface=None, rotation=(0, 0, 35)),
        11: piece("CrossR", (1.5, 2.1, front + 0.5), (0.2, 4.6, 0.08), WHITE, surface=None, rotation=(0, 0, -35)),
        12: piece("CupolaR", (4, h + rise + 0.6, mid), (1.4, 1.2, 1.4), WHITE, surface=None),
        13: piece("Vane", (4, h + rise + 1.8, mid), (0.1, 1.2, 0.1), "#22252A", surface=None),
        14: piece("HayR", (7.5, 0.7, front + 1.5), (1.4, 1.4, 1.4), PALETTE["ladder"], surface=None),
        15: piece("LanternR", (3, 3.2, front + 0.2), (0.4, 0.6, 0.4), PALETTE["window_lit"], surface="Unlit"),
    }
    fires = [(-5, 1.6, front + 2.6), (5, 1.6, front + 2.6)]
    return pieces, fires, stand


FIRE_SITES = {1: warehouse, 3: workshop, 5: water_tower, 6: scaffolded_flats, 8: apartments, 9: hangar,
              11: boat_house, 12: barn}


# --- Rescue sites -----------------------------------------------------------------------------------

def _bus_stop(prefix):
    """A bus stop: the shelter beside the waiting spot (its glass back lets the view through) and the
    stop's sign on its pole."""
    x, glass = 2.4, PALETTE["glass"] + "66"
    return [still(f"{prefix}Roof", "Box", "#2A9D8F", (x, 2.5, 0.8), (3.4, 0.12, 1.6)),
            still(f"{prefix}Back", "Box", glass, (x, 1.3, 1.5), (3.2, 2.2, 0.06)),
            still(f"{prefix}PostL", "Box", "#5C6470", (x - 1.6, 1.25, 1.5), (0.1, 2.5, 0.1)),
            still(f"{prefix}PostR", "Box", "#5C6470", (x + 1.6, 1.25, 1.5), (0.1, 2.5, 0.1)),
            still(f"{prefix}Bench", "Box", WOOD, (x, 0.5, 1.2), (2.6, 0.1, 0.5)),
            still(f"{prefix}SignPole", "Cylinder", "#5C6470", (-1.0, 1.4, -0.4), (0.1, 1.4, 0.1)),
            still(f"{prefix}Sign", "Cylinder", "#FFD23F", (-1.0, 2.8, -0.4), (0.7, 0.04, 0.7), rotation=(90, 0, 0)),
            still(f"{prefix}Timetable", "Box", WHITE, (x + 1.0, 1.4, 1.46), (0.6, 0.8, 0.02), surface="Unlit")]


def clinic():
    """A nurse outside the clinic: its entrance canopy on posts, the green cross on its pole and a
    bench, all open so she is seen among them."""
    return [still("CanopyRoof", "Box", "#2A9D8F", (0, 2.8, 1.6), (3.6, 0.15, 2.2)),
            still("CanopyPostL", "Box", WHITE, (-1.7, 1.4, 0.6), (0.12, 2.8, 0.12)),
            still("CanopyPostR", "Box", WHITE, (1.7, 1.4, 0.6), (0.12, 2.8, 0.12)),
            still("CanopySign", "Box", WHITE, (0, 3.1, 0.52), (3.0, 0.45, 0.06)),
            still("CanopyText", "Box", "#2A9D8F", (0, 3.1, 0.48), (2.0, 0.18, 0.03), surface="Unlit"),
            still("CrossPole", "Cylinder", "#5C6470", (-2.6, 1.5, 0), (0.12, 1.5, 0.12)),
            still("CrossV", "Box", "#57CC99", (-2.6, 3.4, 0), (0.3, 0.9, 0.12), surface="Unlit"),
            still("CrossH", "Box", "#57CC99", (-2.6, 3.4, 0), (0.9, 0.3, 0.12), surface="Unlit"),
            still("Bench", "Box", WOOD, (2.4, 0.5, 1.0), (1.6, 0.1, 0.5)),
            still("Planter", "Box", "#6DBE45", (-1.2, 0.35, 1.9), (1.4, 0.7, 0.6))]


def market():
    """A tourist by the market stalls with a suitcase."""
    out = []
    for i, (x, color) in enumerate(((-3.2, "#E63946"), (0, "#F4C430"), (3.2, "#2A9D8F"))):
        out += [still(f"Stall{i}", "Box", WOOD, (x, 0.5, 1.6), (2.8, 1.0, 1.2)),
                still(f"Awning{i}", "Box", color, (x, 2.3, 1.4), (3.0, 0.1, 1.8), rotation=(-12, 0, 0)),
                still(f"Goods{i}", "Box", ["#FF7A00", "#6DBE45", "#F4A6A6"][i], (x, 1.1, 1.6), (2.4, 0.2, 0.8)),
                still(f"PoleA{i}", "Box", "#5C6470", (x - 1.4, 1.1, 0.6), (0.08, 2.2, 0.08)),
                still(f"PoleB{i}", "Box", "#5C6470", (x + 1.4, 1.1, 0.6), (0.08, 2.2, 0.08))]
    out += [still("Suitcase", "Box", "#4CC9F0", (0.7, 0.35, -0.3), (0.45, 0.7, 0.25)),
            still("SuitcaseHandle", "Box", "#22252A", (0.7, 0.8, -0.3), (0.2, 0.2, 0.05))]
    return out


def stranded_car():
    """A family beside their broken-down car, pulled up onto the pavement clear of their walk to the
    kerb: the bonnet up, hazard lights on, a warning triangle in the gutter behind it."""
    car, dark, x, z = "#4CC9F0", "#22252A", 3.2, -0.4
    out = [still("CarBody", "Box", car, (x, 0.75, z), (4.2, 0.8, 1.8)),
           still("CarCabin", "Box", PALETTE["glass"], (x - 0.2, 1.45, z), (2.2, 0.6, 1.6)),
           still("Bonnet", "Box", car, (x + 1.8, 1.5, z), (1.0, 0.06, 1.7), rotation=(0, 0, 55)),
           still("HazardL", "Box", "#FF7A00", (x + 2.12, 0.9, z - 0.7), (0.05, 0.15, 0.3), surface="Unlit"),
           still("HazardR", "Box", "#FF7A00", (x - 2.12, 0.9, z + 0.7), (0.05, 0.15, 0.3), surface="Unlit"),
           still("Triangle", "Cone", "#E63946", (-1.6, 0.3, -1.9), (0.6, 0.6, 0.08), rotation=(0, 90, 0))]
    out += [still(f"Wheel{i}", "Cylinder", dark, (x + sx * 1.4, 0.38, z + sz * 0.9), (0.76, 0.12, 0.76),
                  rotation=(90, 0, 0)) for i, (sx, sz) in enumerate(((-1, -1), (1, -1), (-1, 1), (1, 1)))]
    return out


def school_bike():
    """A student whose bike has a flat: the bike on its side and her school bag by the kerb."""
    dark = "#22252A"
    return [still("WheelFront", "Cylinder", dark, (-0.9, 0.1, 1.2), (0.7, 0.03, 0.7)),
            still("WheelBack", "Cylinder", dark, (0.3, 0.1, 1.2), (0.7, 0.03, 0.7)),
            still("Frame", "Box", "#E63946", (-0.3, 0.15, 1.2), (1.0, 0.06, 0.06), rotation=(0, 20, 0)),
            still("Bag", "Box", "#8E44AD", (0.8, 0.25, -0.4), (0.4, 0.5, 0.25)),
            still("Books", "Box", "#FFD23F", (0.3, 0.05, -0.6), (0.3, 0.08, 0.4))]


# The place at each rescue's waiting spot, by mission number.
RESCUE_SITES = {2: clinic, 4: market, 7: lambda: _bus_stop("Stop"), 10: school_bike, 13: stranded_car}


# --- Drop-off places ----------------------------------------------------------------------------------
# Where each rescue's passenger is going, behind the blue ring and facing the road; kept to the back
# and the sides so the passenger's walk to the kerb stays clear, and in front of the city's buildings
# (a block's frontage is 1.8 m behind a place's origin). Markings lie on the pavement's top.
PAVEMENT = 0.12

def hospital():
    """The hospital's front: sliding glass doors under a white canopy, its red cross sign and the
    ambulance bay's yellow lines."""
    return [still("Front", "Box", WHITE, (0, 2.2, 3.2), (8.0, 4.4, 0.4), solid=True),
            still("Doors", "Box", PALETTE["glass"], (0, 1.2, 2.98), (2.4, 2.4, 0.06)),
            still("CanopyRoof", "Box", WHITE, (0, 2.8, 2.2), (4.0, 0.15, 1.8)),
            still("CrossV", "Box", "#E63946", (-2.8, 3.6, 2.96), (0.35, 1.1, 0.08), surface="Unlit"),
            still("CrossH", "Box", "#E63946", (-2.8, 3.6, 2.96), (1.1, 0.35, 0.08), surface="Unlit"),
            *_sign("Sign", 1.6, 3.6, 2.9, 3.2, "#2A9D8F", facing=-1),
            still("BayLineL", "Box", "#FFD23F", (-3.6, PAVEMENT + 0.01, 0.8), (0.15, 0.02, 3.0)),
            still("BayLineR", "Box", "#FFD23F", (3.6, PAVEMENT + 0.01, 0.8), (0.15, 0.02, 3.0))]


def north_gate():
    """The north gate: two stone pillars, the arch board over them and the gate leaves swung open
    towards the pavement."""
    stone, z = "#B8A88A", 1.2
    return [still("PillarL", "Box", stone, (-3.0, 1.8, z), (0.9, 3.6, 0.9), solid=True),
            still("PillarR", "Box", stone, (3.0, 1.8, z), (0.9, 3.6, 0.9), solid=True),
            still("Arch", "Box", DARK, (0, 4.0, z), (7.2, 0.8, 0.3)),
            still("ArchText", "Box", "#FFD23F", (0, 4.0, z - 0.17), (5.0, 0.3, 0.03), surface="Unlit"),
            still("LeafL", "Box", "#22252A", (-2.15, 1.1, z - 1.14), (0.08, 2.0, 1.6), rotation=(0, -30, 0)),
            still("LeafR", "Box", "#22252A", (2.15, 1.1, z - 1.14), (0.08, 2.0, 1.6), rotation=(0, 30, 0))]


def site_gate():
    """The works entrance on the west side: the hoarding with its gate, a hard-hat sign and cones."""
    board = "#F4C430"
    return [still("HoardingL", "Box", board, (-3.6, 1.2, 2.4), (4.0, 2.4, 0.12), solid=True),
            still("HoardingR", "Box", board, (3.6, 1.2, 2.4), (4.0, 2.4, 0.12), solid=True),
            still("Gate", "Box", STEEL, (0, 1.1, 2.6), (3.0, 2.2, 0.08)),
            *_sign("Sign", -3.6, 1.5, 2.26, 2.4, "#2E86DE", facing=-1),
            still("Cone0", "Cone", "#FF7A00", (-1.9, 0.35, 1.6), (0.4, 0.7, 0.4)),
            still("Cone1", "Cone", "#FF7A00", (1.9, 0.35, 1.6), (0.4, 0.7, 0.4))]


def school():
    """The school's front: its red-brick wall and door, the name board and the railing by the gate."""
    brick, z = "#B5563C", 1.55
    return [still("Front", "Box", brick, (0, 2.4, z), (9.0, 4.8, 0.4), solid=True),
            still("Door", "Box", DARK, (0, 1.1, z - 0.22), (1.8, 2.2, 0.06)),
            *_windows_row("Window", (-3.0, 3.0), 2.4, z - 0.22, lit=(1,)),
            *_sign("Sign", 0, 3.7, z - 0.3, 4.0, "#2A9D8F", facing=-1),
            still("RailL", "Box", STEEL, (-2.8, 0.55, 0.3), (3.0, 1.1, 0.06)),
            still("RailR", "Box", STEEL, (2.8, 0.55, 0.3), (3.0, 1.1, 0.06))]


def family_home():
    """The family's house: the front door under its porch, a lit window, the letterbox and the path,
    the house behind its front under a red roof whose ridge runs along the road."""
    walls, rise, tilt = "#F4E1C1", 1.6, math.degrees(math.atan2(1.6, 3.4))
    slope = (7.4, 0.2, math.hypot(3.4, rise) + 0.3)
    return [still("Front", "Box", walls, (0, 1.6, 3.6), (7.0, 3.2, 0.4), solid=True),
            still("House", "Box", walls, (0, 1.55, 6.8), (6.8, 3.1, 6.0), solid=True),
            still("RoofFront", "Box", ROOF_RED, (0, 3.2 + rise / 2, 4.9), slope, rotation=(-tilt, 0, 0)),
            still("RoofBack", "Box", ROOF_RED, (0, 3.2 + rise / 2, 8.3), slope, rotation=(tilt, 0, 0)),
            still("Door", "Box", "#9B1D20", (0, 1.05, 3.38), (1.1, 2.1, 0.06)),
            still("PorchRoof", "Box", ROOF_RED, (0, 2.5, 2.9), (2.2, 0.12, 1.4), rotation=(-10, 0, 0)),
            *_windows_row("Window", (-2.3, 2.3), 1.6, 3.38, lit=(0,)),
            still("Path", "Box", "#BFC3C7", (0, 0.02, 2.0), (1.2, 0.02, 2.4)),
            still("LetterboxPost", "Box", WOOD, (2.0, 0.55, 1.2), (0.1, 1.1, 0.1)),
            still("Letterbox", "Box", "#E63946", (2.0, 1.2, 1.2), (0.35, 0.3, 0.5))]


# The place at each rescue's destination, by mission number.
DROP_SITES = {2: hospital, 4: north_gate, 7: site_gate, 10: school, 13: family_home}
