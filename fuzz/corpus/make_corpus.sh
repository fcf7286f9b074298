#!/bin/sh
# Writes the seed corpus of every fuzz target into fuzz/corpus/<target>/ with tools that share
# no code with the game layer or the platform (ImageMagick, PIL, sox, Python's wave module) and,
# for the layouts no tool writes (run-length escapes, odd chunks, cut files), Python's struct.
# The files are committed; rerun this only to change the seeds.
# Usage: fuzz/corpus/make_corpus.sh
set -eu
here=$(cd "$(dirname "$0")" && pwd)
py=/usr/bin/python3
[ -x "$py" ] || py=python3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rm -rf "$here/bitmap" "$here/palette" "$here/bitmap_size" "$here/wave_file" "$here/sound_path"
mkdir -p "$here/bitmap" "$here/palette" "$here/bitmap_size" "$here/wave_file" "$here/sound_path"

# ---- BMP: every depth and compression, from tools and by hand --------------------------------
cd "$work"
"$py" - <<'PY'
from PIL import Image
im = Image.new("RGB", (13, 7))
for y in range(7):
    for x in range(13):
        im.putpixel((x, y), ((x * 19) & 255, (y * 37) & 255, ((x + y) * 11) & 255))
for x in range(3, 6):
    im.putpixel((x, 2), (255, 0, 255))
im.save("pic.png")
im.quantize(colors=16).save("p8.bmp")
im.convert("RGBA").save("p32.bmp")
im.save("p24.bmp")
im.convert("1").save("p1.bmp")
PY
convert pic.png -type truecolor BMP3:im24.bmp
convert pic.png -type palette -compress RLE BMP3:im8rle.bmp
convert pic.png -type palette BMP3:im8.bmp
convert pic.png -colors 16 -type palette BMP3:im4.bmp
convert pic.png -define bmp:subtype=RGB565 BMP:im16v5.bmp
convert pic.png -define bmp:subtype=RGB555 BMP3:im16.bmp
convert pic.png -alpha on BMP:im32v5.bmp
"$py" - <<'PY'
import struct

def bmp(bits, width, height, pixels, compression=0, table=b"", header_size=40, extra=b"", size_image=None, extra_header=b""):
    info = struct.pack("<IiiHHIIiiII", header_size, width, height, 1, bits, compression,
                       len(pixels) if size_image is None else size_image, 2835, 2835,
                       len(table) // 4, 0)
    info += (extra_header + b"\0" * header_size)[:header_size - 40]
    offset = 14 + len(info) + len(extra) + len(table)
    body = info + extra + table + pixels
    return b"BM" + struct.pack("<IHHI", 14 + len(body), 0, 0, offset) + body

table = b"".join(struct.pack("<BBBB", (i * 7) & 255, (i * 13) & 255, (i * 29) & 255, 0) for i in range(256))
def rows(width, height, bpp, fill):
    stride = (width * bpp + 31) // 32 * 4
    return b"".join(bytes(fill(x, y) for x in range(stride)) for y in range(height))

open("h8.bmp", "wb").write(bmp(8, 6, 5, rows(6, 5, 8, lambda x, y: (x * 40 + y) & 255), table=table))
open("h8top.bmp", "wb").write(bmp(8, 6, -5, rows(6, 5, 8, lambda x, y: (x * 40 + y) & 255), table=table))
# RLE8: encoded runs, an absolute run, a delta, end of line and end of bitmap.
rle8 = bytes([3, 9, 0, 3, 1, 2, 3, 0, 0, 2, 1, 1, 2, 7, 0, 0, 4, 200, 0, 1])
open("h8rle.bmp", "wb").write(bmp(8, 6, 4, rle8, compression=1, table=table))
rle4 = bytes([4, 0x12, 0, 4, 0x34, 0x56, 0, 0, 0, 2, 1, 1, 3, 0x7F, 0, 0, 6, 0xAB, 0, 1])
open("h4rle.bmp", "wb").write(bmp(4, 6, 4, rle4, compression=2, table=table[:64]))
masks565 = struct.pack("<III", 0xF800, 0x07E0, 0x001F)
open("h16bf.bmp", "wb").write(bmp(16, 5, 3, rows(5, 3, 16, lambda x, y: (x * 31 + y * 7) & 255), compression=3, extra=masks565))
masks32 = struct.pack("<III", 0xFF0000, 0x00FF00, 0x0000FF)
open("h32bf.bmp", "wb").write(bmp(32, 4, 3, rows(4, 3, 32, lambda x, y: (x * 17 + y) & 255), compression=3, extra=masks32))
open("h16.bmp", "wb").write(bmp(16, 5, 3, rows(5, 3, 16, lambda x, y: (x * 3 + y * 90) & 255)))
open("h24.bmp", "wb").write(bmp(24, 3, 3, rows(3, 3, 24, lambda x, y: (x * 50 + y) & 255)))
open("h32v5.bmp", "wb").write(bmp(32, 3, 2, rows(3, 2, 32, lambda x, y: (x * 50 + y) & 255), header_size=124))
# BITMAPV4HEADER with its masks inside the header, top-down.
open("h32v4.bmp", "wb").write(bmp(32, 3, -2, rows(3, 2, 32, lambda x, y: (x * 70 + y) & 255), compression=3,
                                  header_size=108, extra_header=struct.pack("<IIII", 0xFF0000, 0xFF00, 0xFF, 0xFF000000)))
open("h8cut.bmp", "wb").write(bmp(8, 6, 5, rows(6, 5, 8, lambda x, y: x), table=table)[:1000])
open("h8big.bmp", "wb").write(bmp(8, 16000, 16000, rle8, compression=1, table=table))
open("hjpeg.bmp", "wb").write(bmp(24, 2, 2, b"\xff\xd8" + b"\0" * 14, compression=4))
open("hshort.bmp", "wb").write(bmp(24, 2, 2, b"")[:30])
PY
for f in p8 p32 p24 p1 im24 im8rle im8 im4 im16v5 im16 im32v5 h8 h32v4 h8top h8rle h4rle h16bf h32bf h16 h24 h32v5 h8cut hjpeg hshort; do
  cp "$f.bmp" "$here/bitmap/$f.bmp"
done

# ---- the palette reader and ReadBitmapSize: headers and colour tables ------------------------
cp "$here/../../data/palette.bmp" "$here/palette/palette.bmp"
for f in im8 p8 h8 h8cut hshort im4; do cp "$f.bmp" "$here/palette/$f.bmp"; done
for f in p24 im16v5 h8top h8big hshort h32v4; do cp "$f.bmp" "$here/bitmap_size/$f.bmp"; done
printf 'BM' > "$here/bitmap_size/two.bmp"

# ---- WAV: the canonical layout and the layouts tools write -----------------------------------
"$py" - <<'PY'
import struct, wave
def tone(n, width, channels):
    out = bytearray()
    for i in range(n * channels):
        v = (i * 37) % 200 - 100
        out += (v + 128).to_bytes(1, "little") if width == 1 else (v * 256).to_bytes(width, "little", signed=True)
    return bytes(out)
for width, channels, rate in [(1, 1, 11025), (2, 1, 22050), (2, 2, 44100)]:
    w = wave.open("py%d_%d.wav" % (width * 8, channels), "wb")
    w.setnchannels(channels); w.setsampwidth(width); w.setframerate(rate)
    w.writeframes(tone(24, width, channels)); w.close()

def chunk(tag, body):
    pad = b"\0" if len(body) % 2 else b""
    return tag + struct.pack("<I", len(body)) + body + pad
def riff(*chunks):
    body = b"WAVE" + b"".join(chunks)
    return b"RIFF" + struct.pack("<I", len(body)) + body
fmt16 = struct.pack("<HHIIHH", 1, 1, 8000, 8000, 1, 8)
data = bytes(range(120, 141))  # 21 bytes: an odd chunk with its pad byte
open("odd_list.wav", "wb").write(riff(chunk(b"fmt ", fmt16), chunk(b"LIST", b"INFOISFT\x05\0\0\0tool\0"), chunk(b"data", data)))
open("fmt18.wav", "wb").write(riff(chunk(b"fmt ", struct.pack("<HHIIHHH", 1, 2, 8000, 32000, 4, 16, 0)), chunk(b"data", b"\1\0\2\0" * 6)))
open("fact_after.wav", "wb").write(riff(chunk(b"fmt ", fmt16), chunk(b"data", data), chunk(b"fact", b"\1\2\3")))
open("nodata.wav", "wb").write(riff(chunk(b"fmt ", fmt16), chunk(b"LIST", b"INFO")))
open("nofmt.wav", "wb").write(riff(chunk(b"data", data)))
open("bigsize.wav", "wb").write(riff(chunk(b"fmt ", fmt16)) + b"data" + struct.pack("<I", 0xFFFFFFF0) + data)
open("short.wav", "wb").write(riff(chunk(b"fmt ", fmt16))[:30])
PY
sox -n -r 8000 -b 24 -c 1 sox24.wav synth 0.004 sine 440
sox -n -r 8000 -b 32 -e floating-point -c 1 soxfloat.wav synth 0.004 sine 440
sox -n -r 8000 -b 16 -c 6 soxsix.wav synth 0.002 sine 440
sox -n -r 8000 -b 16 -c 1 --comment "seed" soxlist.wav synth 0.004 sine 440
sox -n -r 8000 -b 8 -e u-law -c 1 soxulaw.wav synth 0.004 sine 440
for f in *.wav; do cp "$f" "$here/wave_file/$f"; done

# ---- The sound path: the WAV seeds, and sounds that end inside a frame or whose chunks only
# some readings find ------------------------------------------------------------------------
"$py" - <<'PY'
import struct
def chunk(tag, body, pad=True):
    return tag + struct.pack("<I", len(body)) + body + (b"\0" if pad and len(body) % 2 else b"")
def riff(*chunks):
    body = b"WAVE" + b"".join(chunks)
    return b"RIFF" + struct.pack("<I", len(body)) + body
def fmt(channels, rate, bits, tag=1):
    align = channels * bits // 8
    return struct.pack("<HHIIHH", tag, channels, rate, rate * align, align, bits)
samples = bytes((i * 53) & 255 for i in range(40))
open("six_channels_4_bytes.wav", "wb").write(riff(chunk(b"fmt ", fmt(6, 22050, 16)), chunk(b"data", samples[:4])))
open("mono16_5_bytes.wav", "wb").write(riff(chunk(b"fmt ", fmt(1, 44100, 16)), chunk(b"data", samples[:5])))
open("fmt16_last.wav", "wb").write(riff(chunk(b"data", samples), chunk(b"fmt ", fmt(2, 8000, 16))))
open("fmt17_last_no_pad.wav", "wb").write(riff(chunk(b"data", samples), chunk(b"fmt ", fmt(1, 8000, 8) + b"\0", False)))
canonical = bytearray(riff(chunk(b"fmt ", fmt(2, 11025, 8)), chunk(b"data", samples)))
canonical[16:20] = struct.pack("<I", 0)
open("canonical_fmt_size_0.wav", "wb").write(canonical)
open("float64.wav", "wb").write(riff(chunk(b"fmt ", fmt(2, 100, 64, 3) + b"\0\0"), chunk(b"data", samples[:32])))
PY
cp six_channels_4_bytes.wav mono16_5_bytes.wav fmt16_last.wav fmt17_last_no_pad.wav canonical_fmt_size_0.wav \
   float64.wav "$here/sound_path/"
for f in py8_1 py16_2 fmt18 odd_list sox24 soxfloat soxsix soxlist; do cp "$f.wav" "$here/sound_path/"; done
