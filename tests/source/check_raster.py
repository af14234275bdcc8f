#!/usr/bin/env python3
"""The icon rasterizer covers each pixel by exactly the area its polygons cover, and its PNGs carry
that picture: checked against areas worked out by hand and by the shoelace formula."""
import math
import os
import struct
import sys
import unittest
import zlib

sys.path.insert(0, os.path.join(sys.argv.pop(1), "tools", "citygen"))
import icon  # noqa: E402
from raster import Image  # noqa: E402


def shoelace(poly):
    return abs(sum(x0 * y1 - x1 * y0 for (x0, y0), (x1, y1) in zip(poly, poly[1:] + poly[:1]))) / 2


def decode_png(data):
    """Width, height and RGBA rows of an 8-bit RGBA PNG, undoing any of the five row filters."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        assert struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])[0] == zlib.crc32(kind + body)
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert (depth, colour) == (8, 6)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw, stride, rows, prev = zlib.decompress(idat), width * 4, [], bytearray(width * 4)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a, b, c = (line[i - 4] if i >= 4 else 0), prev[i], (prev[i - 4] if i >= 4 else 0)
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            paeth = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
            line[i] = (line[i] + (0, a, b, (a + b) // 2, paeth)[kind]) & 255
        rows.append(line)
        prev = line
    return width, height, rows


class Coverage(unittest.TestCase):
    def test_total_cover_is_the_polygon_area(self):
        cases = {
            "square off the pixel grid": [(2.25, 3.5), (7.75, 3.5), (7.75, 9.0), (2.25, 9.0)],
            "the same square turned the other way": [(2.25, 3.5), (2.25, 9.0), (7.75, 9.0), (7.75, 3.5)],
            "thin sliver inside one column": [(4.1, 1.0), (4.6, 1.0), (4.7, 30.0), (4.2, 30.0)],
            "steep and shallow edges": [(1.0, 1.0), (30.0, 2.5), (5.0, 31.0)],
            "concave L": [(1, 1), (20, 1), (20, 6.5), (7.3, 6.5), (7.3, 25), (1, 25)],
            "circle": icon.circle(16, 16, 12.7, 64),
        }
        for name, poly in cases.items():
            with self.subTest(name):
                image = Image(32)
                image.fill([poly], "#FFFFFF")
                self.assertAlmostEqual(sum(image.a), shoelace(poly), places=6)
                self.assertTrue(all(0.0 <= a <= 1.0 + 1e-9 for a in image.a))

    def test_partly_covered_pixels_get_their_share(self):
        image = Image(12)
        image.fill([[(2.25, 3.5), (7.75, 3.5), (7.75, 9.0), (2.25, 9.0)]], "#FF0000")
        self.assertAlmostEqual(image.a[5 * 12 + 5], 1.0)        # inside
        self.assertAlmostEqual(image.a[5 * 12 + 2], 0.75)       # left edge cuts a quarter off
        self.assertAlmostEqual(image.a[3 * 12 + 2], 0.375)      # top-left corner
        self.assertEqual(image.a[5 * 12 + 9], 0.0)              # outside
        self.assertAlmostEqual(image.r[5 * 12 + 2], 0.75)       # premultiplied red

    def test_a_shape_outside_the_picture_is_refused(self):
        with self.assertRaises(ValueError):
            Image(8).fill([[(-1, 1), (4, 1), (4, 4)]], "#FFFFFF")


class Icons(unittest.TestCase):
    def test_png_holds_the_rendered_picture(self):
        for size, round_badge in ((16, False), (48, True)):
            with self.subTest(size=size, round=round_badge):
                image = icon.render(size, round_badge)
                width, height, rows = decode_png(image.png())
                self.assertEqual((width, height), (size, size))
                self.assertEqual(rows[0][3], 0)                         # corner left clear
                centre = rows[size // 2][size // 2 * 4:size // 2 * 4 + 4]
                self.assertEqual(centre[3], 255)
                p = size // 2 * size + size // 2
                self.assertEqual(list(centre[:3]), [round(c[p] * 255) for c in (image.r, image.g, image.b)])


if __name__ == "__main__":
    unittest.main()
