"""Checks that a screenshot of the star field is what the program's F12 must write: an 800x600
16-bit BMP that outside readers (PIL, ImageMagick) open, mostly the background grey, with
pixels of the star sprites and the yellow status line.
Usage: check_screenshot.py SCREEN.BMP STAR.BMP    (exit code 0 when it is)"""
import struct
import subprocess
import sys

from PIL import Image

BACKGROUND = 0x0861  # RGB(15, 15, 15) at 5-6-5
TEXT = 0xFFE5        # RGB(255, 255, 40) at 5-6-5
STATUS = (60, 30, 800, 50)  # x from, y from, x to, y to (exclusive): where the text may be


def fail(message):
    print("check_screenshot.py: " + message, file=sys.stderr)
    sys.exit(1)


def pixel_565(r, g, b):
    return (r >> 3) << 11 | (g >> 2) << 5 | b >> 3


def sprite_colours(star_file):
    star = Image.open(star_file).convert("RGB")
    return {pixel_565(*p) for p in star.getdata() if p != (255, 0, 255)}


def main(shot_file, star_file):
    data = open(shot_file, "rb").read()
    if len(data) < 54 or data[:2] != b"BM":
        fail("not a BMP file")
    off_bits, = struct.unpack_from("<I", data, 10)
    width, height, planes, bits, compression = struct.unpack_from("<iiHHI", data, 18)
    if (width, height, bits) != (800, 600, 16):
        fail("header says %dx%d at %d bits, not 800x600 at 16" % (width, height, bits))
    if len(data) != off_bits + 800 * 600 * 2:
        fail("file length %d" % len(data))

    with Image.open(shot_file) as im:
        if im.size != (800, 600):
            fail("PIL reads it as %dx%d" % im.size)
        im.load()
    size = subprocess.run(["identify", "-format", "%w %h", shot_file], capture_output=True, text=True)
    if size.returncode != 0 or size.stdout.strip() != "800 600":
        fail("ImageMagick reads it as %r" % size.stdout)

    pixels = struct.unpack_from("<%dH" % (800 * 600), data, off_bits)
    background = sum(1 for v in pixels if v == BACKGROUND)
    stars = bad = text = 0
    sprites = sprite_colours(star_file)
    for row in range(600):
        y = 599 - row  # bottom-up
        line = pixels[row * 800:(row + 1) * 800]
        for x, v in enumerate(line):
            in_status = STATUS[0] <= x < STATUS[2] and STATUS[1] <= y < STATUS[3]
            if v == BACKGROUND:
                continue
            if in_status and v == TEXT:
                text += 1
            elif v in sprites:
                stars += 1
            elif not in_status:
                bad += 1
    print("background %d, star %d, status text %d, other %d pixels" % (background, stars, text, bad))
    if background < 800 * 600 // 2:
        fail("the background grey covers less than half the frame")
    if stars == 0:
        fail("no star pixels")
    if text == 0:
        fail("no status line")
    if bad:
        fail("%d pixels are neither background, stars nor text" % bad)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        fail("usage: check_screenshot.py SCREEN.BMP STAR.BMP")
    main(sys.argv[1], sys.argv[2])
