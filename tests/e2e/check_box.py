"""Checks a grab of the whole screen for the full-screen picture: the bars outside the box are
black, and the box (WIDTHxHEIGHT at X,Y) is the scene edge to edge: in every tile of a 4x4
grid, along each of its edges, most pixels are the scene's background colour, not black.
Usage: check_box.py GRAB.PNG WIDTH HEIGHT X Y    (exit code 0 when it is so)"""
import sys
from collections import Counter

from PIL import Image


def fail(message):
    print("check_box.py: " + message, file=sys.stderr)
    sys.exit(1)


def main(grab_file, width, height, left, top):
    grab = Image.open(grab_file).convert("RGB")
    px = grab.load()
    sw, sh = grab.size
    right, bottom = left + width, top + height
    if right > sw or bottom > sh:
        fail(f"a {width}x{height} box at {left},{top} does not fit the {sw}x{sh} screen")

    bars = [(x, y) for y in range(sh) for x in range(0, sw, 2)
            if not (left <= x < right and top <= y < bottom)]
    lit = [(x, y) for (x, y) in bars if px[x, y] != (0, 0, 0)]
    if lit:
        fail(f"{len(lit)} pixels outside the box are not black, the first at {lit[0]}: {px[lit[0]]}")

    inside = Counter(px[x, y] for y in range(top, bottom, 3) for x in range(left, right, 3))
    background = inside.most_common(1)[0][0]
    if background == (0, 0, 0):
        fail("the box is mostly black: no scene in it")

    def share(points):
        points = list(points)
        return sum(px[x, y] == background for (x, y) in points) / len(points)

    for ty in range(4):
        for tx in range(4):
            x0, y0 = left + tx * width // 4, top + ty * height // 4
            s = share((x, y) for y in range(y0, y0 + height // 4, 3) for x in range(x0, x0 + width // 4, 3))
            if s < 0.5:
                fail(f"tile {tx},{ty} of the box holds {s:.0%} background {background}")
    edges = {
        "top row": ((x, top) for x in range(left, right)),
        "bottom row": ((x, bottom - 1) for x in range(left, right)),
        "left column": ((left, y) for y in range(top, bottom)),
        "right column": ((right - 1, y) for y in range(top, bottom)),
    }
    for name, points in edges.items():
        s = share(points)
        if s < 0.5:
            fail(f"the box's {name} holds {s:.0%} background {background}")
    print(f"check_box.py: the scene fills the {width}x{height} box at {left},{top}; bars black")


if __name__ == "__main__":
    if len(sys.argv) != 6:
        fail("usage: check_box.py GRAB.PNG WIDTH HEIGHT X Y")
    main(sys.argv[1], *map(int, sys.argv[2:]))
