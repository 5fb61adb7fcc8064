#!/usr/bin/env python3
"""probe-32-bit.py FILE

Writes the smallest 32-bit x86 Linux program (it exits with status 0) to
FILE. Running it tells whether this kernel runs 32-bit programs at all, which
32-bit wine needs; some kernels are built or booted without that support.
"""
import struct
import sys

BASE = 0x08048000
CODE = bytes([0xB8, 1, 0, 0, 0, 0x31, 0xDB, 0xCD, 0x80])  # mov eax, 1; xor ebx, ebx; int 0x80
HEADER, PROGRAM = 52, 32
size = HEADER + PROGRAM + len(CODE)
elf = struct.pack("<4sBBBB8xHHIIIIIHHHHHH", b"\x7fELF", 1, 1, 1, 0, 2, 3, 1, BASE + HEADER + PROGRAM, HEADER, 0, 0,
                  HEADER, PROGRAM, 1, 0, 0, 0)
program = struct.pack("<IIIIIIII", 1, 0, BASE, BASE, size, size, 5, 0x1000)
with open(sys.argv[1], "wb") as out:
    out.write(elf + program + CODE)
