"""The yardstick: a plain pure-Python DST decoder doing the reader's work.

Reads a DST file (path in argv[1]), decodes every 3-byte record with the
balanced-ternary bit table into a list of (x, y, command) tuples and stops
at the end record. Prints the read time in milliseconds for each of
argv[2] runs, one per line.
"""
import sys
import time

X_BITS = ((0, 0, 1), (0, 1, -1), (0, 2, 9), (0, 3, -9), (1, 0, 3), (1, 1, -3), (1, 2, 27), (1, 3, -27), (2, 2, 81), (2, 3, -81))
Y_BITS = ((0, 7, 1), (0, 6, -1), (0, 5, 9), (0, 4, -9), (1, 7, 3), (1, 6, -3), (1, 5, 27), (1, 4, -27), (2, 5, 81), (2, 4, -81))


def command(b2):
    if b2 & 0xF3 == 0xF3:
        return "end"
    if b2 & 0xC3 == 0xC3:
        return "colorChange"
    if b2 & 0x83 == 0x83:
        return "jump"
    if b2 & 0x43 == 0x43:
        return "stop"
    return "stitch"


def read(data):
    x = y = 0
    out = []
    for o in range(512, len(data) - 2, 3):
        r = data[o:o + 3]
        if r[2] & 3 != 3:
            raise ValueError("invalid command bits")
        for byte, bit, v in X_BITS:
            if r[byte] >> bit & 1:
                x += v
        for byte, bit, v in Y_BITS:
            if r[byte] >> bit & 1:
                y += v
        cmd = command(r[2])
        out.append((x, y, cmd))
        if cmd == "end":
            break
    return out


def main():
    data = open(sys.argv[1], "rb").read()
    for _ in range(int(sys.argv[2])):
        t = time.perf_counter()
        read(data)
        print((time.perf_counter() - t) * 1000)


main()
