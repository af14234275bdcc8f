"""A small anti-aliased vector rasterizer and PNG writer, so the generator can draw pictures (the
icons) without any imaging library. Shapes are filled polygons; each pixel gets the exact area the
polygon covers (signed-area accumulation along the edges, then a running sum along each row)."""
import math
import struct
import zlib
from itertools import accumulate


def hex_rgb(colour):
    c = colour.lstrip("#")
    return tuple(int(c[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def _add_edge(cells, width, height, x0, y0, x1, y1):
    """Adds one edge's signed area to the cells; the running sum along a row then gives the coverage."""
    if y0 == y1:
        return
    direction = 1.0
    if y0 > y1:
        x0, y0, x1, y1 = x1, y1, x0, y0
        direction = -1.0
    dxdy = (x1 - x0) / (y1 - y0)
    x = x0
    for row in range(max(0, int(y0)), min(height, math.ceil(y1))):
        base = row * width
        dy = min(row + 1.0, y1) - max(float(row), y0)
        x_next = x + dxdy * dy
        d = dy * direction
        lo, hi = (x, x_next) if x < x_next else (x_next, x)
        lo_floor = math.floor(lo)
        lo_i = int(lo_floor)
        hi_ceil = math.ceil(hi)
        hi_i = int(hi_ceil)
        if hi_i <= lo_i + 1:
            # The edge stays within one pixel column on this row.
            mid = 0.5 * (x + x_next) - lo_floor
            cells[base + lo_i] += d - d * mid
            cells[base + lo_i + 1] += d * mid
        else:
            inv = 1.0 / (hi - lo)
            lo_frac = lo - lo_floor
            first = 0.5 * inv * (1.0 - lo_frac) ** 2
            hi_frac = hi - hi_ceil + 1.0
            last = 0.5 * inv * hi_frac * hi_frac
            cells[base + lo_i] += d * first
            if hi_i == lo_i + 2:
                cells[base + lo_i + 1] += d * (1.0 - first - last)
            else:
                second = inv * (1.5 - lo_frac)
                cells[base + lo_i + 1] += d * (second - first)
                step = d * inv
                for col in range(lo_i + 2, hi_i - 1):
                    cells[base + col] += step
                before_last = second + (hi_i - lo_i - 3) * inv
                cells[base + hi_i - 1] += d * (1.0 - before_last - last)
            cells[base + hi_i] += d * last
        x = x_next


class Image:
    """Premultiplied RGBA in floats, composited with 'over'."""

    def __init__(self, size):
        self.size = size
        n = size * size
        self.r, self.g, self.b, self.a = [0.0] * n, [0.0] * n, [0.0] * n, [0.0] * n

    def fill(self, polygons, paint, opacity=1.0):
        """Fills the polygons (lists of (x, y) in pixels; overlapping ones add up to full cover) with
        a colour '#RRGGBB' or a vertical gradient (y_top, '#top', y_bottom, '#bottom') in pixels."""
        xs = [x for poly in polygons for x, _ in poly]
        ys = [y for poly in polygons for _, y in poly]
        if min(xs) < 0 or min(ys) < 0 or max(xs) > self.size or max(ys) > self.size:
            raise ValueError("a shape reaches outside the picture; the rasterizer does not clip")
        left, top = math.floor(min(xs)), math.floor(min(ys))
        right, bottom = math.ceil(max(xs)), math.ceil(max(ys))
        width = right - left + 2
        height = bottom - top
        cells = [0.0] * (width * height + 2)
        for poly in polygons:
            for i, (xa, ya) in enumerate(poly):
                xb, yb = poly[(i + 1) % len(poly)]
                _add_edge(cells, width, height, xa - left, ya - top, xb - left, yb - top)
        for row in range(height):
            y = top + row
            cr, cg, cb = self._paint_at(paint, y + 0.5)
            line = accumulate(cells[row * width:row * width + right - left])
            base = y * self.size + left
            r, g, b, a = self.r, self.g, self.b, self.a
            for i, cover in enumerate(line):
                cover = abs(cover)
                if cover < 1e-4:
                    continue
                alpha = min(1.0, cover) * opacity
                keep = 1.0 - alpha
                p = base + i
                r[p] = cr * alpha + r[p] * keep
                g[p] = cg * alpha + g[p] * keep
                b[p] = cb * alpha + b[p] * keep
                a[p] = alpha + a[p] * keep

    @staticmethod
    def _paint_at(paint, y):
        if isinstance(paint, str):
            return hex_rgb(paint)
        y0, top, y1, bottom = paint
        t = min(1.0, max(0.0, (y - y0) / (y1 - y0)))
        return tuple(u + (v - u) * t for u, v in zip(hex_rgb(top), hex_rgb(bottom)))

    def png(self):
        """The picture as PNG bytes: 8-bit RGBA, straight alpha, each row filtered by its left neighbour."""
        rows = []
        n = self.size
        for y in range(n):
            line = bytearray([1])  # filter type Sub
            prev = (0, 0, 0, 0)
            for x in range(y * n, (y + 1) * n):
                alpha = self.a[x]
                if alpha < 0.5 / 255:
                    px = (0, 0, 0, 0)
                else:
                    px = (round(min(1.0, self.r[x] / alpha) * 255), round(min(1.0, self.g[x] / alpha) * 255),
                          round(min(1.0, self.b[x] / alpha) * 255), round(alpha * 255))
                line.extend((px[i] - prev[i]) & 255 for i in range(4))
                prev = px
            rows.append(bytes(line))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

        header = struct.pack(">IIBBBBB", n, n, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9))
                + chunk(b"IEND", b""))
