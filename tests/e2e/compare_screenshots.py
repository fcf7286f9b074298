"""Compares two 16-bit screenshots of the star field pixel by pixel, apart from the status
line's rectangle, where the two builds' fonts differ.
Usage: compare_screenshots.py A.BMP B.BMP    (exit code 0 when they are identical outside it)"""
import struct
import sys

# The status line: drawn at (60, 30) with a 20-pixel cell; it may reach the right edge.
STATUS = (60, 30, 800, 50)  # x from, y from, x to, y to (exclusive)


def pixels(name):
    data = open(name, "rb").read()
    if data[:2] != b"BM":
        sys.exit("%s: not a BMP file" % name)
    off_bits, = struct.unpack_from("<I", data, 10)
    width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
    if (width, height, bits) != (800, 600, 16) or len(data) != off_bits + width * height * 2:
        sys.exit("%s: not an 800x600 16-bit screenshot" % name)
    return struct.unpack_from("<%dH" % (width * height), data, off_bits)


def main(a_name, b_name):
    a, b = pixels(a_name), pixels(b_name)
    outside = inside = 0
    first = None
    for i, (p, q) in enumerate(zip(a, b)):
        if p == q:
            continue
        x, y = i % 800, 599 - i // 800  # rows are stored bottom-up
        if STATUS[0] <= x < STATUS[2] and STATUS[1] <= y < STATUS[3]:
            inside += 1
        else:
            outside += 1
            if first is None:
                first = (x, y, p, q)
    print("%s vs %s: %d pixels differ outside the status line, %d inside" % (a_name, b_name, outside, inside))
    if first:
        print("  first at (%d, %d): 0x%04X vs 0x%04X" % first)
    return 1 if outside else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: compare_screenshots.py A.BMP B.BMP")
    sys.exit(main(sys.argv[1], sys.argv[2]))
