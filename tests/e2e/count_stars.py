"""Counts the star pixels in a grab of the screen: pixels of the star sheet's colours (those
of data/star.bmp other than its magenta key), inside the WIDTHxHEIGHT box at X,Y. Prints the count.
Usage: count_stars.py GRAB.PNG STAR.BMP WIDTH HEIGHT X Y"""
import sys

from PIL import Image


def main(grab_file, star_file, width, height, left, top):
    star = Image.open(star_file).convert("RGB")
    colours = {p for p in star.getdata() if p != (255, 0, 255)}
    grab = Image.open(grab_file).convert("RGB").crop((left, top, left + width, top + height))
    print(sum(1 for p in grab.getdata() if p in colours))


if __name__ == "__main__":
    if len(sys.argv) != 7:
        sys.exit("usage: count_stars.py GRAB.PNG STAR.BMP WIDTH HEIGHT X Y")
    main(sys.argv[1], sys.argv[2], *map(int, sys.argv[3:]))
