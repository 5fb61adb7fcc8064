"""The skein reader's colour arithmetic written again with NumPy, and
skimage's own L*a*b*, for the tests to compare against.

Reads JSON on stdin: {"pairs": [{"paper": [r, g, b], "target": {"L": L, "a": a, "b": b}}],
"xyz": [[X, Y, Z], ...]} (linear light, XYZ on the 0..1 scale) and writes
{"matrices": [...], "lab": [...], "skimage": [...]}.
"""
import json
import sys

import numpy as np
from skimage.color import xyz2lab

RGB_TO_XYZ = np.array(
    [[0.4124564, 0.3575761, 0.1804375], [0.2126729, 0.7151522, 0.072175], [0.0193339, 0.119192, 0.9503041]]
)
BRADFORD = np.array([[0.8951, 0.2664, -0.1614], [-0.7502, 1.7135, 0.0367], [0.0389, -0.0685, 1.0296]])
WHITE = np.array([0.95047, 1.0, 1.08883])
EPSILON = 216 / 24389
KAPPA = 24389 / 27


def lab_of_xyz(xyz):
    t = np.asarray(xyz) / WHITE
    f = np.where(t > EPSILON, np.cbrt(t), (KAPPA * t + 16) / 116)
    return [116 * f[1] - 16, 500 * (f[0] - f[1]), 200 * (f[1] - f[2])]


def xyz_of_lab(lab):
    L, a, b = lab["L"], lab["a"], lab["b"]
    fy = (L + 16) / 116
    f = np.array([fy + a / 500, fy, fy - b / 200])
    t = np.where(f**3 > EPSILON, f**3, (116 * f - 16) / KAPPA)
    t[1] = fy**3 if L > KAPPA * EPSILON else L / KAPPA
    return t * WHITE


def bradford(paper, target_lab):
    target = np.linalg.solve(RGB_TO_XYZ, xyz_of_lab(target_lab))
    gains = (BRADFORD @ RGB_TO_XYZ @ target) / np.maximum(BRADFORD @ RGB_TO_XYZ @ np.asarray(paper), 1e-6)
    return np.linalg.inv(RGB_TO_XYZ) @ np.linalg.inv(BRADFORD) @ np.diag(gains) @ BRADFORD @ RGB_TO_XYZ


def main():
    request = json.load(sys.stdin)
    out = {
        "matrices": [bradford(p["paper"], p["target"]).tolist() for p in request["pairs"]],
        "lab": [lab_of_xyz(x) for x in request["xyz"]],
        "skimage": xyz2lab(np.array([request["xyz"]]), illuminant="D65", observer="2")[0].tolist(),
    }
    json.dump(out, sys.stdout, default=float)


main()
