#!/usr/bin/env python3
"""Draws the icons of the data set-up and application pages that no other
image set has (run it here to regenerate them). The drawing helpers are the
prayer icons' own, taken from that script without running its drawing."""
import ast
import math
import os

here = os.path.dirname(os.path.abspath(__file__))
source = open(os.path.join(here, "..", "..", "RovOzazo", "prayer", "make_images.py")).read()
tree = ast.parse(source)
helpers = ast.Module(body=[n for n in tree.body if isinstance(n, (ast.Import, ast.FunctionDef))],
                     type_ignores=[])
exec(compile(helpers, "prayer_helpers", "exec"))

DARK = (60, 60, 60)

menu = union(rect(0.15, 0.2, 0.85, 0.3), rect(0.15, 0.45, 0.85, 0.55), rect(0.15, 0.7, 0.85, 0.8))
teeth = []
for k in range(8):
    a = k * math.pi / 4
    teeth.append(seg(0.5 + 0.28 * math.cos(a), 0.5 + 0.28 * math.sin(a),
                     0.5 + 0.42 * math.cos(a), 0.5 + 0.42 * math.sin(a), 0.13))
gear = union(ring(0.5, 0.5, 0.13, 0.33), *teeth)

os.makedirs(os.path.join(here, "32"), exist_ok=True)
png(os.path.join(here, "32", "Menu.png"), 32, 32, render(32, [(menu, DARK)]))
png(os.path.join(here, "32", "Settings.png"), 32, 32, render(32, [(gear, DARK)]))
