"""The gauge reader's bench yardstick: NumPy detrending the ruler scan's
windows (each value minus the moving mean over 48 values a side, fewer at
the ends) and autocorrelating them by FFT up to lag 50 (the mean product of
deviations at each lag over the variance), then the period peak of each
window (lags 3 to 48, the first local maximum reaching 0.8 of the highest,
refined by a parabola), for comparison only.

Usage: yardstick.py WINDOWS_FILE COUNT OUT_FILE. WINDOWS_FILE holds COUNT
windows of 256 float64 samples; OUT_FILE gets one float64 period a window
(NaN for none). Prints the time of the detrending and autocorrelation in ms.
"""
import sys
import time

import numpy as np

path, count, out_path = sys.argv[1], int(sys.argv[2]), sys.argv[3]
windows = np.fromfile(path, dtype=np.float64).reshape(count, 256)
N, HALF, LAGS = 256, 48, 51

start = time.perf_counter()
c = np.concatenate([np.zeros((count, 1)), np.cumsum(windows, axis=1)], axis=1)
i = np.arange(N)
lo = np.maximum(0, i - HALF)
hi = np.minimum(N - 1, i + HALF)
detrended = windows - (c[:, hi + 1] - c[:, lo]) / (hi - lo + 1)
dev = detrended - detrended.mean(axis=1, keepdims=True)
variance = (dev * dev).mean(axis=1)
spectrum = np.fft.rfft(dev, n=512, axis=1)
products = np.fft.irfft(spectrum * np.conj(spectrum), n=512, axis=1)[:, :LAGS]
with np.errstate(divide="ignore", invalid="ignore"):
    ac = np.where(variance[:, None] > 1e-12, products / (N - np.arange(LAGS)) / variance[:, None], 0.0)
elapsed = (time.perf_counter() - start) * 1000


def peak(row):
    local = [k for k in range(3, 49) if row[k] > row[k - 1] and row[k] >= row[k + 1]]
    if not local:
        return np.nan
    highest = max(row[k] for k in local)
    if highest <= 0.05:
        return np.nan
    k = next(k for k in local if row[k] >= 0.8 * highest)
    a, b, c2 = row[k - 1], row[k], row[k + 1]
    bend = a - 2 * b + c2
    return k + (max(-0.5, min(0.5, 0.5 * (a - c2) / bend)) if bend < 0 else 0.0)


np.array([peak(row) for row in ac], dtype=np.float64).tofile(out_path)
print(f"{elapsed:.3f}")
