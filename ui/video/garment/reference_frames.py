"""Reference frames and stitch corners for the placement oracle test:
Shapely's minimum_rotated_rectangle of each outline (Debian's
python3-shapely) and, for each rectangle, the corners of a cols x rows grid
of stitches as NumPy's bilinear blend of its four corners (python3-numpy).
Reads one JSON request on standard input:
  {"outlines": [[[x, y], ...], ...],
   "grids": [{"corners": [tl, tr, br, bl], "cols": c, "rows": r}, ...]}
and answers one JSON object: "rectangles", each the four corners of the
outline's rectangle and its area; "quads", per grid the 8 numbers of every
stitch (top-left, top-right, bottom-right, bottom-left), row by row."""
import json
import sys

import numpy as np
from shapely.geometry import Polygon

request = json.load(sys.stdin)

rectangles = []
for outline in request["outlines"]:
    rectangle = Polygon(outline).minimum_rotated_rectangle
    rectangles.append({"corners": list(rectangle.exterior.coords)[:4], "area": rectangle.area})

quads = []
for grid in request["grids"]:
    tl, tr, br, bl = (np.array(p, dtype=np.float64) for p in grid["corners"])
    u = np.linspace(0.0, 1.0, grid["cols"] + 1)[None, :, None]
    v = np.linspace(0.0, 1.0, grid["rows"] + 1)[:, None, None]
    points = (1 - u) * (1 - v) * tl + u * (1 - v) * tr + u * v * br + (1 - u) * v * bl
    stitches = np.stack(
        [points[:-1, :-1], points[:-1, 1:], points[1:, 1:], points[1:, :-1]], axis=2
    )
    quads.append(stitches.reshape(grid["rows"] * grid["cols"], 8).tolist())

json.dump({"rectangles": rectangles, "quads": quads}, sys.stdout)
