#!/usr/bin/env python3
"""Draws the medals of the calorie history dialog, the heart that marks a
favourite in the food and exercise lists, the calorie window's tab, row and
measurement icons and the program's own image as PNG files (run it here to regenerate
them; it needs nothing beyond the Python standard library)."""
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


def foot(x0, y0, size, flip):
    """A footprint: the sole and three toes, pointing up."""
    def at(f):
        return lambda x, y: f((x0 + size - x if flip else x - x0) / size, (y - y0) / size)
    return union(at(poly([(0.3, 0.3), (0.72, 0.3), (0.78, 0.62), (0.62, 0.98), (0.36, 0.98),
                          (0.24, 0.62)])),
                 at(circle(0.3, 0.14, 0.1)), at(circle(0.52, 0.1, 0.1)), at(circle(0.74, 0.16, 0.09)))


DARK = (60, 60, 60)
WHITE = (255, 255, 255)
GREEN = (40, 150, 60)
BLUE = (40, 100, 190)
RED = (200, 40, 40)
ORANGE = (230, 130, 30)
YELLOW = (245, 200, 40)

plate = [(circle(0.5, 0.5, 0.36), (200, 200, 210)), (circle(0.5, 0.5, 0.29), WHITE),
         (circle(0.5, 0.5, 0.22), (235, 235, 240))]
fork = union(rect(0.05, 0.42, 0.1, 0.92), rect(0.01, 0.12, 0.035, 0.44), rect(0.065, 0.12, 0.09, 0.44),
             rect(0.115, 0.12, 0.14, 0.44), rect(0.01, 0.4, 0.14, 0.46))
knife = union(rect(0.9, 0.42, 0.95, 0.92), poly([(0.88, 0.46), (0.88, 0.2), (0.94, 0.1), (0.97, 0.46)]))

ICONS = {
    # The summary tab: bars of the days' totals.
    "Graph": [(union(rect(0.08, 0.1, 0.14, 0.9), rect(0.08, 0.84, 0.92, 0.9)), DARK),
              (rect(0.22, 0.5, 0.36, 0.82), BLUE), (rect(0.44, 0.26, 0.58, 0.82), GREEN),
              (rect(0.66, 0.6, 0.8, 0.82), ORANGE)],
    # Two foods or exercises becoming one.
    "Merge": [(union(seg(0.16, 0.16, 0.5, 0.5, 0.12), seg(0.16, 0.84, 0.5, 0.5, 0.12),
                     rect(0.44, 0.44, 0.7, 0.56), poly([(0.68, 0.3), (0.68, 0.7), (0.94, 0.5)])), BLUE),
              (circle(0.16, 0.16, 0.1), GREEN), (circle(0.16, 0.84, 0.1), ORANGE)],
    # The user's own foods: an apple.
    "RegularFood": [(union(circle(0.36, 0.56, 0.28), circle(0.64, 0.56, 0.28),
                           circle(0.5, 0.72, 0.22)), RED),
                    (seg(0.5, 0.3, 0.56, 0.1, 0.07), (110, 70, 30)),
                    (poly([(0.56, 0.24), (0.72, 0.08), (0.86, 0.14), (0.7, 0.28)]), GREEN),
                    (circle(0.34, 0.48, 0.07), (240, 130, 130))],
    # The user's own exercises: a dumbbell.
    "RegularExercise": [(rect(0.2, 0.44, 0.8, 0.56), DARK),
                        (union(rect(0.1, 0.2, 0.24, 0.8), rect(0.76, 0.2, 0.9, 0.8)), BLUE),
                        (union(rect(0.02, 0.32, 0.1, 0.68), rect(0.9, 0.32, 0.98, 0.68)), BLUE)],
    # The day's walking.
    "Steps": [(foot(0.02, 0.46, 0.52, False), DARK), (foot(0.46, 0.02, 0.52, True), DARK)],
    # Suggestions for a target: a lit bulb.
    "Suggest": [(circle(0.5, 0.4, 0.28), YELLOW), (rect(0.38, 0.62, 0.62, 0.76), YELLOW),
                (union(rect(0.36, 0.76, 0.64, 0.82), rect(0.38, 0.86, 0.62, 0.92)), DARK),
                (union(seg(0.42, 0.62, 0.46, 0.42, 0.05), seg(0.58, 0.62, 0.54, 0.42, 0.05)),
                 ORANGE), (circle(0.4, 0.3, 0.07), WHITE)],
    # Recording a weight: a bathroom scale with its dial and needle.
    "Weight": [(rect(0.1, 0.14, 0.9, 0.9), DARK),
               (rect(0.16, 0.2, 0.84, 0.84), (225, 225, 232)),
               (circle(0.5, 0.42, 0.2), WHITE),
               (ring(0.5, 0.42, 0.17, 0.2), DARK),
               (seg(0.5, 0.46, 0.62, 0.3, 0.05), RED),
               (union(rect(0.2, 0.7, 0.4, 0.78), rect(0.6, 0.7, 0.8, 0.78)), (160, 160, 170))],
    # Recording a height: a ruler beside an arrow from foot to head.
    "Height": [(rect(0.14, 0.04, 0.4, 0.96), YELLOW),
               (union(*[rect(0.14, 0.1 + 0.1 * i, 0.26 if i % 2 else 0.32, 0.13 + 0.1 * i)
                        for i in range(9)]), DARK),
               (union(rect(0.6, 0.2, 0.68, 0.8), poly([(0.5, 0.22), (0.78, 0.22), (0.64, 0.04)]),
                      poly([(0.5, 0.78), (0.78, 0.78), (0.64, 0.96)])), BLUE)],
    # The program's own image: a plate with its fork and knife.
    "OrvanePlatewell": plate + [(circle(0.44, 0.46, 0.08), GREEN), (circle(0.58, 0.54, 0.07), ORANGE),
                                (circle(0.5, 0.6, 0.05), RED), (fork, DARK), (knife, DARK)],
}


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
    for name in ("Graph", "Merge", "RegularFood", "RegularExercise", "Steps", "Suggest",
                 "Weight", "Height"):
        png(os.path.join(folder, name + ".png"), 32, 32, render(32, ICONS[name]))
    os.makedirs(os.path.join(here, "original"), exist_ok=True)
    png(os.path.join(here, "original", "OrvanePlatewell.png"), 64, 64,
        render(64, ICONS["OrvanePlatewell"], 2))


if __name__ == "__main__":
    main()
