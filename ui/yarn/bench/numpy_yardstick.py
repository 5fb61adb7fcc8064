"""The yardstick of the yarn-amounts benchmark: the same amounts in NumPy
(Debian's python3-numpy), from the same cells, quarter stitches and
backstitch lines that run.ts wrote raw into a folder. Per chart: bincount
of the cells (and of the quarters and the line lengths), then the same
formulas in the same order. Reads one request a line on standard input and
answers one JSON line: "result <chart>" gives the per-colour figures,
"time <chart>" one timed run in ms. The inputs are read once, before any
request, so only the counting and the formulas are timed. The "materials"
chart adds each colour's stock from the stash, the skeins to buy and the
cost."""
import json
import sys
import time

import numpy as np

folder = sys.argv[1]
spec = json.load(open(f"{folder}/spec.json"))
KEYS = 65536


def read(name, dtype):
    return np.fromfile(f"{folder}/{name}", dtype=dtype)


def per_key(values, missing=0.0):
    out = np.full(KEYS, missing)
    for key, value in values.items():
        out[int(key)] = value
    return out


def skeins_of(yards, yards_per_skein):
    known = yards_per_skein > 0
    skeins = np.maximum(0, np.ceil(np.divide(yards, yards_per_skein, where=known, out=np.zeros_like(yards)) - 1e-9))
    return np.where(known, skeins, np.nan)


def answer(keys, cells, yards, skeins, grams=None):
    meters = yards * 0.9144
    return {
        "keys": keys.tolist(),
        "cells": cells[keys].tolist(),
        "yards": yards[keys].tolist(),
        "meters": meters[keys].tolist(),
        "skeins": [None if np.isnan(s) else int(s) for s in skeins[keys]],
        "grams": None if grams is None else [None if np.isnan(g) else float(g) for g in grams[keys]],
        "totalYards": float(yards[keys].sum()),
    }


def cross_stitch(chart):
    cells_u16 = read(f"{chart['name']}.cells", np.uint16)
    quarter_keys = read(f"{chart['name']}.quarters", np.int32)
    lines = read(f"{chart['name']}.lines", np.int32).reshape(-1, 5)
    strands = per_key(chart["strands"], missing=2.0)
    yards_per_skein = per_key(chart["yardsPerSkein"])
    count = chart["fabricCount"]
    waste = chart["wastePercent"]

    def run():
        cells = np.bincount(cells_u16, minlength=KEYS)
        quarters = np.bincount(quarter_keys, minlength=KEYS)
        dx = (lines[:, 2] - lines[:, 0]).astype(np.float64)
        dy = (lines[:, 3] - lines[:, 1]).astype(np.float64)
        lengths = np.bincount(lines[:, 4], weights=np.sqrt(dx * dx + dy * dy) / 2, minlength=KEYS)
        present = (cells > 0) | (quarters > 0) | (lengths > 0)
        present[0] = False
        per_cell = (8.7 / 800) * (14 / count) * (strands / 2)
        backstitch = (((lengths / count) * 3) / 36) * (strands / 6)
        yards = ((cells + quarters / 4) * per_cell + backstitch) * (1 + waste / 100)
        return np.flatnonzero(present), cells, yards, skeins_of(yards, yards_per_skein)

    return run


def yarn(chart):
    cells_u16 = read(f"{chart['name']}.cells", np.uint16)
    yards_per_skein = per_key(chart["yardsPerSkein"])
    grams_per_skein = per_key(chart["gramsPerSkein"])
    yards_per_cell = chart["yardsPerCell"]
    waste = chart["wastePercent"]

    def run():
        cells = np.bincount(cells_u16, minlength=KEYS)
        present = cells > 0
        present[0] = False
        yards = cells * yards_per_cell * (1 + waste / 100)
        skeins = skeins_of(yards, yards_per_skein)
        known = (yards_per_skein > 0) & (grams_per_skein > 0)
        grams = np.where(
            known, np.divide(yards, yards_per_skein, where=known, out=np.zeros_like(yards)) * grams_per_skein, np.nan
        )
        return np.flatnonzero(present), cells, yards, skeins, grams

    return run


def materials(chart):
    """The estimate, then each colour's stock (its shade id looked up in the
    stash's by a sorted search), the skeins to buy and the cost in cents."""
    cells_u16 = read(f"{chart['name']}.cells", np.uint16)
    ids = read(f"{chart['name']}.ids", np.int32)
    stash_ids = read(f"{chart['name']}.stashIds", np.int32)
    stash_owned = read(f"{chart['name']}.owned", np.float64)
    price_minor = read(f"{chart['name']}.prices", np.int32).astype(np.int64)
    yards_per_skein = per_key(chart["yardsPerSkein"])
    yards_per_cell = chart["yardsPerCell"]
    waste = chart["wastePercent"]
    order = np.argsort(stash_ids, kind="stable")
    sorted_ids = stash_ids[order]

    def run():
        cells = np.bincount(cells_u16, minlength=KEYS)
        keys = np.arange(1, len(ids) + 1)
        keys = keys[cells[keys] > 0]
        yards = cells[keys] * yards_per_cell * (1 + waste / 100)
        skeins = np.maximum(0, np.ceil(yards / yards_per_skein[keys] - 1e-9)).astype(np.int64)
        shade = ids[keys - 1]
        at = np.minimum(np.searchsorted(sorted_ids, shade), len(sorted_ids) - 1)
        owned = np.where(sorted_ids[at] == shade, stash_owned[order[at]], 0.0)
        to_buy = np.maximum(0, np.ceil(skeins - owned - 1e-9)).astype(np.int64)
        cost = price_minor[keys - 1] * skeins
        spend = price_minor[keys - 1] * to_buy
        return keys, yards, skeins, to_buy, cost, spend

    return run


def materials_answer(keys, yards, skeins, to_buy, cost, spend):
    return {
        "keys": keys.tolist(),
        "yards": yards.tolist(),
        "skeins": skeins.tolist(),
        "toBuy": to_buy.tolist(),
        "costMinor": cost.tolist(),
        "yarnMinor": int(cost.sum()),
        "spendMinor": int(spend.sum()),
    }


KINDS = {"crossStitch": (cross_stitch, answer), "materials": (materials, materials_answer)}
runs = {}
for chart in spec["charts"]:
    make, reply = KINDS.get(chart["kind"], (yarn, answer))
    runs[chart["name"]] = (make(chart), reply)
for line in sys.stdin:
    request, name = line.split()
    work, reply = runs[name]
    if request == "result":
        print(json.dumps(reply(*work())), flush=True)
    else:
        start = time.perf_counter()
        work()
        print(json.dumps({"ms": (time.perf_counter() - start) * 1000}), flush=True)
