"""The engine's primitive meshes as geometry: the points of the round ones (so their colliders can be
the very shapes drawn), and the sums the world's checks need (placing points, bounds, inside or out)."""
import math

# The primitives' tessellation, as the engine builds them: segments round the vertical axis, and rings
# from the pole to the equator on each half of a sphere.
SEGMENTS = {"Cylinder": 20, "Sphere": 16, "Cone": 16, "Capsule": 16}
SPHERE_RINGS = 5
CAPSULE_RINGS = 4  # on each end's half sphere


def profile(shape):
    """The (radius, y) outline of a round primitive, top to bottom, in its unit space."""
    if shape == "Cylinder":
        return [(0.5, 1.0), (0.5, -1.0)]
    if shape == "Cone":
        return [(0.0, 0.5), (0.5, -0.5)]
    if shape == "Sphere":
        rings = 2 * SPHERE_RINGS
        return [(0.5 * math.sin(math.pi * k / rings), 0.5 * math.cos(math.pi * k / rings)) for k in range(rings + 1)]
    if shape == "Capsule":
        # Two half spheres of radius 0.5 on the ends of a unit-long waist.
        quarter = [math.pi / 2 * k / CAPSULE_RINGS for k in range(CAPSULE_RINGS + 1)]
        return ([(0.5 * math.sin(a), 0.5 + 0.5 * math.cos(a)) for a in quarter] +
                [(0.5 * math.cos(a), -0.5 - 0.5 * math.sin(a)) for a in quarter])
    raise ValueError(shape)


def round_points(shape):
    """The drawn mesh's vertices."""
    points = []
    for r, y in profile(shape):
        if r < 1e-6:
            points.append([0.0, round(y, 6), 0.0])
            continue
        for i in range(SEGMENTS[shape]):
            a = 2 * math.pi * i / SEGMENTS[shape]
            points.append([round(r * math.sin(a), 6), round(y, 6), round(r * math.cos(a), 6)])
    return points


def round_collider(shape):
    """A collider that is the round primitive's drawn shape: the hull of its vertices."""
    return {"type": "MeshCollider", "fields": {"convex": True, "vertices": round_points(shape)}}


# Matrices: 4x4 row-major lists.
IDENTITY = [[1.0 if i == k else 0.0 for k in range(4)] for i in range(4)]


def compose(a, b):
    return [[sum(a[i][j] * b[j][k] for j in range(4)) for k in range(4)] for i in range(4)]


def rotation(degrees):
    """The engine's Euler angles: Z first, then X, then Y."""
    x, y, z = (math.radians(v) for v in degrees)
    rx = [[1, 0, 0, 0], [0, math.cos(x), -math.sin(x), 0], [0, math.sin(x), math.cos(x), 0], [0, 0, 0, 1]]
    ry = [[math.cos(y), 0, math.sin(y), 0], [0, 1, 0, 0], [-math.sin(y), 0, math.cos(y), 0], [0, 0, 0, 1]]
    rz = [[math.cos(z), -math.sin(z), 0, 0], [math.sin(z), math.cos(z), 0, 0], [0, 0, 1, 0], [0, 0, 0, 1]]
    return compose(ry, compose(rx, rz))


def trs(position=None, degrees=None, scale=None):
    t = [row[:] for row in IDENTITY]
    if position:
        for i in range(3):
            t[i][3] = position[i]
    r = rotation(degrees) if degrees else IDENTITY
    s = [row[:] for row in IDENTITY]
    if scale:
        for i in range(3):
            s[i][i] = scale[i]
    return compose(t, compose(r, s))


def apply(m, p):
    return tuple(sum(m[i][k] * p[k] for k in range(3)) + m[i][3] for i in range(3))


def inverse_apply(m, p):
    """The point in the matrix's unit space (its upper 3x3 part inverted by Cramer's rule)."""
    a = [row[:3] for row in m[:3]]
    q = [p[i] - m[i][3] for i in range(3)]
    det = (a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0])
           + a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]))
    out = []
    for col in range(3):
        b = [row[:] for row in a]
        for i in range(3):
            b[i][col] = q[i]
        out.append((b[0][0] * (b[1][1] * b[2][2] - b[1][2] * b[2][1]) - b[0][1] * (b[1][0] * b[2][2] - b[1][2] * b[2][0])
                    + b[0][2] * (b[1][0] * b[2][1] - b[1][1] * b[2][0])) / det)
    return tuple(out)


def axis_scale(m, axis):
    return math.sqrt(sum(m[i][axis] ** 2 for i in range(3)))


def bounds(points):
    return (tuple(min(p[i] for p in points) for i in range(3)), tuple(max(p[i] for p in points) for i in range(3)))


BOX_CORNERS = [(x, y, z) for x in (-0.5, 0.5) for y in (-0.5, 0.5) for z in (-0.5, 0.5)]


def mesh_points(shape):
    if shape == "Box":
        return BOX_CORNERS
    return [tuple(p) for p in round_points(shape)]


def mesh_bounds(shape, m):
    return bounds([apply(m, p) for p in mesh_points(shape)])


def collider_points(collider):
    """Points in the object's unit space whose hull is the collider's shape (a sphere's by its poles
    and equator)."""
    fields = collider.get("fields", {})
    centre = fields.get("center", [0, 0, 0])
    if collider["type"] == "BoxCollider":
        size = fields.get("size", [1, 1, 1])
        return [tuple(centre[i] + c[i] * size[i] for i in range(3)) for c in BOX_CORNERS]
    if collider["type"] == "MeshCollider":
        return [tuple(v) for v in fields["vertices"]]
    if collider["type"] == "SphereCollider":
        r = fields.get("radius", 0.5)
        return [tuple(centre[i] + d[i] * r for i in range(3))
                for d in ((1, 0, 0), (-1, 0, 0), (0, 1, 0), (0, -1, 0), (0, 0, 1), (0, 0, -1))]
    raise ValueError(collider["type"])


def outside(shape, m, p):
    """How far, in metres, the world point p lies outside the drawn primitive (0 inside it)."""
    u = inverse_apply(m, p)
    s = [axis_scale(m, i) for i in range(3)]
    if shape == "Box":
        return math.sqrt(sum((max(abs(u[i]) - 0.5, 0) * s[i]) ** 2 for i in range(3)))
    if shape in ("Sphere", "Capsule"):
        # From the nearest point of the centre (the sphere) or of the waist's axis (the capsule).
        axis = 0.5 if shape == "Capsule" else 0.0
        d = (u[0], u[1] - min(max(u[1], -axis), axis), u[2])
        r = math.sqrt(sum(c * c for c in d))
        if r <= 0.5:
            return 0.0
        return (r - 0.5) / r * math.sqrt(sum((d[i] * s[i]) ** 2 for i in range(3)))
    if shape in ("Cylinder", "Cone"):
        (r_top, y_top), (r_bottom, y_bottom) = profile(shape)
        y = min(max(u[1], y_bottom), y_top)
        limit = r_bottom + (r_top - r_bottom) * (y - y_bottom) / (y_top - y_bottom)
        r = math.hypot(u[0], u[2])
        radial = 0.0 if r <= limit else (r - limit) / r * math.hypot(u[0] * s[0], u[2] * s[2])
        vertical = max(u[1] - y_top, y_bottom - u[1], 0) * s[1]
        return math.hypot(radial, vertical)
    raise ValueError(shape)


def inside(item, collider, p):
    """Whether a world point is inside a solid collider: its drawn shape where it has one (the
    colliders match what is drawn), else its box."""
    if item.mesh is not None:
        return outside(item.mesh, item.matrix, p) == 0
    lo, hi = bounds(collider_points(collider))
    u = inverse_apply(item.matrix, p)
    return all(lo[i] <= u[i] <= hi[i] for i in range(3))
