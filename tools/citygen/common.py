"""Small builders for scene objects: each returns the JSON the engine's scene loader reads."""
import shapes

PALETTE = {
    "red": "#E63946", "chrome": "#C0C7CF", "tyre": "#22252A", "ladder": "#F4C430", "glass": "#8EC5FF",
    "grass": "#6DBE45", "asphalt": "#3B3F46", "marking": "#F1F1F1", "marking_yellow": "#F4C430",
    "sidewalk": "#BFC3C7", "window_dark": "#2E4057", "window_lit": "#FFE08A",
    "water_deep": "#2A9DF4", "water_shallow": "#7CC6FE",
    "panel": "#14213DD9", "card": "#14213D", "primary": "#FF7A00", "secondary": "#2A9D8F", "danger": "#E63946", "text": "#FFFFFF",
    "coin": "#FFD23F", "fuel_full": "#57CC99", "fuel_low": "#E63946", "boost": "#4CC9F0",
    "fire_kind": "#FF7B00",
}
BUILDINGS = ["#F2C57C", "#E8A87C", "#D5E1A3", "#A8DADC", "#B8B8D1", "#F4A6A6"]


def obj(name, position=None, rotation=None, scale=None, components=None, children=None, active=True,
        tag=None, layer=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer:
        o["layer"] = layer
    if not active:
        o["active"] = False
    if position is not None:
        o["position"] = [round(float(v), 4) for v in position]
    if rotation is not None:
        o["rotation"] = [round(float(v), 4) for v in rotation]
    if scale is not None:
        o["scale"] = [round(float(v), 4) for v in scale]
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def comp(type_name, enabled=True, **fields):
    c = {"type": type_name}
    if not enabled:
        c["enabled"] = False
    if fields:
        c["fields"] = fields
    return c


def ref(path):
    return {"ref": path}


def mesh(shape, color, surface=None):
    fields = {"Mesh": shape, "Color": color}
    if surface:
        fields["Surface"] = surface
    return comp("MeshRenderer", **fields)


def part(name, shape, color, position, scale, rotation=None, surface=None, collider=False, children=None,
         active=True, layer=None):
    """A visible primitive; with collider=True it also blocks, with the very shape drawn (a collider
    component given instead is used as it is)."""
    comps = [mesh(shape, color, surface)]
    if isinstance(collider, dict):
        comps.append(collider)
    elif collider:
        comps.append(comp("BoxCollider") if shape == "Box" else shapes.round_collider(shape))
    return obj(name, position, rotation, scale, comps, children, active=active, layer=layer)
