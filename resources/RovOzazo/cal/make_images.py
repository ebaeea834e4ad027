#!/usr/bin/env python3
"""Draws the medals of the calorie history dialog and the heart that marks a
favourite in the food and exercise lists as PNG files (run it here to
regenerate them; it needs nothing beyond the Python standard library)."""
import ast
import os

# The drawing helpers (png, render, circle) are the prayer icons' own, taken
# from that script without running its drawing.
_here = os.path.dirname(os.path.abspath(__file__))
_source = open(os.path.join(_here, "..", "prayer", "make_images.py")).read()
_tree = ast.parse(_source)
exec(compile(ast.Module(body=[n for n in _tree.body
                              if isinstance(n, (ast.Import, ast.FunctionDef))],
                        type_ignores=[]), "prayer_helpers", "exec"))


def band(x0, x1, y0, y1, lean):
    """A ribbon strip from the top edge down to the medal, leaning sideways."""
    def inside(x, y):
        if not (y0 <= y <= y1):
            return False
        shift = lean * (y - y0) / (y1 - y0)
        return x0 + shift <= x <= x1 + shift
    return inside


def heart(scale):
    """The classic heart curve, point down, filling about scale of the icon."""
    def inside(x, y):
        u = (x - 0.5) * 2.5 / scale
        v = (0.53 - y) * 2.5 / scale
        return (u * u + v * v - 1.0) ** 3 - u * u * v ** 3 <= 0.0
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
    heart_layers = [
        (heart(1.0), (150, 20, 40)),
        (heart(0.86), (225, 40, 70)),
        (circle(0.34, 0.34, 0.07), (250, 150, 170)),
    ]
    png(os.path.join(folder, "HeartFilled.png"), 32, 32, render(32, heart_layers))


if __name__ == "__main__":
    main()
