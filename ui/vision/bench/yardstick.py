"""The skein reader's bench yardstick: NumPy doing the start's heavy work on
the same pixels: the reduction to at most 640 pixels a side in linear light,
the 8 x 8 block statistics, the per-channel medians of the paper's
unclipped pixels and a 3 x 3 matrix product over the analysis picture.

Usage: yardstick.py RGBA_FILE WIDTH HEIGHT JOB_JSON OUT_FILE. The job gives
the paper's blocks and the matrix; OUT_FILE gets the block means (r, g, b,
luminance, variation a block, float64), then the medians and the product's
channel sums. Prints the time of the work in ms.

A job with a "tap" (the tapped block and the paper's mask) does a yarn
tap's work instead, on the block means made untimed first: the blocks'
L*a*b*, their CIEDE2000 distance (kL 3) from the tapped block's, and the
4-connected region of non-paper blocks within 25 of it that holds the
tapped block. OUT_FILE then gets the region's mask (float64, one a block)
and the time printed is that of the tap's work.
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


RGB_TO_XYZ = np.array([[0.4124564, 0.3575761, 0.1804375], [0.2126729, 0.7151522, 0.072175], [0.0193339, 0.119192, 0.9503041]])
D65 = np.array([95.047, 100, 108.883])


def lab(linear):
    t = (linear @ RGB_TO_XYZ.T) * 100 / D65
    f = np.where(t > 216 / 24389, np.cbrt(t), (24389 / 27 * t + 16) / 116)
    return np.column_stack([116 * f[:, 1] - 16, 500 * (f[:, 0] - f[:, 1]), 200 * (f[:, 1] - f[:, 2])])


def delta_e2000(one, many, kl):
    """CIEDE2000 from one L*a*b* colour to each of many, as the program computes it."""
    l1, a1, b1 = one
    l2, a2, b2 = many[:, 0], many[:, 1], many[:, 2]
    c1, c2 = np.hypot(a1, b1), np.hypot(a2, b2)
    cm7 = ((c1 + c2) / 2) ** 7
    g = 0.5 * (1 - np.sqrt(cm7 / (cm7 + 25.0**7)))
    ap1, ap2 = (1 + g) * a1, (1 + g) * a2
    cp1, cp2 = np.hypot(ap1, b1), np.hypot(ap2, b2)
    hue = lambda b, a: np.where((b == 0) & (a == 0), 0, np.degrees(np.arctan2(b, a)) % 360)
    h1, h2 = hue(b1, ap1), hue(b2, ap2)
    product = cp1 * cp2
    dh = h2 - h1
    dh = np.where(dh > 180, dh - 360, np.where(dh < -180, dh + 360, dh))
    dh = np.where(product != 0, dh, 0)
    dH = 2 * np.sqrt(product) * np.sin(np.radians(dh / 2))
    lm, cpm = (l1 + l2) / 2, (cp1 + cp2) / 2
    hm = np.where(
        np.abs(h1 - h2) <= 180, (h1 + h2) / 2, np.where(h1 + h2 < 360, (h1 + h2 + 360) / 2, (h1 + h2 - 360) / 2)
    )
    hm = np.where(product != 0, hm, h1 + h2)
    t = 1 - 0.17 * np.cos(np.radians(hm - 30)) + 0.24 * np.cos(np.radians(2 * hm)) + 0.32 * np.cos(np.radians(3 * hm + 6)) - 0.2 * np.cos(np.radians(4 * hm - 63))
    theta = 30 * np.exp(-(((hm - 275) / 25) ** 2))
    cpm7 = cpm**7
    rc = 2 * np.sqrt(cpm7 / (cpm7 + 25.0**7))
    l50 = (lm - 50) ** 2
    sl, sc, sh = 1 + 0.015 * l50 / np.sqrt(20 + l50), 1 + 0.045 * cpm, 1 + 0.015 * cpm * t
    rt = -np.sin(np.radians(2 * theta)) * rc
    tl, tc, th = (l2 - l1) / (kl * sl), (cp2 - cp1) / sc, dH / sh
    return np.sqrt(tl * tl + tc * tc + th * th + rt * tc * th)


def tap(means, cols, tapped, paper):
    labs = lab(means)
    joins = (delta_e2000(labs[tapped], labs, 3) <= 25) & ~paper
    mask = np.zeros(len(means), dtype=bool)
    mask[tapped] = True
    queue = [tapped]
    for k in queue:
        x = k % cols
        for n in (k - cols, k - 1 if x > 0 else -1, k + 1 if x < cols - 1 else -1, k + cols):
            if 0 <= n < len(means) and not mask[n] and joins[n]:
                mask[n] = True
                queue.append(n)
    return mask


if "tap" in job:
    stats, _, _ = work()
    paper = np.zeros(len(stats), dtype=bool)
    paper[np.array(job["tap"]["paper"], dtype=np.int64)] = True
    start = time.perf_counter()
    mask = tap(stats[:, :3], job["tap"]["cols"], job["tap"]["block"], paper)
    elapsed = (time.perf_counter() - start) * 1000
    with open(out_path, "wb") as out:
        out.write(mask.astype(np.float64).tobytes())
else:
    start = time.perf_counter()
    stats, medians, sums = work()
    elapsed = (time.perf_counter() - start) * 1000
    with open(out_path, "wb") as out:
        out.write(np.concatenate([stats.ravel(), medians, sums]).astype(np.float64).tobytes())
print(f"{elapsed:.3f}")
