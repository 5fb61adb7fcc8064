# The yardstick of the chart-reading benchmark: OpenCV (Debian python3-opencv)
# on one thread doing the raster work of the page and grid stages on the same
# raw picture: grey, warpPerspective of the page quad to 1600 px on its long
# side, adaptiveThreshold (mean, the grid-box finder's window and offset) and
# connectedComponentsWithStats. Prints JSON: times in ms, peak memory, and the
# mean absolute difference of its warped page from ours (read from a file).
import json
import resource
import sys
import time

import cv2
import numpy as np

raw, width, height, quad_json, ours_path, runs = sys.argv[1:7]
width, height, runs = int(width), int(height), int(runs)
quad = np.array(json.loads(quad_json), dtype=np.float32)
cv2.setNumThreads(1)
rgba = np.fromfile(raw, dtype=np.uint8).reshape(height, width, 4)


def quad_size(q):
    d = lambda a, b: float(np.hypot(*(q[b] - q[a])))
    return max(d(0, 1), d(3, 2)), max(d(0, 3), d(1, 2))


def once():
    grey = cv2.cvtColor(rgba, cv2.COLOR_RGBA2GRAY)
    w, h = quad_size(quad)
    p = min(1.0, 1600 / max(w, h))
    m, n = max(64, round(w * p)), max(64, round(h * p))
    rect = np.array([[0, 0], [m, 0], [m, n], [0, n]], dtype=np.float32)
    # OpenCV maps pixel centres to pixel centres; ours maps continuous corners.
    h_rect = cv2.getPerspectiveTransform(rect - 0.5, quad - 0.5)
    page = cv2.warpPerspective(grey, h_rect, (m, n), flags=cv2.INTER_LINEAR | cv2.WARP_INVERSE_MAP)
    window = max(15, round(min(m, n) / 30)) | 1
    ink = cv2.adaptiveThreshold(page, 1, cv2.ADAPTIVE_THRESH_MEAN_C, cv2.THRESH_BINARY_INV, window, 10)
    cv2.connectedComponentsWithStats(ink, connectivity=8)
    return page


times = []
for _ in range(runs):
    start = time.perf_counter()
    page = once()
    times.append((time.perf_counter() - start) * 1000)
ours = np.fromfile(ours_path, dtype=np.float32).reshape(page.shape)
print(
    json.dumps(
        {
            "times": times,
            "peakMiB": resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024,
            "pageDifference": float(np.mean(np.abs(ours - page.astype(np.float32)))),
        }
    )
)
