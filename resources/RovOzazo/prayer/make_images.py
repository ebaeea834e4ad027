#!/usr/bin/env python3
"""Draws the prayer screens' icons and background as PNG files (run it here
to regenerate them; it needs nothing beyond the Python standard library)."""
import math
import struct
import zlib


def png(path, w, h, pixels):
    raw = b"".join(b"\0" + bytes(v for px in pixels[y * w:(y + 1) * w] for v in px)
                   for y in range(h))
    def chunk(t, d):
        return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xffffffff)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def render(size, layers, ss=4):
    """layers: list of (inside(x, y) in 0..1 units, (r, g, b))."""
    out = []
    for py in range(size):
        for px in range(size):
            r = g = b = a = 0.0
            for sy in range(ss):
                for sx in range(ss):
                    x = (px + (sx + 0.5) / ss) / size
                    y = (py + (sy + 0.5) / ss) / size
                    col = None
                    for inside, c in layers:
                        if inside(x, y):
                            col = c
                    if col is not None:
                        r += col[0]; g += col[1]; b += col[2]; a += 255
            n = ss * ss
            if a == 0:
                out.append((0, 0, 0, 0))
            else:
                k = a / 255
                out.append((int(r / k), int(g / k), int(b / k), int(a / n)))
    return out


def circle(cx, cy, rad):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= rad * rad


def ring(cx, cy, r1, r2):
    return lambda x, y: r1 * r1 <= (x - cx) ** 2 + (y - cy) ** 2 <= r2 * r2


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def seg(x0, y0, x1, y1, wid):
    def inside(x, y):
        dx, dy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
        return math.hypot(x - x0 - t * dx, y - y0 - t * dy) <= wid / 2
    return inside


def poly(points):
    def inside(x, y):
        c = False
        n = len(points)
        for i in range(n):
            xa, ya = points[i]
            xb, yb = points[(i + 1) % n]
            if (ya > y) != (yb > y) and x < (xb - xa) * (y - ya) / (yb - ya) + xa:
                c = not c
        return c
    return inside


def union(*fs):
    return lambda x, y: any(f(x, y) for f in fs)


PURPLE = (110, 60, 160)
GREEN = (40, 150, 60)
RED = (200, 40, 40)
BLUE = (40, 100, 190)
DARK = (60, 60, 60)
GOLD = (220, 160, 20)
WHITE = (255, 255, 255)

hands = poly([(0.5, 0.08), (0.66, 0.45), (0.72, 0.9), (0.28, 0.9), (0.34, 0.45)])
hands_gap = seg(0.5, 0.2, 0.5, 0.88, 0.035)
check = union(seg(0.55, 0.72, 0.7, 0.88, 0.1), seg(0.7, 0.88, 0.95, 0.55, 0.1))
cross = union(seg(0.58, 0.58, 0.92, 0.92, 0.1), seg(0.92, 0.58, 0.58, 0.92, 0.1))
glass = union(ring(0.42, 0.42, 0.2, 0.3), seg(0.62, 0.62, 0.88, 0.88, 0.12))
plus = union(rect(0.62, 0.74, 0.98, 0.86), rect(0.74, 0.62, 0.86, 0.98))
book = rect(0.2, 0.12, 0.8, 0.9)
book_lines = union(*[rect(0.3, y, 0.7, y + 0.04) for y in (0.3, 0.45, 0.6)])
cal = rect(0.12, 0.18, 0.88, 0.88)
cal_top = rect(0.12, 0.18, 0.88, 0.36)
cal_days = union(*[rect(x, y, x + 0.1, y + 0.1) for x in (0.24, 0.45, 0.66) for y in (0.46, 0.66)])

icons = {
    "Pray": [(hands, PURPLE), (hands_gap, WHITE)],
    "PrayDone": [(hands, PURPLE), (hands_gap, WHITE), (check, GREEN)],
    "DonePray": [(hands, PURPLE), (hands_gap, WHITE), (cross, RED)],
    "Review": [(glass, BLUE)],
    "ReviewDone": [(glass, BLUE), (check, GREEN)],
    "Contact": [(circle(0.5, 0.32, 0.18), BLUE),
                (poly([(0.15, 0.92), (0.22, 0.6), (0.78, 0.6), (0.85, 0.92)]), BLUE)],
    "Journal": [(book, (150, 100, 50)), (book_lines, WHITE)],
    "AddJournal": [(book, (150, 100, 50)), (book_lines, WHITE), (plus, GREEN)],
    "Appointment": [(cal, WHITE), (cal_top, RED), (cal_days, DARK),
                    (union(rect(0.12, 0.18, 0.16, 0.88), rect(0.84, 0.18, 0.88, 0.88),
                           rect(0.12, 0.84, 0.88, 0.88)), DARK)],
    "AddAppointment": [(cal, WHITE), (cal_top, RED), (cal_days, DARK),
                       (union(rect(0.12, 0.18, 0.16, 0.88), rect(0.84, 0.18, 0.88, 0.88),
                              rect(0.12, 0.84, 0.88, 0.88)), DARK), (plus, GREEN)],
    "Bookmark": [(poly([(0.25, 0.08), (0.75, 0.08), (0.75, 0.92), (0.5, 0.7), (0.25, 0.92)]),
                  GOLD)],
    "Clock": [(circle(0.5, 0.5, 0.42), WHITE), (ring(0.5, 0.5, 0.36, 0.44), DARK),
              (seg(0.5, 0.5, 0.5, 0.22, 0.08), DARK), (seg(0.5, 0.5, 0.7, 0.6, 0.08), DARK)],
    "Email": [(rect(0.08, 0.22, 0.92, 0.8), WHITE),
              (union(rect(0.08, 0.22, 0.92, 0.27), rect(0.08, 0.75, 0.92, 0.8),
                     rect(0.08, 0.22, 0.13, 0.8), rect(0.87, 0.22, 0.92, 0.8),
                     seg(0.1, 0.26, 0.5, 0.56, 0.06), seg(0.5, 0.56, 0.9, 0.26, 0.06)), BLUE)],
    "Person": [(circle(0.5, 0.3, 0.19), GREEN),
               (poly([(0.12, 0.94), (0.2, 0.62), (0.8, 0.62), (0.88, 0.94)]), GREEN),
               (seg(0.38, 0.62, 0.5, 0.74, 0.06), WHITE), (seg(0.5, 0.74, 0.62, 0.62, 0.06), WHITE)],
}

for name, layers in icons.items():
    png("32/%s.png" % name, 32, 32, render(32, layers))

# The pray-through background: a sky with soft clouds.
W, H = 240, 320
sky = []
puffs = [(0.25, 0.2, 0.16), (0.42, 0.16, 0.14), (0.75, 0.42, 0.18), (0.6, 0.46, 0.13),
         (0.2, 0.75, 0.17), (0.38, 0.8, 0.12), (0.85, 0.85, 0.15)]
for y in range(H):
    for x in range(W):
        t = y / H
        r, g, b = 110 + 80 * t, 160 + 60 * t, 230 + 20 * t
        u, v = x / W, y / H * H / W
        cover = 0.0
        for cx, cy, rad in puffs:
            d = math.hypot(u - cx, v - cy * H / W)
            cover = max(cover, max(0.0, 1 - (d / rad) ** 2))
        cover = min(1.0, cover * 1.4)
        r, g, b = (r + (255 - r) * cover, g + (255 - g) * cover, b + (255 - b) * cover)
        sky.append((int(r), int(g), int(b), 255))
png("original/Clouds.png", W, H, sky)
