"""Checks of the generated world that a player would otherwise find by driving into them: colliders that
do not match what is drawn, water triggers over decks and quays, and roads closed by something solid.
Run: python3 -m unittest discover -s tools/citygen -p 'test_*.py'"""
import math
import os
import sys
import unittest

unittest.util._MAX_LENGTH = 100000

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import city  # noqa: E402
import districts  # noqa: E402
import garage  # noqa: E402
import generate  # noqa: E402
import missions  # noqa: E402
import shapes  # noqa: E402

# How far a collider may stand out of what is drawn, in metres.
MARGIN = 0.25
# A truck's body reaches this high above the road it drives on.
TRUCK_HEIGHT = 3.5
# What a truck climbs without noticing: a kerb, a ramp's lip, the quay's edge.
KERB = 0.3
# Anything whose top is below the water's drawn surface is the bed the water lies on.
BED = 0.105


def components(o, type_name):
    return [c for c in o.get("components", []) if c["type"] == type_name]


class Item:
    """A scene object with its world matrix and, where it has them, its drawn mesh and its collider."""

    def __init__(self, o, path, matrix):
        self.path, self.object, self.matrix = path, o, matrix
        mesh = components(o, "MeshRenderer")
        self.mesh = mesh[0]["fields"]["Mesh"] if mesh else None
        self.surface = mesh[0]["fields"].get("Surface") if mesh else None
        self.colliders = [c for c in o.get("components", []) if c["type"].endswith("Collider")]
        self.tag = o.get("tag")

    def solid(self):
        return [c for c in self.colliders if not c.get("fields", {}).get("isTrigger")]

    def triggers(self):
        return [c for c in self.colliders if c.get("fields", {}).get("isTrigger")]


def walk(objects, matrix=shapes.IDENTITY, path=""):
    for o in objects:
        if not o.get("active", True):
            continue
        m = shapes.compose(matrix, shapes.trs(o.get("position"), o.get("rotation"), o.get("scale")))
        p = f"{path}/{o['name']}"
        yield Item(o, p, m)
        yield from walk(o.get("children", []), m, p)


def world():
    objects = city.district()["objects"] + [{"name": "Surroundings", "children": districts.city_around()}]
    return list(walk(objects))


ITEMS = world()


def world_box(item, collider):
    """The world AABB of a box collider, or of any collider's points."""
    return shapes.bounds([shapes.apply(item.matrix, p) for p in shapes.collider_points(collider)])


class CollidersMatchWhatIsDrawn(unittest.TestCase):
    def test_every_solid_collider_lies_on_its_drawn_mesh(self):
        faults = []
        for item in ITEMS:
            for collider in item.solid():
                if item.mesh is None:
                    # Only the rim's walls and lid stand undrawn, behind the hills.
                    if not item.path.startswith("/Surroundings/Edge/"):
                        faults.append(f"{item.path}: a collider with nothing drawn")
                    continue
                points = [shapes.apply(item.matrix, p) for p in shapes.collider_points(collider)]
                out = max(shapes.outside(item.mesh, item.matrix, p) for p in points)
                if out > MARGIN:
                    faults.append(f"{item.path}: its {collider['type']} stands {out:.2f} m out of the drawn "
                                  f"{item.mesh}")
                drawn = shapes.mesh_bounds(item.mesh, item.matrix)
                held = shapes.bounds(points)
                gap = max(max(abs(a - b) for a, b in zip(drawn[0], held[0])),
                          max(abs(a - b) for a, b in zip(drawn[1], held[1])))
                if gap > MARGIN:
                    faults.append(f"{item.path}: collider bounds {held} against drawn {drawn}")
        self.assertEqual(faults, [])

    def test_the_check_sees_a_box_round_a_dome(self):
        dome = {"name": "Dome", "position": [0, -30, 0], "scale": [200, 130, 200],
                "components": [{"type": "MeshRenderer", "fields": {"Mesh": "Sphere"}},
                               {"type": "BoxCollider"}]}
        item = next(walk([dome]))
        corners = [shapes.apply(item.matrix, p) for p in shapes.collider_points(item.solid()[0])]
        self.assertGreater(max(shapes.outside("Sphere", item.matrix, p) for p in corners), 30)
        fitted = dict(dome, components=[dome["components"][0], shapes.round_collider("Sphere")])
        item = next(walk([fitted]))
        points = [shapes.apply(item.matrix, p) for p in shapes.collider_points(item.solid()[0])]
        self.assertLess(max(shapes.outside("Sphere", item.matrix, p) for p in points), 0.01)


class WaterCoversOnlyWater(unittest.TestCase):
    def water_volumes(self):
        # The recovery volumes beyond the rim are not water: nothing drivable is out there.
        return [(item, world_box(item, c)) for item in ITEMS if item.tag == "Respawn"
                and not item.path.startswith("/Surroundings/Edge/") for c in item.triggers()]

    def test_no_deck_quay_road_or_shore_lies_in_water(self):
        volumes = self.water_volumes()
        self.assertGreater(len(volumes), 3)
        faults = []
        for item in ITEMS:
            if item.surface == "Water" or item.mesh is None and not item.solid():
                continue
            if item.mesh is not None:
                lo, hi = shapes.mesh_bounds(item.mesh, item.matrix)
            else:
                lo, hi = world_box(item, item.solid()[0])
            if hi[1] <= BED:
                continue  # the ground or lawn under the water
            for water, (wlo, whi) in volumes:
                overlaps = all(lo[i] < whi[i] - 0.01 and hi[i] > wlo[i] + 0.01 for i in (0, 2))
                # Something standing in the water whose top is well above the trigger (a moored
                # boat) carries a truck clear of it.
                if overlaps and lo[1] < whi[1] and hi[1] < whi[1] + 1:
                    faults.append(f"{item.path} lies in {water.path}")
        self.assertEqual(faults, [])

    def test_water_reaches_above_the_surface_and_below_each_deck(self):
        river = [item for item, _ in self.water_volumes() if "/River/" in item.path]
        tops = sorted(round(world_box(item, item.triggers()[0])[1][1], 2) for item in river)
        self.assertEqual(tops[-1], city.WATER_REACH)
        decks = [item for item in ITEMS if item.path.startswith("/City/Bridge") and item.path.endswith("/Deck")]
        for deck in decks:
            dlo, dhi = shapes.mesh_bounds("Box", deck.matrix)
            under = [world_box(item, item.triggers()[0]) for item in river]
            under = [b for b in under if b[0][2] < dhi[2] and b[1][2] > dlo[2]]
            self.assertTrue(under, deck.path)
            self.assertTrue(all(b[1][1] < dlo[1] for b in under), deck.path)


class BridgesAreDrivable(unittest.TestCase):
    def test_each_ramp_meets_its_deck_flush(self):
        by_path = {item.path: item for item in ITEMS}
        for i in range(len(city.BRIDGES_Z)):
            dlo, dhi = shapes.mesh_bounds("Box", by_path[f"/City/Bridge{i}/Deck"].matrix)
            for side, end in (("W", dlo[0]), ("E", dhi[0])):
                ramp = by_path[f"/City/Approach{i}{side}"]
                # The ramp's top corners: its highest edge must be the deck's top edge.
                top = max((shapes.apply(ramp.matrix, (x, 0.5, 0)) for x in (-0.5, 0.5)), key=lambda p: p[1])
                self.assertAlmostEqual(top[0], end, delta=0.05, msg=ramp.path)
                self.assertAlmostEqual(top[1], dhi[1], delta=0.02, msg=ramp.path)
                low = min((shapes.apply(ramp.matrix, (x, 0.5, 0)) for x in (-0.5, 0.5)), key=lambda p: p[1])
                self.assertLess(low[1], 0, ramp.path)


def road_samples(item, step=2.0):
    """Points on a road's surface, a little in from its kerbs, every `step` metres."""
    lo, hi = shapes.mesh_bounds("Box", item.matrix)
    x0, x1, z0, z1 = lo[0] + 0.6, hi[0] - 0.6, lo[2] + 0.6, hi[2] - 0.6
    nx, nz = max(1, int((x1 - x0) / step)), max(1, int((z1 - z0) / step))
    return [(x0 + (x1 - x0) * i / nx, hi[1], z0 + (z1 - z0) * k / nz) for i in range(nx + 1) for k in range(nz + 1)]


class RoadsAreOpen(unittest.TestCase):
    def test_nothing_solid_stands_on_a_road(self):
        solids = []
        for item in ITEMS:
            for collider in item.solid():
                if item.tag == "Road":
                    continue
                solids.append((item, collider, world_box(item, collider)))
        faults = []
        for road in (item for item in ITEMS if item.tag == "Road"):
            rlo, rhi = shapes.mesh_bounds("Box", road.matrix)
            near = [(item, c) for item, c, (lo, hi) in solids
                    if lo[0] < rhi[0] and hi[0] > rlo[0] and lo[2] < rhi[2] and hi[2] > rlo[2]
                    and hi[1] > rhi[1] + KERB and lo[1] < rhi[1] + TRUCK_HEIGHT]
            if not near:
                continue
            for item, collider in near:
                for x, y, z in road_samples(road):
                    if any(shapes.inside(item, collider, (x, y + h, z)) for h in (KERB + 0.1, 1.5, TRUCK_HEIGHT - 0.1)):
                        faults.append(f"{item.path} stands on {road.path} at ({x:.0f}, {z:.0f})")
                        break
        self.assertEqual(faults, [])

    def test_every_respawn_point_is_on_an_open_road(self):
        roads = [shapes.mesh_bounds("Box", item.matrix) for item in ITEMS if item.tag == "Road"]
        solids = [(item, c) for item in ITEMS for c in item.solid() if item.tag != "Road"]
        for x, _, z in generate.RESPAWN_POINTS:
            self.assertTrue(any(lo[0] + 2 < x < hi[0] - 2 and lo[2] + 2 < z < hi[2] - 2 for lo, hi in roads), (x, z))
            # A truck's footprint round the point, at the height of its body.
            for dx in (-3, 0, 3):
                for dz in (-3, 0, 3):
                    blocked = [item.path for item, c in solids if shapes.inside(item, c, (x + dx, 1.5, z + dz))]
                    self.assertEqual(blocked, [], (x, z))

    def test_the_garage_set_is_outside_the_city(self):
        (x0, x1), (z0, z1) = districts.EDGE_X, districts.EDGE_Z
        x, _, z = garage.POSITION
        self.assertFalse(x0 < x < x1 and z0 < z < z1)


def site_parts():
    """What each mission puts up in the city, at its place: a fire mission's whole building with its
    fires, a rescue's places at the waiting spot and the destination (the rings lie on the road)."""
    for template in missions.templates()["templates"]:
        root = f"/{template['name']}"
        for item in walk([template]):
            rescue = missions.MISSIONS[int(template["name"][len("Mission"):])][0] == missions.RESCUE
            if rescue and not item.path.startswith((f"{root}/Place/", f"{root}/DropPlace/")):
                continue
            if item.mesh is not None or item.solid():
                yield item


def stands_on(item, road):
    """Where a drawn or solid part stands on a road's carriageway (a little in from its kerbs), between
    the kerb's height and a truck's: sampled over the part's own footprint, so a thin wall is seen."""
    rlo, rhi = shapes.mesh_bounds("Box", road.matrix)
    for collider in item.solid() + ([None] if item.mesh is not None else []):
        lo, hi = shapes.mesh_bounds(item.mesh, item.matrix) if collider is None else world_box(item, collider)
        x0, x1 = max(lo[0], rlo[0] + 0.6), min(hi[0], rhi[0] - 0.6)
        z0, z1 = max(lo[2], rlo[2] + 0.6), min(hi[2], rhi[2] - 0.6)
        if x0 > x1 or z0 > z1 or hi[1] < rhi[1] + KERB or lo[1] > rhi[1] + TRUCK_HEIGHT:
            continue
        nx, nz = min(40, int((x1 - x0) / 0.2) + 1), min(40, int((z1 - z0) / 0.2) + 1)
        for i in range(nx + 1):
            for k in range(nz + 1):
                x, z = x0 + (x1 - x0) * i / nx, z0 + (z1 - z0) * k / nz
                for h in (KERB + 0.1, 1.5, TRUCK_HEIGHT - 0.1):
                    p = (x, rhi[1] + h, z)
                    if (shapes.outside(item.mesh, item.matrix, p) == 0 if collider is None
                            else shapes.inside(item, collider, p)):
                        return x, z
    return None


class MissionSitesLeaveTheRoadsOpen(unittest.TestCase):
    def test_no_site_stands_on_a_road(self):
        roads = [road for road in ITEMS if road.tag == "Road"]
        parts = list(site_parts())
        self.assertEqual(len({p.path.split("/")[1] for p in parts}), len(missions.MISSIONS))
        faults = []
        for item in parts:
            for road in roads:
                at = stands_on(item, road)
                if at:
                    faults.append(f"{item.path} stands on {road.path} at ({at[0]:.0f}, {at[1]:.0f})")
        self.assertEqual(faults, [])

    def test_rescue_places_stand_clear_of_the_city_and_show_on_its_ground(self):
        """A place's wall inside a city building is hidden or flickers through it, and a marking laid
        at the ground's own height or under the pavement's top is not seen."""
        drawn = []
        for item in ITEMS:
            if item.mesh is not None and item.surface != "Water" and not item.path.startswith("/Surroundings/Edge/"):
                drawn.append((item, shapes.mesh_bounds(item.mesh, item.matrix)))
        faults = []
        for part in site_parts():
            if "Place/" not in part.path or part.mesh is None:
                continue
            lo, hi = shapes.mesh_bounds(part.mesh, part.matrix)
            for item, (clo, chi) in drawn:
                overlap = [min(hi[k], chi[k]) - max(lo[k], clo[k]) for k in range(3)]
                if overlap[0] <= 0.01 or overlap[2] <= 0.01:
                    continue
                if chi[1] - clo[1] > 1 and overlap[1] > 0.01:
                    faults.append(f"{part.path} stands inside {item.path}")
                elif chi[1] - clo[1] <= 1 and lo[1] <= chi[1] and hi[1] < chi[1] + 0.005:
                    faults.append(f"{part.path} lies under the top of {item.path}")
        self.assertEqual(faults, [])


if __name__ == "__main__":
    unittest.main()
