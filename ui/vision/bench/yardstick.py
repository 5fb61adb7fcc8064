"""The skein reader's bench yardstick: NumPy doing the start's heavy work on
the same pixels: the reduction to at most 640 pixels a side in linear light,
the 8 x 8 block statistics, the per-channel medians of the paper's
unclipped pixels and a 3 x 3 matrix product over the analysis picture.

Usage: yardstick.py RGBA_FILE WIDTH HEIGHT JOB_JSON OUT_FILE. The job gives
the paper's blocks and the matrix; OUT_FILE gets the block means (r, g, b,
luminance, variation a block, float64), then the medians and the product's
channel sums. Prints the time of the work in ms.
"""
import json
import sys
import time

import numpy as np

path, width, height, job_path, out_path = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4], sys.argv[5]
rgba = np.fromfile(path, dtype=np.uint8).reshape(height, width, 4)
job = json.load(open(job_path))
v = np.arange(256) / 255
LINEAR = np.where(v <= 0.04045, v / 12.92, ((v + 0.055) / 1.055) ** 2.4)
LUMA = np.array([0.2126729, 0.7151522, 0.072175])


def starts(source, target):
    s = (np.arange(target + 1) * source) // target
    for i in range(1, target + 1):
        s[i] = max(s[i], s[i - 1] + 1)
    s[target] = source
    return s


def work():
    factor = max(1.0, max(width, height) / 640)
    w = max(1, int(np.floor(width / factor + 0.5)))
    h = max(1, int(np.floor(height / factor + 0.5)))
    xs, ys = starts(width, w), starts(height, h)
    linear = LINEAR[rgba[:, :, :3]]
    rows = np.add.reduceat(linear, ys[:-1], axis=0)
    both = np.add.reduceat(rows, xs[:-1], axis=1)
    picture = both / (np.diff(ys)[:, None, None] * np.diff(xs)[None, :, None])
    cols, brows = w // 8, h // 8
    blocks = picture[: brows * 8, : cols * 8].reshape(brows, 8, cols, 8, 3).transpose(0, 2, 1, 3, 4).reshape(brows * cols, 64, 3)
    lum = blocks @ LUMA
    mean = lum.mean(axis=1)
    sd = np.sqrt(np.maximum(0, (lum * lum).mean(axis=1) - mean * mean))
    cv = np.where(mean > 0, sd / np.where(mean > 0, mean, 1), 0)
    stats = np.column_stack([blocks.mean(axis=1), mean, cv])
    paper = blocks[np.array(job["blocks"], dtype=np.int64)].reshape(-1, 3)
    unclipped = paper[(paper < 0.955).all(axis=1)]
    medians = np.median(unclipped if len(unclipped) >= 16 else paper, axis=0)
    product = picture.reshape(-1, 3) @ np.array(job["matrix"]).T
    return stats, medians, product.sum(axis=0)


start = time.perf_counter()
stats, medians, sums = work()
elapsed = (time.perf_counter() - start) * 1000
with open(out_path, "wb") as out:
    out.write(np.concatenate([stats.ravel(), medians, sums]).astype(np.float64).tobytes())
print(f"{elapsed:.3f}")
