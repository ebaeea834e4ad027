#!/usr/bin/env python3
"""Draws the medals of the calorie history dialog as PNG files (run it here to
regenerate them; it needs nothing beyond the Python standard library)."""
import os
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
    """layers: list of (inside(x, y) in 0..1 units, (r, g, b)); later layers on top."""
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


def band(x0, x1, y0, y1, lean):
    """A ribbon strip from the top edge down to the medal, leaning sideways."""
    def inside(x, y):
        if not (y0 <= y <= y1):
            return False
        shift = lean * (y - y0) / (y1 - y0)
        return x0 + shift <= x <= x1 + shift
    return inside


MEDALS = {
    "Gold": ((255, 196, 0), (190, 130, 0)),
    "Silver": ((214, 214, 224), (140, 140, 156)),
    "Bronze": ((214, 130, 60), (150, 84, 30)),
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = os.path.join(here, "32")
    os.makedirs(folder, exist_ok=True)
    for name, (face, rim) in MEDALS.items():
        layers = [
            (band(0.18, 0.38, 0.0, 0.55, 0.16), (40, 90, 200)),
            (band(0.62, 0.82, 0.0, 0.55, -0.16), (200, 40, 60)),
            (circle(0.5, 0.64, 0.34), rim),
            (circle(0.5, 0.64, 0.27), face),
            (circle(0.44, 0.58, 0.09), tuple(min(255, c + 40) for c in face)),
        ]
        png(os.path.join(folder, name + ".png"), 32, 32, render(32, layers))


if __name__ == "__main__":
    main()
