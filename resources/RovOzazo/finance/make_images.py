#!/usr/bin/env python3
"""Draws the finance screens' icons as PNG files (run it here to regenerate
them). The drawing helpers are the prayer icons' own, taken from that script
without running its drawing."""
import ast
import os

here = os.path.dirname(os.path.abspath(__file__))
source = open(os.path.join(here, "..", "prayer", "make_images.py")).read()
tree = ast.parse(source)
helpers = ast.Module(body=[n for n in tree.body if isinstance(n, (ast.Import, ast.FunctionDef))],
                     type_ignores=[])
exec(compile(helpers, "prayer_helpers", "exec"))

GREEN = (40, 150, 60)
RED = (200, 40, 40)
BLUE = (40, 100, 190)
DARK = (60, 60, 60)
GOLD = (220, 170, 20)
GREY = (150, 150, 150)
WHITE = (255, 255, 255)
ORANGE = (230, 130, 30)

coin = circle(0.5, 0.5, 0.4)
coin_rim = ring(0.5, 0.5, 0.32, 0.4)
check = union(seg(0.22, 0.52, 0.42, 0.74, 0.13), seg(0.42, 0.74, 0.8, 0.28, 0.13))
cross = union(seg(0.25, 0.25, 0.75, 0.75, 0.13), seg(0.75, 0.25, 0.25, 0.75, 0.13))
arrow_in = union(seg(0.5, 0.12, 0.5, 0.7, 0.14), poly([(0.22, 0.5), (0.78, 0.5), (0.5, 0.9)]))
arrow_out = union(seg(0.5, 0.88, 0.5, 0.3, 0.14), poly([(0.22, 0.5), (0.78, 0.5), (0.5, 0.1)]))
swap = union(seg(0.12, 0.32, 0.7, 0.32, 0.1), poly([(0.66, 0.14), (0.66, 0.5), (0.92, 0.32)]),
             seg(0.88, 0.68, 0.3, 0.68, 0.1), poly([(0.34, 0.5), (0.34, 0.86), (0.08, 0.68)]))
lock_body = rect(0.2, 0.45, 0.8, 0.9)
lock_shackle = union(ring(0.5, 0.42, 0.16, 0.25), rect(0.25, 0.42, 0.34, 0.5),
                     rect(0.66, 0.42, 0.75, 0.5))
lock_open = union(ring(0.5, 0.3, 0.16, 0.25), rect(0.66, 0.3, 0.75, 0.5))
scale = union(seg(0.5, 0.12, 0.5, 0.85, 0.08), seg(0.15, 0.3, 0.85, 0.3, 0.07),
              rect(0.3, 0.82, 0.7, 0.9), poly([(0.05, 0.6), (0.35, 0.6), (0.2, 0.3)]),
              poly([(0.65, 0.6), (0.95, 0.6), (0.8, 0.3)]))
question = union(ring(0.5, 0.36, 0.12, 0.22), rect(0.45, 0.5, 0.56, 0.66),
                 circle(0.5, 0.8, 0.07))
wallet = rect(0.1, 0.25, 0.9, 0.8)
wallet_flap = rect(0.55, 0.42, 0.9, 0.62)
jar = union(rect(0.22, 0.3, 0.78, 0.9), rect(0.3, 0.15, 0.7, 0.3))
box = rect(0.15, 0.15, 0.85, 0.85)
box_in = rect(0.24, 0.24, 0.76, 0.76)
curl = union(ring(0.5, 0.5, 0.22, 0.32))
arrow_left = union(poly([(0.08, 0.5), (0.4, 0.22), (0.4, 0.78)]), rect(0.38, 0.42, 0.8, 0.58))
arrow_right = union(poly([(0.92, 0.5), (0.6, 0.22), (0.6, 0.78)]), rect(0.2, 0.42, 0.62, 0.58))
door = rect(0.25, 0.1, 0.7, 0.9)
clock_face = circle(0.42, 0.5, 0.34)
clock_rim = ring(0.42, 0.5, 0.28, 0.34)
clock_hands = union(seg(0.42, 0.5, 0.42, 0.28, 0.07), seg(0.42, 0.5, 0.58, 0.58, 0.07))
# The ledger's order: newest first runs down from the latest, oldest first up.
sort_down = union(rect(0.82, 0.1, 0.9, 0.7), poly([(0.72, 0.62), (1.0, 0.62), (0.86, 0.92)]))
sort_up = union(rect(0.82, 0.3, 0.9, 0.9), poly([(0.72, 0.38), (1.0, 0.38), (0.86, 0.08)]))
printer = rect(0.08, 0.38, 0.92, 0.74)
printer_paper_in = rect(0.24, 0.1, 0.76, 0.4)
printer_paper_out = rect(0.24, 0.62, 0.76, 0.92)
paper_lines = union(*[rect(0.32, y, 0.68, y + 0.04) for y in (0.7, 0.8)])
rows = union(*[rect(0.12, y, 0.7, y + 0.12) for y in (0.14, 0.36, 0.58)])
pencil = union(seg(0.5, 0.9, 0.9, 0.5, 0.14), poly([(0.4, 0.98), (0.44, 0.82), (0.56, 0.94)]))

icons = {
    "Income": [(coin, GREEN), (arrow_in, WHITE)],
    "Expense": [(coin, RED), (arrow_out, WHITE)],
    "Account": [(wallet, (120, 80, 40)), (wallet_flap, GOLD)],
    "Budget": [(jar, BLUE), (rect(0.3, 0.45, 0.7, 0.8), GOLD)],
    "Clear": [(coin, GREEN), (check, WHITE)],
    "Unclear": [(coin, GREY), (cross, WHITE)],
    "Balance": [(scale, DARK)],
    "Statement": [(rect(0.2, 0.1, 0.8, 0.9), WHITE), (ring(0.5, 0.5, 0.0, 0.0), DARK),
                  (union(*[rect(0.3, y, 0.7, y + 0.05) for y in (0.25, 0.4, 0.55, 0.7)]), DARK)],
    "Estimate": [(coin, ORANGE), (question, WHITE)],
    "CloseEstimate": [(coin, ORANGE), (check, WHITE)],
    "TodoMark": [(box, DARK), (box_in, WHITE)],
    "TodoComplete": [(box, DARK), (box_in, WHITE), (check, GREEN)],
    "Locked": [(lock_shackle, DARK), (lock_body, GOLD)],
    "Unlock": [(lock_open, DARK), (lock_body, GOLD)],
    "Blank": [],
    "Exit": [(door, (120, 80, 40)), (arrow_right, RED)],
    "Undo": [(arrow_left, BLUE)],
    "Redo": [(arrow_right, BLUE)],
    "SortTime": [(clock_face, WHITE), (clock_rim, DARK), (clock_hands, DARK), (sort_down, BLUE)],
    "SortRTime": [(clock_face, WHITE), (clock_rim, DARK), (clock_hands, DARK), (sort_up, BLUE)],
    "Print": [(printer_paper_in, WHITE),
              (union(rect(0.22, 0.08, 0.78, 0.11), rect(0.22, 0.08, 0.25, 0.4),
                     rect(0.75, 0.08, 0.78, 0.4)), GREY), (printer, DARK),
              (circle(0.8, 0.48, 0.04), GREEN), (printer_paper_out, WHITE), (paper_lines, GREY)],
    # Several transactions changed at once.
    "BulkEdit": [(rows, BLUE), (pencil, GOLD), (seg(0.4, 0.98, 0.44, 0.9, 0.05), DARK)],
}
small = ["Income", "Expense", "Account", "Budget", "Clear", "Unclear", "Balance", "Statement",
         "Estimate", "CloseEstimate", "TodoMark", "TodoComplete", "Locked", "Unlock", "SortTime",
         "SortRTime", "Print"]
large = ["Blank", "Clear", "Estimate", "Locked", "TodoMark", "TodoComplete", "Exit", "Undo",
         "Redo", "Account", "Budget", "BulkEdit"]
os.makedirs(os.path.join(here, "32"), exist_ok=True)
os.makedirs(os.path.join(here, "128"), exist_ok=True)
os.makedirs(os.path.join(here, "original"), exist_ok=True)
for name in small:
    png(os.path.join(here, "32", name + ".png"), 32, 32, render(32, icons[name]))
for name in large:
    png(os.path.join(here, "128", name + ".png"), 64, 64, render(64, icons[name], 2))
png(os.path.join(here, "original", "OrvaneFinance.png"), 64, 64,
    render(64, [(coin, GOLD), (coin_rim, (190, 130, 10)), (arrow_in, WHITE)], 2))
