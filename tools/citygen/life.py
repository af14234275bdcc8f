"""What moves in the city besides the player: police cars with blinking lights and sirens, and
physical props (crates, barriers, cones, bins, hydrants) that stand frozen until the truck hits
them. The props sit below one UnfreezeManager whose list is written out here, as the scene is
prepared."""
from common import PALETTE, comp, obj, part, ref
from city import PROP_LAYER

MANAGER = "Props"
PROP_MASS = 20

# Police cars: parked at the fire station's apron and at junctions along the boulevard.
POLICE = [(-9.5, -30, 0), (16, 62, 90), (-16, 226, 90), (82, 154, 0)]

# name, shape, colour, size (x, y, z)
PROP_KINDS = {
    "Crate": ("Box", "#B07A3E", (1.0, 1.0, 1.0)),
    "Barrier": ("Box", "#F4C430", (2.2, 0.9, 0.4)),
    "Cone": ("Cone", "#FF7A00", (0.5, 0.8, 0.5)),
    "Bin": ("Cylinder", "#2A9D8F", (0.7, 0.55, 0.7)),
    "Hydrant": ("Cylinder", "#E63946", (0.35, 0.45, 0.35)),
}
# Along the boulevard's sidewalks and at the junctions, where a truck driving by can knock them.
PROP_SPOTS = [
    ("Crate", -10.5, 40), ("Crate", -10.5, 41.2), ("Barrier", 10.5, 60), ("Cone", 6.5, 86), ("Cone", 6.5, 90),
    ("Cone", 6.5, 94), ("Bin", -10.5, 110), ("Hydrant", 10.5, 128), ("Barrier", -10.5, 150), ("Crate", 10.5, 176),
    ("Cone", -6.5, 200), ("Cone", -6.5, 204), ("Bin", 10.5, 230), ("Hydrant", -10.5, 250), ("Crate", -10.5, 270),
    ("Barrier", 10.5, 290), ("Cone", 6.5, 310), ("Bin", -10.5, 330),
]


def police_car(index, x, z, yaw):
    name = f"Police{index}"
    path = f"PoliceCars/{name}"
    flares = [
        obj("FlareRed", (-0.35, 1.75, 0.3), components=[comp("LensFlare", brightness=3, color="#FF3030", size=1.1)]),
        obj("FlareBlue", (0.35, 1.75, 0.3), components=[comp("LensFlare", brightness=0, color="#3B7BFF", size=1.1)]),
    ]
    body = [
        part("Body", "Box", "#F1F1F1", (0, 0.75, 0), (1.9, 0.8, 4.4), collider=True),
        part("Doors", "Box", "#1D3557", (0, 0.75, 0), (1.94, 0.45, 1.8)),
        part("Cabin", "Box", "#1D3557", (0, 1.4, -0.2), (1.7, 0.6, 2.2)),
        part("Windows", "Box", PALETTE["glass"], (0, 1.42, -0.2), (1.74, 0.4, 2.0)),
        part("LightBar", "Box", "#22252A", (0, 1.76, 0.3), (1.3, 0.14, 0.35)),
        part("LightRed", "Box", "#FF3030", (-0.35, 1.84, 0.3), (0.5, 0.14, 0.3), surface="Unlit"),
        part("LightBlue", "Box", "#3B7BFF", (0.35, 1.84, 0.3), (0.5, 0.14, 0.3), surface="Unlit"),
    ]
    for wx in (-0.85, 0.85):
        for wz in (-1.4, 1.4):
            body.append(part(f"Wheel{'LR'[wx > 0]}{'RF'[wz > 0]}", "Cylinder", PALETTE["tyre"], (wx, 0.35, wz),
                             (0.7, 0.25, 0.7), rotation=(0, 0, 90)))
    return obj(name, (x, 0, z), rotation=(0, yaw, 0), children=body + flares, components=[
        comp("AudioSource", clip="siren", loop=True, volume=0.35),
        comp("policeSirens", brightness=3, Sirens=[ref(f"{path}/FlareRed"), ref(f"{path}/FlareBlue")]),
    ])


def police_cars():
    return obj("PoliceCars", children=[police_car(i, *spot) for i, spot in enumerate(POLICE)])


def prop(index, kind, x, z):
    shape, color, (sx, sy, sz) = PROP_KINDS[kind]
    return obj(f"{kind}{index}", (x, sy / 2 + 0.12, z), scale=(sx, sy, sz), layer=PROP_LAYER, components=[
        comp("MeshRenderer", Mesh=shape, Color=color),
        comp("BoxCollider"),
        comp("Rigidbody", mass=PROP_MASS),
        comp("UnfreezeOnCollision"),
    ])


def props():
    """The props under their manager, with the manager's list filled in as scene preparation would."""
    children = [prop(i, *spot) for i, spot in enumerate(PROP_SPOTS)]
    return obj(MANAGER, children=children, components=[
        comp("UnfreezeManager", UnfreezeRigidbodies=[ref(f"{MANAGER}/{c['name']}") for c in children]),
    ])
