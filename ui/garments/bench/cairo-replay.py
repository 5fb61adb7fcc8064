"""Replays the scene painter's recorded fills with cairo, anti-aliased.

Arguments: fills file, width, height, paper colour as r,g,b, output file for
the first run's RGBA bytes. The file holds, little-endian: the fill count
(uint32), then per fill the rule (uint8, 1 for even-odd), r, g, b (uint8),
the opacity (float64), the polygon count (uint32) and per polygon its
number count (uint32) and numbers (float64, x, y pairs). Each line "run" on
standard input paints the fills on a fresh paper surface and answers the
time in milliseconds; the fills are read once, the paths built while timed.
"""

import struct
import sys
import time
from array import array

import cairo

fills_path, width, height, paper, out_path = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4], sys.argv[5]
paper_rgb = [int(v) / 255 for v in paper.split(",")]

with open(fills_path, "rb") as f:
    raw = f.read()
(count,) = struct.unpack_from("<I", raw, 0)
at = 4
fills = []
for _ in range(count):
    rule, r, g, b, alpha, polys = struct.unpack_from("<BBBBdI", raw, at)
    at += struct.calcsize("<BBBBdI")
    shapes = []
    for _ in range(polys):
        (n,) = struct.unpack_from("<I", raw, at)
        at += 4
        numbers = array("d")
        numbers.frombytes(raw[at : at + 8 * n])
        at += 8 * n
        shapes.append(numbers)
    fills.append((rule, r / 255, g / 255, b / 255, min(1.0, max(0.0, alpha)), shapes))

surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, width, height)
ctx = cairo.Context(surface)
ctx.set_antialias(cairo.ANTIALIAS_DEFAULT)
first = True
for line in sys.stdin:
    if line.strip() != "run":
        break
    ctx.set_source_rgb(*paper_rgb)
    ctx.paint()
    surface.flush()
    start = time.perf_counter()
    for rule, r, g, b, alpha, shapes in fills:
        ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD if rule else cairo.FILL_RULE_WINDING)
        ctx.set_source_rgba(r, g, b, alpha)
        for numbers in shapes:
            ctx.move_to(numbers[0], numbers[1])
            for k in range(2, len(numbers) - 1, 2):
                ctx.line_to(numbers[k], numbers[k + 1])
            ctx.close_path()
        ctx.fill()
    surface.flush()
    elapsed = (time.perf_counter() - start) * 1000
    if first:
        first = False
        data = surface.get_data()
        stride = surface.get_stride()
        out = bytearray(width * height * 4)
        for y in range(height):
            row = data[y * stride : y * stride + width * 4]
            # ARGB32 is native-endian: B, G, R, A on little-endian machines; the paper is opaque, so not premultiplied.
            out[y * width * 4 : (y + 1) * width * 4 : 4] = row[2::4]
            out[y * width * 4 + 1 : (y + 1) * width * 4 : 4] = row[1::4]
            out[y * width * 4 + 2 : (y + 1) * width * 4 : 4] = row[0::4]
            out[y * width * 4 + 3 : (y + 1) * width * 4 : 4] = row[3::4]
        with open(out_path, "wb") as f:
            f.write(out)
    print(f"{elapsed:.4f}", flush=True)
