"""Fills the benchmark's triangles with cairo, anti-aliased, non-zero rule.

Arguments: triangles file (little-endian float64, six per triangle), side,
runs, output file for the alpha bytes of the first run's picture. Prints the
fill times in milliseconds as JSON. The path is built once; each run clears
the surface and times only the fill.
"""

import json
import sys
import time
from array import array

import cairo

triangles_path, side, runs, alpha_path = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
coords = array("d")
with open(triangles_path, "rb") as f:
    coords.frombytes(f.read())

surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, side, side)
ctx = cairo.Context(surface)
ctx.set_antialias(cairo.ANTIALIAS_DEFAULT)
ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
for k in range(0, len(coords), 6):
    ctx.move_to(coords[k], coords[k + 1])
    ctx.line_to(coords[k + 2], coords[k + 3])
    ctx.line_to(coords[k + 4], coords[k + 5])
    ctx.close_path()

times = []
for run in range(runs):
    ctx.save()
    ctx.set_operator(cairo.OPERATOR_CLEAR)
    ctx.paint()
    ctx.restore()
    surface.flush()
    ctx.set_source_rgb(0, 0, 0)
    start = time.perf_counter()
    ctx.fill_preserve()
    surface.flush()
    times.append((time.perf_counter() - start) * 1000)
    if run == 0:
        data = surface.get_data()
        stride = surface.get_stride()
        # ARGB32 is native-endian; alpha is the fourth byte on little-endian machines.
        alpha = bytes(data[y * stride + 4 * x + 3] for y in range(side) for x in range(side))
        with open(alpha_path, "wb") as f:
            f.write(alpha)

print(json.dumps(times))
