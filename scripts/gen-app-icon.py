#!/usr/bin/env python3
"""Draws the program's icon (resource 128) into src/Resources/CtpTrade.ico.

An orange rounded square with three rising white candlesticks, drawn from signed distances with anti-aliased edges at
every size the shell asks for. The small sizes are 32-bit DIBs with their AND mask, 256 is a PNG, as Windows expects.
Standard library only; the output is deterministic.  Run from anywhere:  python3 scripts/gen-app-icon.py
"""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src", "Resources", "CtpTrade.ico")
SIZES = (16, 20, 24, 32, 40, 48, 64, 256)

TOP = (0xFF, 0x8D, 0x5F)
BOTTOM = (0xE8, 0x50, 0x25)
WHITE = (0xFF, 0xFF, 0xFF)


def round_rect(x, y, x0, y0, x1, y1, radius):
    cx, cy, hx, hy = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2
    qx, qy = abs(x - cx) - hx + radius, abs(y - cy) - hy + radius
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - radius


# Candles in unit coordinates: centre x, wick top, body top, body bottom, wick bottom.
CANDLES = ((0.27, 0.48, 0.56, 0.77, 0.84), (0.50, 0.31, 0.39, 0.63, 0.71), (0.73, 0.15, 0.23, 0.48, 0.56))


def glyph_distance(x, y, size):
    """Signed distance (in pixels) to the white candles; the small sizes get thicker strokes to stay legible."""
    body = max(0.085, 1.6 / size)
    wick = max(0.018, 0.55 / size)
    best = float("inf")
    for cx, wt, bt, bb, wb in CANDLES:
        best = min(best, round_rect(x, y, cx - body, bt, cx + body, bb, 0.015) * size)
        best = min(best, round_rect(x, y, cx - wick, wt, cx + wick, wb, wick) * size)
    return best


def render(size):
    """Premultiplication-free RGBA rows, top row first."""
    radius = 0.22 if size >= 24 else 0.18
    inset = 0.0 if size <= 20 else 0.5 / size
    samples = 4 if size < 64 else 2
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            r = g = b = a = 0.0
            for sy in range(samples):
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) / size
                    y = (py + (sy + 0.5) / samples) / size
                    if round_rect(x, y, inset, inset, 1 - inset, 1 - inset, radius) > 0:
                        continue
                    t = y
                    colour = [TOP[i] + (BOTTOM[i] - TOP[i]) * t for i in range(3)]
                    if glyph_distance(x, y, size) < 0:
                        colour = WHITE
                    r += colour[0]
                    g += colour[1]
                    b += colour[2]
                    a += 1
            n = samples * samples
            if a:
                row.append((int(round(r / a)), int(round(g / a)), int(round(b / a)), int(round(255 * a / n))))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def png(rows):
    size = len(rows)
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for pixel in row:
            raw += bytes(pixel)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))


def dib(rows):
    """BITMAPINFOHEADER, bottom-up BGRA pixels, then the 1-bit AND mask (set where fully transparent)."""
    size = len(rows)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = bytearray()
    for row in reversed(rows):
        for r, g, b, a in row:
            pixels += bytes((b, g, r, a))
    stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        line = bytearray(stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                line[x // 8] |= 0x80 >> (x % 8)
        mask += line
    return header + bytes(pixels) + bytes(mask)


def main():
    images = [(size, png(render(size)) if size >= 256 else dib(render(size))) for size in SIZES]
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries = b""
    for size, data in images:
        side = 0 if size >= 256 else size
        entries += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "wb") as f:
        f.write(directory + entries + b"".join(data for _, data in images))
    print("icon written to", os.path.normpath(OUT))


if __name__ == "__main__":
    main()
