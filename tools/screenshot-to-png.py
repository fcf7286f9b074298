#!/usr/bin/env python3
"""Converts the layer's screen.bmp into a PNG with the right colours.

At 16 bits the file holds the display's 5-6-5 pixels marked BI_RGB, which ordinary readers
take as 5-5-5 (wrong colours); such a file is decoded as 5-6-5 here. Other depths are read
as they are. Usage: screenshot-to-png.py screen.bmp out.png
"""
import struct
import sys

from PIL import Image


def main(source, target):
    data = open(source, "rb").read()
    offset, = struct.unpack_from("<I", data, 10)
    width, height, _, bits, compression = struct.unpack_from("<iiHHI", data, 18)
    if bits == 16 and compression == 0:
        stride = (width * 2 + 3) // 4 * 4
        Image.frombuffer("RGB", (width, abs(height)), data[offset:], "raw", "BGR;16", stride,
                         -1 if height > 0 else 1).save(target)
    else:
        Image.open(source).save(target)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip().splitlines()[-1])
    main(sys.argv[1], sys.argv[2])
