#!/usr/bin/env python3
"""Generates the sound game's committed resource files, byte for byte the same on every run:
tiles.bmp   four 16x16 tiles side by side (wall, floor, gem, player), 24 bits;
game.ico    the game's icon (32x32, 16 colours, a note on a disc);
music.mid   a standard MIDI file of one track: a four-bar tune on a piano with a bass, about
            eight seconds at 120 quarter notes a minute, 96 ticks a quarter note.
Usage: make_assets.py [--check] [FOLDER]   (--check: compare with the files there, change nothing)
"""
import struct
import sys
from pathlib import Path

VGA16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
    (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
    (255, 0, 255), (0, 255, 255), (255, 255, 255),
]


def tile(kind, x, y):
    """The colour of pixel (x, y), top row first, of tile `kind`."""
    if kind == 0:  # wall: bricks with mortar lines, the rows offset
        mortar = y % 8 == 7 or (x + (4 if y // 8 % 2 else 0)) % 16 == 15
        return (90, 90, 90) if mortar else (170, 60 + (x * 3) % 20, 40)
    if kind == 1:  # floor: dark with a dot at one corner, so a flip shows
        return (200, 200, 60) if (x, y) == (2, 3) else (30, 30, 60)
    if kind == 2:  # gem: a diamond
        d = abs(x - 7.5) + abs(y - 7.5)
        return (0, 220, 255) if d < 5 else (255, 255, 255) if d < 6 else (30, 30, 60)
    d = (x - 7.5) ** 2 + (y - 6.5) ** 2  # player: a head over a body
    if d < 9:
        return (255, 210, 160)
    if 10 <= y <= 15 and 3 <= x <= 12:
        return (0, 160, 0)
    return (30, 30, 60)


def make_tiles():
    width, height = 64, 16
    row_bytes = (width * 3 + 3) & ~3
    pixels = bytearray()
    for y in reversed(range(height)):
        row = bytearray()
        for x in range(width):
            r, g, b = tile(x // 16, x % 16, y)
            row += bytes((b, g, r))
        pixels += row + bytes(row_bytes - len(row))
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    return header + info + bytes(pixels)


def make_icon():
    xor = bytearray()
    mask = bytearray()
    for y in reversed(range(32)):
        indices = []
        bits = 0
        for x in range(32):
            d = (x - 15.5) ** 2 + (y - 15.5) ** 2
            stem = 17 <= x <= 18 and 7 <= y <= 21
            head = (x - 14) ** 2 + (y - 21.5) ** 2 <= 9
            flag = 19 <= x <= 22 and 7 <= y <= 9 + (x - 19)
            if d > 15.5 ** 2:
                index, clear = 0, 1
            elif stem or head or flag:
                index, clear = 15, 0
            else:
                index, clear = 4, 0
            indices.append(index)
            bits = bits << 1 | clear
        for x in range(0, 32, 2):
            xor.append(indices[x] << 4 | indices[x + 1])
        mask += struct.pack(">I", bits)
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in VGA16)
    info = struct.pack("<IiiHHIIiiII", 40, 32, 64, 1, 4, 0, len(xor) + len(mask), 0, 0, 16, 0)
    image = info + table + bytes(xor) + bytes(mask)
    return struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", 32, 32, 16, 0, 1, 4, len(image),
                                                      22) + image


def variable(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.insert(0, (value & 0x7F) | 0x80)
        value >>= 7
    return bytes(out)


def make_music():
    quarter = 96
    melody = [60, 64, 67, 72, 71, 67, 64, 62, 60, 65, 69, 72, 71, 67, 62, 60]
    bass = [36, 36, 41, 43]
    events = []  # (tick, order, bytes)
    for i, note in enumerate(melody):
        start = i * quarter // 2 * 2
        events.append((start, 1, bytes((0x90, note, 100))))
        events.append((start + quarter - 8, 0, bytes((0x80, note, 0))))
    for bar, note in enumerate(bass):
        start = bar * 4 * quarter
        events.append((start, 1, bytes((0x91, note, 90))))
        events.append((start + 4 * quarter - 8, 0, bytes((0x81, note, 0))))
    track = bytearray()
    track += variable(0) + bytes((0xFF, 0x51, 3)) + (500000).to_bytes(3, "big")  # 120 a minute
    track += variable(0) + bytes((0xC0, 0))   # piano
    track += variable(0) + bytes((0xC1, 32))  # acoustic bass
    now = 0
    for tick, _, data in sorted(events):
        track += variable(tick - now) + data
        now = tick
    track += variable(quarter) + bytes((0xFF, 0x2F, 0))
    return (b"MThd" + struct.pack(">IHHH", 6, 0, 1, quarter) + b"MTrk" +
            struct.pack(">I", len(track)) + bytes(track))


def main(args):
    check = "--check" in args
    args = [a for a in args if a != "--check"]
    folder = Path(args[0]) if args else Path(__file__).resolve().parent
    files = {"tiles.bmp": make_tiles(), "game.ico": make_icon(), "music.mid": make_music()}
    differ = []
    for name, data in files.items():
        path = folder / name
        if check:
            if not path.exists() or path.read_bytes() != data:
                differ.append(name)
        else:
            path.write_bytes(data)
    for name in differ:
        print("%s differs from what make_assets.py makes" % (folder / name))
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
