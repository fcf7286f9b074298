#!/usr/bin/env python3
"""Generates the program's committed assets, byte for byte the same on every run:
res/starfield.ico  the program's icon (32x32, 16 colours, a five-pointed star);
data/star.bmp      the sprite sheet: 16x16 cells, 4 star kinds by row, 3 twinkle frames by
                   column, on the transparent colour RGB(255, 0, 255) (24 bits);
data/palette.bmp   an 8-bit BMP whose 256 colours serve the scene in 8-bit modes, with
                   index 254 = RGB(255, 0, 255) so the colour key survives there.
Usage: make_assets.py [--check] [ROOT]   (--check: compare with the files in ROOT, change nothing)
"""
import math
import struct
import sys
from pathlib import Path

# The 16 colours of the standard VGA palette, as (red, green, blue).
VGA16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
    (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
    (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
DARK_YELLOW, YELLOW, WHITE = 3, 11, 15


def star_polygon(cx, cy, outer, inner, points=5):
    """Corners of a star with its first point straight up."""
    corners = []
    for i in range(2 * points):
        radius = outer if i % 2 == 0 else inner
        angle = -math.pi / 2 + i * math.pi / points
        corners.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    return corners


def inside(polygon, x, y):
    """Even-odd rule."""
    result = False
    n = len(polygon)
    for i in range(n):
        (x1, y1), (x2, y2) = polygon[i], polygon[(i + 1) % n]
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            result = not result
    return result


def icon_pixels():
    """32x32 palette indices, top row first; None where transparent."""
    outer = star_polygon(15.5, 16.5, 15.5, 6.2)
    core = star_polygon(15.5, 16.5, 11.0, 4.4)
    rows = []
    for y in range(32):
        row = []
        for x in range(32):
            px, py = x + 0.5, y + 0.5
            if not inside(outer, px, py):
                row.append(None)
            elif not inside(core, px, py):
                row.append(DARK_YELLOW)
            elif (x - 13) ** 2 + (y - 13) ** 2 <= 4:
                row.append(WHITE)
            else:
                row.append(YELLOW)
        rows.append(row)
    return rows


def make_icon():
    rows = icon_pixels()
    xor = bytearray()
    mask = bytearray()
    for row in reversed(rows):  # DIB rows are stored bottom-up
        for x in range(0, 32, 2):
            hi, lo = row[x] or 0, row[x + 1] or 0
            xor.append(hi << 4 | lo)
        bits = 0
        for x in range(32):
            bits = bits << 1 | (1 if row[x] is None else 0)
        mask += struct.pack(">I", bits)
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in VGA16)
    info = struct.pack("<IiiHHIIiiII", 40, 32, 64, 1, 4, 0, len(xor) + len(mask), 0, 0, 16, 0)
    image = info + table + bytes(xor) + bytes(mask)
    header = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", 32, 32, 16, 0, 1, 4, len(image), 6 + 16)
    return header + entry + image


KEY = (255, 0, 255)
# The scene's named colours, each kept exactly in the 8-bit palette.
SCENE_COLOURS = [
    (15, 15, 15), (255, 255, 255), (0, 0, 255), (200, 0, 0), (0, 255, 0), (251, 103, 4), (255, 255, 40),
    (180, 0, 180), (156, 168, 100), (120, 120, 120), (192, 192, 192), (152, 168, 168), (128, 0, 0),
]
# Star kinds, one per sheet row: (core, glow) colours.
STAR_KINDS = [
    ((255, 255, 255), (150, 150, 170)),  # white
    ((255, 255, 40), (170, 140, 20)),    # yellow
    ((140, 200, 255), (40, 90, 170)),    # blue
    ((251, 103, 4), (150, 40, 10)),      # orange
]


def star_cell(core, glow, frame):
    """One 16x16 cell, top row first: a twinkle that grows with the frame number.
    Frame 0: a small dot; frame 1: a plus sign; frame 2: a long cross with diagonal sparks."""
    cell = [[KEY] * 16 for _ in range(16)]
    c = 7
    arm = (1, 4, 7)[frame]
    for d in range(-arm, arm + 1):
        colour = core if abs(d) <= arm // 2 else glow
        cell[c][c + d] = colour
        cell[c + d][c] = colour
    if frame == 0:
        for dx, dy in ((1, 0), (0, 1), (1, 1)):
            cell[c + dy][c + dx] = core
    if frame == 2:
        for d in range(1, 4):
            for sx, sy in ((1, 1), (1, -1), (-1, 1), (-1, -1)):
                cell[c + sy * d][c + sx * d] = glow if d > 1 else core
    return cell


def bmp(width, height, bits, rows, table=None):
    """An uncompressed BMP with a 40-byte info header; rows top first, as (r, g, b) or indices."""
    row_bytes = (width * bits + 31) // 32 * 4
    data = bytearray()
    for row in reversed(rows):
        line = bytearray()
        for px in row:
            if bits == 8:
                line.append(px)
            else:
                r, g, b = px
                line += bytes((b, g, r))
        data += line + bytes(row_bytes - len(line))
    colours = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in table) if table else b""
    offset = 14 + 40 + len(colours)
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(data), 2835, 2835,
                       len(table) if table else 0, 0)
    return header + info + colours + bytes(data)


def make_star_sheet():
    rows = [[KEY] * 48 for _ in range(64)]
    for kind, (core, glow) in enumerate(STAR_KINDS):
        for frame in range(3):
            cell = star_cell(core, glow, frame)
            for y in range(16):
                rows[kind * 16 + y][frame * 16:frame * 16 + 16] = cell[y]
    return bmp(48, 64, 24, rows)


def palette_colours():
    """A 6x6x6 colour cube, the scene's and the stars' colours, a grey ramp; 254 is the key."""
    levels = (0, 51, 102, 153, 204, 255)
    table = [(r, g, b) for r in levels for g in levels for b in levels]
    table[table.index(KEY)] = (15, 15, 15)  # the key colour appears only at index 254
    extra = SCENE_COLOURS + [c for kind in STAR_KINDS for c in kind]
    for colour in extra:
        if colour not in table:
            table.append(colour)
    greys = 254 - len(table)
    for i in range(greys):
        v = round((i + 1) * 255 / (greys + 1))
        table.append((v, v, v))
    table.append(KEY)
    table.append((255, 255, 255))
    assert len(table) == 256 and table.index(KEY) == 254
    return table


def make_palette():
    table = palette_colours()
    # A 16x16 picture of the palette itself, one pixel per entry.
    rows = [[y * 16 + x for x in range(16)] for y in range(16)]
    return bmp(16, 16, 8, rows, table)


ASSETS = {
    "res/starfield.ico": make_icon,
    "data/star.bmp": make_star_sheet,
    "data/palette.bmp": make_palette,
}


def main(argv):
    check = "--check" in argv
    args = [a for a in argv if a != "--check"]
    root = Path(args[0]) if args else Path(__file__).resolve().parent.parent
    stale = []
    for name, make in ASSETS.items():
        path = root / name
        data = make()
        if check:
            if not path.exists() or path.read_bytes() != data:
                stale.append(name)
        else:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_bytes(data)
    for name in stale:
        print(f"{name} differs from the generator's output; run tools/make_assets.py", file=sys.stderr)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
