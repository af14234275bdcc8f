"""The game's emblem, a winged fire truck climbing through the sky, drawn on a 100 x 100 grid and
written as the desktop icons (hicolor PNGs and a scalable SVG) and the Android launcher icons."""
import math

from common import PALETTE
from raster import Image

SKY_TOP, SKY_BOTTOM = "#4FA3E3", "#CFE8FF"
WHITE, FEATHER_SHADE, CLOUD = "#FFFFFF", "#D3DDE8", "#F4FAFF"
HEADLAMP = PALETTE["window_lit"]
LIGHT_BLUE = "#2A9DF4"

HICOLOR_SIZES = (16, 22, 24, 32, 48, 64, 128, 256, 512)
ANDROID_DENSITIES = (("mdpi", 48), ("hdpi", 72), ("xhdpi", 96), ("xxhdpi", 144), ("xxxhdpi", 192))

# The truck's nose points up by this much, about this point, so it reads as climbing.
TILT_DEGREES = -9.0
TILT_CENTRE = (50.0, 56.0)


def _arc(cx, cy, r, start, end, segments):
    return [(cx + r * math.cos(start + (end - start) * i / segments),
             cy + r * math.sin(start + (end - start) * i / segments)) for i in range(segments + 1)]


def circle(cx, cy, r, segments):
    return _arc(cx, cy, r, 0.0, 2 * math.pi, segments)[:-1]


def rounded_rect(x0, y0, x1, y1, r, segments):
    quarter = max(2, segments // 4)
    h = math.pi / 2
    return (_arc(x1 - r, y0 + r, r, -h, 0.0, quarter) + _arc(x1 - r, y1 - r, r, 0.0, h, quarter)
            + _arc(x0 + r, y1 - r, r, h, 2 * h, quarter) + _arc(x0 + r, y0 + r, r, 2 * h, 3 * h, quarter))


def feather(root, tip, root_width, tip_width, segments):
    """A tapered strip from root to tip with a round end."""
    (rx, ry), (tx, ty) = root, tip
    length = math.hypot(tx - rx, ty - ry)
    ux, uy = (tx - rx) / length, (ty - ry) / length
    nx, ny = -uy, ux
    angle = math.atan2(ny, nx)
    end = _arc(tx, ty, tip_width / 2, angle, angle - math.pi, max(4, segments // 2))
    return ([(rx + nx * root_width / 2, ry + ny * root_width / 2)] + end
            + [(rx - nx * root_width / 2, ry - ny * root_width / 2)])


def _bezier(p0, c, p1, t):
    u = 1.0 - t
    return (u * u * p0[0] + 2 * u * t * c[0] + t * t * p1[0], u * u * p0[1] + 2 * u * t * c[1] + t * t * p1[1])


def _stroke(line, width, segments):
    """The outline of a thick line through the points, with round ends."""
    left, right = [], []
    for i, (x, y) in enumerate(line):
        ax, ay = line[max(0, i - 1)]
        bx, by = line[min(len(line) - 1, i + 1)]
        length = math.hypot(bx - ax, by - ay)
        nx, ny = -(by - ay) / length * width / 2, (bx - ax) / length * width / 2
        left.append((x + nx, y + ny))
        right.append((x - nx, y - ny))
    end = feather(line[-2], line[-1], width, width, segments)[1:-1]
    start = feather(line[1], line[0], width, width, segments)[1:-1]
    return left + end + right[::-1] + start


def _tilted(points, scale):
    a = math.radians(TILT_DEGREES)
    ca, sa = math.cos(a) * scale, math.sin(a) * scale
    cx, cy = TILT_CENTRE
    return [(cx + (x - cx) * ca - (y - cy) * sa, cy + (x - cx) * sa + (y - cy) * ca) for x, y in points]


def emblem(size, round_badge=False):
    """The shapes, back to front, for an icon of `size` pixels: (polygons, paint). Small icons leave
    out the details that would only blur into noise."""
    seg = max(16, min(96, size // 3))
    small = size < 32
    tiny = size < 24
    shapes = []
    # The round badge has less room at its corners.
    fit = 0.86 if round_badge else 1.0

    def add(paint, *polygons, tilt=True):
        shapes.append(([_tilted(p, fit) if tilt else p for p in polygons], paint))

    badge = circle(50, 50, 47, seg * 2) if round_badge else rounded_rect(4, 4, 96, 96, 20, seg * 2)
    add((4, SKY_TOP, 96, SKY_BOTTOM), badge, tilt=False)
    if not small:
        add(CLOUD, circle(74, 24, 7, seg), circle(82, 26, 6, seg), rounded_rect(68, 24, 90, 31, 3.5, seg),
            tilt=False)
        add(CLOUD, circle(20, 80, 6, seg), circle(28, 77, 7, seg), rounded_rect(14, 78, 40, 85, 3.5, seg),
            tilt=False)

    # The wing rises from behind the truck's back: a curved arm with feathers hanging back from it,
    # longer and flatter towards the tip, each edged in grey over the one nearer the tip.
    arm = [_bezier((52, 46), (53, 20), (37, 13), i / seg) for i in range(seg + 1)]
    feathers = [(0.2, 14, 222), (0.45, 17, 206), (0.7, 19, 191), (0.95, 18, 176)]
    edge = 0 if small else 1.6
    for t, length, deg in reversed(feathers):
        sx, sy = arm[round(t * seg)]
        a = math.radians(deg)
        tip = (sx + length * math.cos(a), sy - length * math.sin(a))
        if edge:
            add(FEATHER_SHADE, feather((sx, sy), tip, 13 + edge, 11 + edge, seg))
        add(WHITE, feather((sx, sy), tip, 13 - edge, 11 - edge, seg))
    add(WHITE, _stroke(arm, 8.0, seg))

    # Body, cab and their trim.
    add(PALETTE["red"], rounded_rect(14, 44, 64, 66, 3, seg),
        [(60, 40.5), (72, 38), (76, 38), (86, 50), (86, 63), (84, 66), (60, 66)])
    add(PALETTE["glass"], [(66, 42), (74.5, 41.5), (81, 50.5), (66, 50.5)])
    if not small:
        add(WHITE, [(68, 43.5), (71, 43.3), (68.6, 48.5), (67.6, 48.5)], )
        add(PALETTE["chrome"], rounded_rect(14, 54, 84, 57, 1.5, seg))
    add(PALETTE["chrome"], rounded_rect(80, 59.5, 89, 66, 2, seg), rounded_rect(11, 60, 17, 65, 1.5, seg))
    add(HEADLAMP, circle(84.5, 53.5, 2.4 if not small else 3, seg))

    # The ladder on the roof: two rails with rungs, a plain bar where rungs would not show.
    if small:
        add(PALETTE["ladder"], rounded_rect(16, 37.5, 58, 44, 1.5, seg))
    else:
        add(PALETTE["ladder"], rounded_rect(16, 37, 58, 39.6, 1.2, seg), rounded_rect(16, 41.6, 58, 44, 1.2, seg),
            *[rounded_rect(18 + 5.5 * i, 38.5, 20 + 5.5 * i, 43, 0.5, 8) for i in range(8)])

    # The light bar: blue and white halves.
    add(LIGHT_BLUE, rounded_rect(65, 34, 71, 39, 2, seg))
    add(WHITE, rounded_rect(70.5, 34, 76, 39, 2, seg), [(70.5, 34), (72, 34), (72, 39), (70.5, 39)])

    # Wheels: tyre, chrome hub, dark axle.
    for cx in (29, 72):
        add(PALETTE["tyre"], circle(cx, 67, 8, seg))
        add(PALETTE["chrome"], circle(cx, 67, 3.6 if not tiny else 4, seg))
        if not small:
            add(PALETTE["tyre"], circle(cx, 67, 1.3, seg))
    return shapes


def render(size, round_badge=False):
    image = Image(size)
    scale = size / 100.0
    for polygons, paint in emblem(size, round_badge):
        if not isinstance(paint, str):
            paint = (paint[0] * scale, paint[1], paint[2] * scale, paint[3])
        image.fill([[(x * scale, y * scale) for x, y in p] for p in polygons], paint)
    return image


def svg():
    """The scalable icon: the emblem at its fullest detail as SVG paths."""
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 100 100">',
             '<defs><linearGradient id="sky" gradientUnits="userSpaceOnUse" x1="0" y1="4" x2="0" y2="96">'
             f'<stop offset="0" stop-color="{SKY_TOP}"/><stop offset="1" stop-color="{SKY_BOTTOM}"/>'
             '</linearGradient></defs>']
    for polygons, paint in emblem(512):
        fill = paint if isinstance(paint, str) else "url(#sky)"
        d = " ".join("M" + " L".join(f"{x:.2f} {y:.2f}" for x, y in p) + " Z" for p in polygons)
        lines.append(f'<path fill="{fill}" d="{d}"/>')
    lines.append("</svg>")
    return "\n".join(lines) + "\n"


def files():
    """(path relative to the repository, bytes) for every icon."""
    out = []
    for size in HICOLOR_SIZES:
        out.append((f"packaging/linux/icons/hicolor/{size}x{size}/apps/emberlift.png", render(size).png()))
    out.append(("packaging/linux/icons/hicolor/scalable/apps/emberlift.svg", svg().encode()))
    for density, size in ANDROID_DENSITIES:
        res = f"android/app/src/main/res/mipmap-{density}"
        out.append((f"{res}/ic_launcher.png", render(size).png()))
        out.append((f"{res}/ic_launcher_round.png", render(size, round_badge=True).png()))
    return out
