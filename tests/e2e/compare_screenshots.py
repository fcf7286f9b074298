"""Compares two 16-bit screenshots of the star field pixel by pixel, the whole frame, status
line included, and counts the differing pixels inside and outside the status line.
Usage: compare_screenshots.py [--status-may-differ] A.BMP B.BMP
Exit code 0 when they are identical; with --status-may-differ also when only status-line
pixels differ (a frame whose frame-rate figure, measured by each build's own clock, may differ)."""
import struct
import sys

# The status line: drawn at (60, 30) with a 20-pixel cell; it may reach the right edge. Its
# differing pixels are counted apart, to tell text from the rest of the scene.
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


def main(a_name, b_name, status_may_differ):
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
    print("%s vs %s: %d pixels differ (%d in the status line, %d elsewhere)"
          % (a_name, b_name, inside + outside, inside, outside))
    if first:
        print("  first at (%d, %d): 0x%04X vs 0x%04X" % first)
    if outside or (inside and not status_may_differ):
        return 1
    return 0


if __name__ == "__main__":
    args = sys.argv[1:]
    may_differ = args[:1] == ["--status-may-differ"]
    if may_differ:
        args = args[1:]
    if len(args) != 2:
        sys.exit("usage: compare_screenshots.py [--status-may-differ] A.BMP B.BMP")
    sys.exit(main(args[0], args[1], may_differ))
