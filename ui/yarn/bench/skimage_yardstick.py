"""The yardstick of the stash-matching benchmark: the nearest shade of every
colour by scikit-image's vectorised deltaE_ciede2000 (Debian's
python3-skimage) over every colour-shade pair at once, then argmin per
colour. Reads the L*a*b* values match-stash.ts wrote ({"colors": [[L, a, b],
...], "shades": [...]}) once, then one request a line on standard input:
"result" answers the nearest index and difference of each colour, "time" one
timed run in ms."""
import json
import sys
import time

import numpy as np
from skimage.color import deltaE_ciede2000

spec = json.load(open(sys.argv[1]))
colors = np.array(spec["colors"], dtype=np.float64)
shades = np.array(spec["shades"], dtype=np.float64)


def run():
    distances = deltaE_ciede2000(colors[:, None, :], shades[None, :, :])
    nearest = distances.argmin(axis=1)
    return nearest, distances[np.arange(len(colors)), nearest]


for line in sys.stdin:
    if line.strip() == "result":
        nearest, deltas = run()
        print(json.dumps({"nearest": nearest.tolist(), "deltaE": deltas.tolist()}), flush=True)
    else:
        start = time.perf_counter()
        run()
        print(json.dumps({"ms": (time.perf_counter() - start) * 1000}), flush=True)
