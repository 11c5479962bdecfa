#!/usr/bin/env python3
"""Draws the palette images of the two skins into resource/skin1 and resource/skin2.

Every image is drawn from simple shapes with anti-aliased edges (signed distances), once at 100 % and once at
double resolution ("@2x", used above 100 % system scale). Standard library only; the output is deterministic.
Run from anywhere:  python3 scripts/gen-skin-images.py
"""
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resource")


def hex_colour(text, alpha=255):
    text = text.lstrip("#")
    return (int(text[0:2], 16), int(text[2:4], 16), int(text[4:6], 16), alpha)


class Canvas:
    def __init__(self, width, height, scale):
        self.w, self.h, self.s = width * scale, height * scale, scale
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(self.w * self.h)]

    def blend(self, x, y, colour, coverage):
        if coverage <= 0.0:
            return
        a = colour[3] / 255.0 * min(coverage, 1.0)
        p = self.px[y * self.w + x]
        out_a = a + p[3] * (1.0 - a)
        if out_a <= 0.0:
            return
        for i in range(3):
            p[i] = (colour[i] * a + p[i] * p[3] * (1.0 - a)) / out_a
        p[3] = out_a

    def shape(self, distance, box, colour):
        """Fills where distance(x, y) < 0; distance and box are in frame units, the canvas scales them."""
        s = self.s
        x0, y0, x1, y1 = box
        for y in range(max(0, int((y0 - 1) * s)), min(self.h, int(math.ceil((y1 + 1) * s)))):
            for x in range(max(0, int((x0 - 1) * s)), min(self.w, int(math.ceil((x1 + 1) * s)))):
                d = distance((x + 0.5) / s, (y + 0.5) / s) * s
                self.blend(x, y, colour, 0.5 - d)

    def offset(self, dx):
        """A copy of this canvas's drawing calls shifted by dx frame units: used for state strips."""
        return _Shifted(self, dx)

    def png(self, path):
        rows = bytearray()
        for y in range(self.h):
            rows.append(0)
            for x in range(self.w):
                r, g, b, a = self.px[y * self.w + x]
                rows += bytes((int(round(r)), int(round(g)), int(round(b)), int(round(a * 255))))
        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
        header = struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
                    + chunk(b"IEND", b""))


class _Shifted:
    def __init__(self, canvas, dx):
        self.canvas, self.dx = canvas, dx

    def shape(self, distance, box, colour):
        dx = self.dx
        self.canvas.shape(lambda x, y: distance(x - dx, y), (box[0] + dx, box[1], box[2] + dx, box[3]), colour)


# Signed distances, in frame units.
def circle(cx, cy, r):
    return (lambda x, y: math.hypot(x - cx, y - cy) - r), (cx - r, cy - r, cx + r, cy + r)


def ring(cx, cy, r, width):
    return (lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2), (cx - r - width, cy - r - width,
                                                                           cx + r + width, cy + r + width)


def capsule(ax, ay, bx, by, r):
    def d(x, y):
        vx, vy, wx, wy = bx - ax, by - ay, x - ax, y - ay
        length = vx * vx + vy * vy
        t = 0.0 if length == 0 else max(0.0, min(1.0, (wx * vx + wy * vy) / length))
        return math.hypot(wx - t * vx, wy - t * vy) - r
    return d, (min(ax, bx) - r, min(ay, by) - r, max(ax, bx) + r, max(ay, by) + r)


def round_rect(x0, y0, x1, y1, radius):
    cx, cy, hx, hy = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2
    def d(x, y):
        qx, qy = abs(x - cx) - hx + radius, abs(y - cy) - hy + radius
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - radius
    return d, (x0, y0, x1, y1)


def polygon(points):
    def d(x, y):
        inside = False
        best = float("inf")
        for i in range(len(points)):
            (ax, ay), (bx, by) = points[i], points[(i + 1) % len(points)]
            if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                inside = not inside
            vx, vy, wx, wy = bx - ax, by - ay, x - ax, y - ay
            t = max(0.0, min(1.0, (wx * vx + wy * vy) / (vx * vx + vy * vy)))
            best = min(best, math.hypot(wx - t * vx, wy - t * vy))
        return -best if inside else best
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return d, (min(xs), min(ys), max(xs), max(ys))


def polyline(c, points, r, colour):
    for (ax, ay), (bx, by) in zip(points, points[1:]):
        c.shape(*capsule(ax, ay, bx, by, r), colour)


def arc_points(cx, cy, r, start, end, steps=12):
    return [(cx + r * math.cos(math.radians(start + (end - start) * i / steps)),
             cy + r * math.sin(math.radians(start + (end - start) * i / steps))) for i in range(steps + 1)]


# Icons. Each draws one frame into c (frame units), in colour.
def lock(c, colour):
    polyline(c, [(4.5, 7)] + arc_points(7, 4.8, 2.5, 180, 360) + [(9.5, 7)], 0.75, colour)
    c.shape(*round_rect(2.5, 6.5, 11.5, 12.5, 1.2), colour)


def shield(c, colour):
    c.shape(*polygon([(7, 1.5), (12, 3.2), (11.5, 8), (7, 12.7), (2.5, 8), (2, 3.2)]), colour)
    polyline(c, [(4.8, 7), (6.5, 8.7), (9.4, 5.3)], 0.7, (255, 255, 255, 255))


def server(c, colour):
    for top in (2, 7.5):
        c.shape(*round_rect(2, top, 12, top + 4.5, 1), colour)
        c.shape(*circle(4.3, top + 2.25, 0.8), (255, 255, 255, 255))


def account(c, colour):
    c.shape(*circle(7, 4.6, 2.6), colour)
    c.shape(*round_rect(2, 8.3, 12, 14.5, 3.5), colour)


def warning(c, colour):
    c.shape(*circle(8, 8, 7), colour)
    c.shape(*capsule(8, 4.2, 8, 9, 0.9), (255, 255, 255, 255))
    c.shape(*circle(8, 11.6, 1), (255, 255, 255, 255))


def cross(c, colour, centre, half, width):
    c.shape(*capsule(centre - half, centre - half, centre + half, centre + half, width), colour)
    c.shape(*capsule(centre - half, centre + half, centre + half, centre - half, width), colour)


def keyboard(c, colour):
    c.shape(*round_rect(1, 3, 13, 11.5, 1.2), colour)
    for row, y in enumerate((5.2, 7.2)):
        for i in range(5 - row):
            c.shape(*round_rect(2.6 + i * 2 + row, y - 0.55, 3.7 + i * 2 + row, y + 0.55, 0.2), (255, 255, 255, 255))
    c.shape(*round_rect(4.5, 8.9, 9.5, 9.9, 0.3), (255, 255, 255, 255))


def chevron(c, colour, direction):
    shapes = {"right": [(6.5, 4.5), (10, 8), (6.5, 11.5)], "down": [(4.5, 6.5), (8, 10), (11.5, 6.5)],
              "up": [(4.5, 9.5), (8, 6), (11.5, 9.5)]}
    polyline(c, shapes[direction], 0.8, colour)


def helper(c, colour):
    c.shape(*ring(8, 8, 6.5, 1.2), colour)
    polyline(c, arc_points(8, 6.3, 2.2, 200, 390, 10) + [(8, 9.2)], 0.7, colour)
    c.shape(*circle(8, 11.6, 0.85), colour)


def remind(c, colour):
    c.shape(*circle(8, 8, 7), colour)
    c.shape(*circle(8, 4.6, 1), (255, 255, 255, 255))
    c.shape(*capsule(8, 7.2, 8, 11.8, 0.85), (255, 255, 255, 255))


def flag(c, colour, glyph):
    c.shape(*round_rect(0.5, 0.5, 13.5, 13.5, 2.5), colour)
    white = (255, 255, 255, 255)
    strokes = {
        "main": [[(6.4, 2.4), (7.6, 3.3)], [(3.6, 4.6), (10.4, 4.6)], [(4.2, 7.4), (9.8, 7.4)],
                 [(3.2, 10.8), (10.8, 10.8)], [(7, 4.6), (7, 10.8)]],
        "sub": [[(2.9, 4.2), (4.1, 5.2)], [(2.8, 10.6), (4.4, 8.4)], [(7, 2.4), (6, 5.4)], [(6.6, 4.3), (11, 4.3)],
                [(11, 4.3), (10.1, 6)], [(8.8, 5.6), (6, 11.2)], [(8.8, 6.8), (11.6, 11.2)]],
    }
    for points in strokes[glyph]:
        polyline(c, points, 0.62, white)


def gear(c, colour):
    for i in range(8):
        angle = math.radians(i * 45)
        c.shape(*capsule(8 + 4.4 * math.cos(angle), 8 + 4.4 * math.sin(angle), 8 + 6 * math.cos(angle),
                         8 + 6 * math.sin(angle), 1.15), colour)
    c.shape(*ring(8, 8, 3.6, 2.2), colour)


def minus(c, colour):
    c.shape(*capsule(3, 6, 9, 6, 0.7), colour)


def plus(c, colour):
    minus(c, colour)
    c.shape(*capsule(6, 3, 6, 9, 0.7), colour)


def background(c, accent, deep):
    """The header picture of the login dialog: a diagonal gradient with soft rising bars."""
    for y in range(c.h):
        for x in range(c.w):
            t = (x / c.w) * 0.75 + (y / c.h) * 0.25
            c.px[y * c.w + x] = [accent[i] + (deep[i] - accent[i]) * t for i in range(3)] + [1.0]
    light = (255, 255, 255, 34)
    for i, height in enumerate((22, 34, 28, 46, 40, 58, 50, 66)):
        x = 430 + i * 26
        c.shape(*round_rect(x, 93 - height, x + 14, 96, 2), light)
    polyline(c, [(420, 70), (470, 52), (520, 60), (570, 34), (620, 40), (660, 18)], 1.6, (255, 255, 255, 110))
    for cx, cy, r in ((60, 20, 46), (150, 96, 60), (300, 10, 30)):
        c.shape(*circle(cx, cy, r), (255, 255, 255, 18))


# Colours of the two skins: strokes for the light login dialog and the dark or white frames.
SKINS = {
    1: {"icon": "8A8F99", "iconHot": "FD6B3A", "iconPushed": "E0552A", "frame": "ABAEB6", "frameHot": "FFFFFF",
        "blue": "3AA5FD", "remind": "6E737D"},
    2: {"icon": "999999", "iconHot": "FD6B3A", "iconPushed": "E0552A", "frame": "666666", "frameHot": "111111",
        "blue": "1E88E5", "remind": "A0A4AB"},
}


def strip(frames, width, height, draw):
    """A horizontal strip of frames: draw(canvas, frame index) for each."""
    def make(scale):
        c = Canvas(width * frames, height, scale)
        for i in range(frames):
            draw(c.offset(i * width) if i else c, i)
        return c
    return make


def single(width, height, draw):
    return strip(1, width, height, lambda c, i: draw(c))


def images(skin):
    k = {name: hex_colour(value) for name, value in SKINS[skin].items()}
    states = (k["frame"], k["frameHot"], k["iconHot"])
    return {
        "Fund.Background": single(670, 93, lambda c: background(c, hex_colour("FF8D5F"), hex_colour("E0552A"))),
        "Fund.Lock": single(14, 14, lambda c: lock(c, k["icon"])),
        "Fund.LockHover": single(14, 14, lambda c: lock(c, k["iconHot"])),
        "Fund.Sheild": single(14, 14, lambda c: shield(c, k["icon"])),
        "Fund.SheildHover": single(14, 14, lambda c: shield(c, k["iconHot"])),
        "Fund.Server": single(14, 14, lambda c: server(c, k["icon"])),
        "Fund.ServerHover": single(14, 14, lambda c: server(c, k["iconHot"])),
        "Fund.Account": single(14, 14, lambda c: account(c, k["icon"])),
        "Fund.AccountHover": single(14, 14, lambda c: account(c, k["iconHot"])),
        "Fund.MsgWarning": single(16, 16, lambda c: warning(c, hex_colour("FE302F"))),
        "Fund.Close": strip(3, 14, 14, lambda c, i: cross(c, (k["icon"], hex_colour("333333"), k["iconHot"])[i],
                                                          7, 3.6, 0.75)),
        "Fund.KeyBoard": strip(3, 14, 14, lambda c, i: keyboard(c, (k["icon"], hex_colour("666666"),
                                                                    k["iconHot"])[i])),
        "Common.ArrowRight": strip(3, 16, 16, lambda c, i: chevron(c, (k["icon"], k["iconHot"],
                                                                       k["iconPushed"])[i], "right")),
        "Common.ArrowDown": strip(3, 16, 16, lambda c, i: chevron(c, (k["icon"], k["iconHot"],
                                                                      k["iconPushed"])[i], "down")),
        "Common.ArrowUp": strip(3, 16, 16, lambda c, i: chevron(c, (k["icon"], k["iconHot"],
                                                                    k["iconPushed"])[i], "up")),
        "Caption.Close": strip(3, 34, 34, lambda c, i: caption_close(c, i, k)),
        "Common.Helper": strip(3, 16, 16, lambda c, i: helper(c, (k["remind"], k["blue"], k["iconHot"])[i])),
        "Common.Remind": single(16, 16, lambda c: remind(c, k["remind"])),
        "Common.Remind.Position": single(16, 16, lambda c: remind(c, k["iconHot"])),
        "Contract.Flag.Main": single(14, 14, lambda c: flag(c, hex_colour("FF3232"), "main")),
        "Contract.Flag.Sub": single(14, 14, lambda c: flag(c, hex_colour("FDA03A"), "sub")),
        "OwnChoice.Setting": single(16, 16, lambda c: gear(c, k["frame"])),
        "OwnChoice.Setting.Blue": single(16, 16, lambda c: gear(c, k["blue"])),
        "Trade.MinusSmall": strip(3, 12, 12, lambda c, i: minus(c, states[i])),
        "Trade.PlusSmall": strip(3, 12, 12, lambda c, i: plus(c, states[i])),
        "SimulateTrade.MinusSmall": strip(3, 12, 12, lambda c, i: minus(c, (k["blue"], k["frameHot"],
                                                                            k["iconHot"])[i])),
        "SimulateTrade.PlusSmall": strip(3, 12, 12, lambda c, i: plus(c, (k["blue"], k["frameHot"],
                                                                          k["iconHot"])[i])),
    }


def caption_close(c, state, k):
    if state:
        c.shape(*round_rect(0, 0, 34, 34, 0), hex_colour("E81123") if state == 1 else hex_colour("B70F1C"))
    cross(c, k["frame"] if state == 0 else (255, 255, 255, 255), 17, 5, 0.7)


def main():
    for skin in SKINS:
        folder = os.path.join(ROOT, "skin%d" % skin)
        os.makedirs(folder, exist_ok=True)
        for name, make in sorted(images(skin).items()):
            for scale, suffix in ((1, ""), (2, "@2x")):
                make(scale).png(os.path.join(folder, name + suffix + ".png"))
    print("images written to", os.path.normpath(ROOT))


if __name__ == "__main__":
    main()
