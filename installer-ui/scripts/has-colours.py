#!/usr/bin/env python3
"""has-colours.py IMAGE COLOUR[:COUNT]...

Succeeds when the picture holds at least COUNT pixels (default 20) of each
colour, given as RRGGBB. Reads the pixels through ImageMagick, so any format
it knows will do; prints what it found either way.
"""
import subprocess
import sys
from collections import Counter


def main(args):
    image, wanted = args[0], args[1:]
    raw = subprocess.run(["convert", image, "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout
    counts = Counter(raw[i:i + 3].hex().upper() for i in range(0, len(raw) - 2, 3))
    ok = True
    for item in wanted:
        colour, _, least = item.partition(":")
        found = counts.get(colour.upper(), 0)
        enough = found >= int(least or 20)
        ok = ok and enough
        print(f"{image}: {colour} x {found}{'' if enough else ' (too few)'}")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
