"""The oracle of the stash matcher's colour differences: scikit-image's
deltaE_ciede2000 (Debian's python3-skimage). Reads JSON pairs of L*a*b*
colours [[L1, a1, b1], [L2, a2, b2]] on standard input and answers the JSON
list of their differences."""
import json
import sys

import numpy as np
from skimage.color import deltaE_ciede2000

pairs = np.array(json.load(sys.stdin), dtype=np.float64)
print(json.dumps(deltaE_ciede2000(pairs[:, 0], pairs[:, 1]).tolist()))
