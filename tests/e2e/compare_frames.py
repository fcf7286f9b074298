"""Compares two BMP frames (8 bits with a colour table, or 16 or 32 bits with BI_BITFIELDS masks)
pixel by pixel, by the colour each pixel shows, and names where they differ.
Usage: compare_frames.py A.BMP B.BMP [--known X0 Y0 X1 Y1 MAX CAUSE]...
Each --known names a rectangle (X1, Y1 exclusive) where a difference with a known cause is
expected: up to MAX differing pixels there are counted and reported with the cause, and do not
fail; more than MAX there fail.
Exit code 0 when they have the same size and every other pixel shows the same colour."""
import struct
import sys


def load(name):
    data = open(name, "rb").read()
    if data[:2] != b"BM":
        sys.exit("%s: not a BMP file" % name)
    off_bits, = struct.unpack_from("<I", data, 10)
    header, = struct.unpack_from("<I", data, 14)
    width, height, _, bits, compression = struct.unpack_from("<iiHHI", data, 18)
    row = (width * bits // 8 + 3) & ~3
    rows = range(abs(height) - 1, -1, -1) if height > 0 else range(abs(height))
    height = abs(height)
    if len(data) < off_bits + row * height:
        sys.exit("%s: truncated" % name)
    out = [None] * (width * height)
    if bits == 8:
        table = [struct.unpack_from("<BBB", data, 14 + header + 4 * i) for i in range(256)]
        table = [(r, g, b) for b, g, r in table]
        for stored, y in enumerate(rows):
            line = data[off_bits + stored * row:off_bits + stored * row + width]
            out[y * width:(y + 1) * width] = [table[i] for i in line]
    elif bits in (16, 32) and compression == 3:
        masks = struct.unpack_from("<III", data, 14 + header)

        def channel(value, mask):
            shift = (mask & -mask).bit_length() - 1
            top = mask >> shift
            return ((value & mask) >> shift) * 255 // top

        for stored, y in enumerate(rows):
            values = struct.unpack_from("<%d%s" % (width, "H" if bits == 16 else "I"), data,
                                        off_bits + stored * row)
            out[y * width:(y + 1) * width] = [
                tuple(channel(v, m) for m in masks) for v in values]
    else:
        sys.exit("%s: %d bits, compression %d: not a frame of the game" % (name, bits, compression))
    return width, height, bits, out


def main(a_name, b_name, known):
    wa, ha, ba, a = load(a_name)
    wb, hb, bb, b = load(b_name)
    if (wa, ha, ba) != (wb, hb, bb):
        print("%s is %dx%dx%d, %s is %dx%dx%d" % (a_name, wa, ha, ba, b_name, wb, hb, bb))
        return 1
    differ = [(i % wa, i // wa) for i, (p, q) in enumerate(zip(a, b)) if p != q]
    counts = [0] * len(known)
    unexplained = []
    for x, y in differ:
        for k, (x0, y0, x1, y1, _, _) in enumerate(known):
            if x0 <= x < x1 and y0 <= y < y1:
                counts[k] += 1
                break
        else:
            unexplained.append((x, y))
    print("%s vs %s (%dx%dx%d): %d pixels differ, %d of them unexplained"
          % (a_name, b_name, wa, ha, ba, len(differ), len(unexplained)))
    failed = bool(unexplained)
    for count, (x0, y0, x1, y1, most, cause) in zip(counts, known):
        if count > most:
            print("  %d pixels differ in (%d, %d)-(%d, %d), more than the %d of the known difference"
                  " (%s)" % (count, x0, y0, x1, y1, most, cause))
            failed = True
        elif count:
            print("  KNOWN DIFFERENCE: %d pixels in (%d, %d)-(%d, %d): %s"
                  % (count, x0, y0, x1, y1, cause))
    if unexplained:
        xs = [x for x, _ in unexplained]
        ys = [y for _, y in unexplained]
        x, y = unexplained[0]
        print("  unexplained within (%d, %d)-(%d, %d); first at (%d, %d): %s vs %s"
              % (min(xs), min(ys), max(xs) + 1, max(ys) + 1, x, y, a[y * wa + x], b[y * wa + x]))
    return 1 if failed else 0


if __name__ == "__main__":
    args = sys.argv[1:]
    known = []
    names = []
    while args:
        if args[0] == "--known" and len(args) >= 7:
            known.append(tuple(int(v) for v in args[1:6]) + (args[6],))
            args = args[7:]
        else:
            names.append(args.pop(0))
    if len(names) != 2:
        sys.exit("usage: compare_frames.py A.BMP B.BMP [--known X0 Y0 X1 Y1 MAX CAUSE]...")
    sys.exit(main(names[0], names[1], known))
