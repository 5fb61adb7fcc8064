"""Module matrices made by Debian's python3-qrcode, the reference for the encoder's tests.

Reads a JSON list of {"text", "level", "mask"} on standard input and writes a
JSON list of matrices, each a list of rows of "0" (light) and "1" (dark),
without a quiet zone. The text goes in as UTF-8 bytes in byte mode, so the
library picks the version by the same rule as the encoder.
"""
import json
import sys

import qrcode
from qrcode.util import MODE_8BIT_BYTE, QRData

LEVELS = {"L": qrcode.constants.ERROR_CORRECT_L, "M": qrcode.constants.ERROR_CORRECT_M}


def matrix(case):
    qr = qrcode.QRCode(error_correction=LEVELS[case["level"]], mask_pattern=case["mask"], border=0)
    qr.add_data(QRData(case["text"].encode("utf-8"), mode=MODE_8BIT_BYTE))
    qr.make(fit=True)
    return ["".join("1" if dark else "0" for dark in row) for row in qr.get_matrix()]


json.dump([matrix(case) for case in json.load(sys.stdin)], sys.stdout)
