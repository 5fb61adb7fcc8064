"""The face-detection yardstick: OpenCV's Haar frontal-face cascade (Debian's
python3-opencv and opencv-data) on the same raw RGBA picture, grey and at
its full size. Prints one JSON line: each run's detection time in ms and the
faces of the last run as [x0, y0, x1, y1].

    python3 haar.py RAW WIDTH HEIGHT RUNS
"""
import json
import sys
import time

import cv2
import numpy as np

CASCADE = "/usr/share/opencv4/haarcascades/haarcascade_frontalface_default.xml"

raw, width, height, runs = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
picture = np.fromfile(raw, dtype=np.uint8).reshape(height, width, 4)
cascade = cv2.CascadeClassifier(CASCADE)
times = []
faces = []
for _ in range(runs + 1):
    start = time.perf_counter()
    grey = cv2.cvtColor(picture, cv2.COLOR_RGBA2GRAY)
    faces = cascade.detectMultiScale(grey, scaleFactor=1.1, minNeighbors=5, minSize=(60, 60))
    times.append((time.perf_counter() - start) * 1000)
print(json.dumps({"times": times[1:], "faces": [[int(x), int(y), int(x + w), int(y + h)] for x, y, w, h in faces]}))
