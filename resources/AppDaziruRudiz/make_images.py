#!/usr/bin/env python3
"""Draws the planner's action, tab and dialog icons that no other image
covers, and writes planner_images.qrc: those drawings plus the names the
planner uses for images the tree already has. Run it here to regenerate
both; it needs nothing beyond the Python standard library. The drawing
helpers are the prayer icons' own, taken from that script without running
its drawing. scripts/check_images.py checks that every name resolves."""
import ast
import os

here = os.path.dirname(os.path.abspath(__file__))
source = open(os.path.join(here, "..", "RovOzazo", "prayer", "make_images.py")).read()
tree = ast.parse(source)
helpers = ast.Module(body=[n for n in tree.body if isinstance(n, (ast.Import, ast.FunctionDef))],
                     type_ignores=[])
exec(compile(helpers, "prayer_helpers", "exec"))

BLUE = (40, 100, 190)
LIGHTBLUE = (120, 170, 225)
GREEN = (40, 150, 60)
LIGHTGREEN = (150, 210, 150)
RED = (200, 40, 40)
ORANGE = (230, 130, 30)
GOLD = (220, 170, 20)
YELLOW = (245, 200, 40)
DARK = (60, 60, 60)
GREY = (150, 150, 150)
WHITE = (255, 255, 255)
BROWN = (150, 100, 50)
PAPER = (250, 240, 160)


def moved(f, x0, y0, size):
    """A unit-square shape drawn in the square at (x0, y0) of side size."""
    return lambda x, y: f((x - x0) / size, (y - y0) / size)


def badge(layers, x0, y0, size):
    return [(moved(f, x0, y0, size), c) for f, c in layers]


def minus(f, g):
    return lambda x, y: f(x, y) and not g(x, y)


def frame(x0, y0, x1, y1, w=0.06):
    return minus(rect(x0, y0, x1, y1), rect(x0 + w, y0 + w, x1 - w, y1 - w))


# Shapes in the unit square.
calendar = [(rect(0.1, 0.14, 0.9, 0.9), WHITE), (frame(0.1, 0.14, 0.9, 0.9), DARK),
            (rect(0.1, 0.14, 0.9, 0.32), BLUE)]
tri_left = poly([(0.1, 0.5), (0.45, 0.22), (0.45, 0.78)])
tri_right = poly([(0.9, 0.5), (0.55, 0.22), (0.55, 0.78)])
arrow_right = union(poly([(0.92, 0.5), (0.6, 0.22), (0.6, 0.78)]), rect(0.12, 0.41, 0.62, 0.59))
arrow_left = union(poly([(0.08, 0.5), (0.4, 0.22), (0.4, 0.78)]), rect(0.38, 0.41, 0.88, 0.59))
arrow_up = union(poly([(0.5, 0.08), (0.22, 0.4), (0.78, 0.4)]), rect(0.41, 0.38, 0.59, 0.88))
arrow_down = union(poly([(0.5, 0.92), (0.22, 0.6), (0.78, 0.6)]), rect(0.41, 0.12, 0.59, 0.62))
plus = union(rect(0.35, 0.1, 0.65, 0.9), rect(0.1, 0.35, 0.9, 0.65))
check = union(seg(0.15, 0.55, 0.4, 0.8, 0.2), seg(0.4, 0.8, 0.88, 0.22, 0.2))
cross = union(seg(0.2, 0.2, 0.8, 0.8, 0.18), seg(0.8, 0.2, 0.2, 0.8, 0.18))
clock = [(circle(0.5, 0.5, 0.42), WHITE), (ring(0.5, 0.5, 0.35, 0.44), DARK),
         (seg(0.5, 0.5, 0.5, 0.22, 0.08), DARK), (seg(0.5, 0.5, 0.7, 0.6, 0.08), DARK)]
person = union(circle(0.5, 0.3, 0.19), poly([(0.12, 0.94), (0.2, 0.62), (0.8, 0.62), (0.88, 0.94)]))
locked = [(union(ring(0.5, 0.4, 0.17, 0.27), rect(0.23, 0.4, 0.33, 0.5), rect(0.67, 0.4, 0.77, 0.5)),
           DARK), (rect(0.16, 0.48, 0.84, 0.92), GOLD), (rect(0.45, 0.6, 0.55, 0.78), DARK)]
# Open: the shackle swung up and out, and a pale body, so that it still
# reads as open at menu size.
unlocked = [(union(minus(ring(0.72, 0.2, 0.14, 0.24), rect(0.0, 0.22, 0.6, 1.0)),
                   rect(0.86, 0.2, 0.96, 0.5)), DARK),
            (rect(0.16, 0.48, 0.84, 0.92), (250, 225, 150)),
            (frame(0.16, 0.48, 0.84, 0.92, 0.07), GOLD), (rect(0.45, 0.6, 0.55, 0.78), DARK)]
task = [(rect(0.12, 0.12, 0.88, 0.88), (30, 70, 150)), (rect(0.2, 0.2, 0.8, 0.8), BLUE)]
plan_bars = [(rect(0.08, 0.2, 0.6, 0.36), GREEN), (rect(0.3, 0.44, 0.92, 0.6), LIGHTGREEN),
             (rect(0.18, 0.68, 0.7, 0.84), GREEN)]
play = poly([(0.3, 0.22), (0.3, 0.78), (0.78, 0.5)])
dark_box = [(rect(0.08, 0.08, 0.92, 0.92), DARK)]
page = [(rect(0.18, 0.08, 0.78, 0.92), WHITE), (frame(0.18, 0.08, 0.78, 0.92, 0.05), DARK),
        (union(*[rect(0.28, y, 0.66, y + 0.05) for y in (0.28, 0.42, 0.56)]), GREY)]
pencil = union(seg(0.48, 0.86, 0.9, 0.44, 0.16), poly([(0.36, 0.98), (0.4, 0.8), (0.54, 0.94)]))
warning = [(poly([(0.5, 0.06), (0.96, 0.9), (0.04, 0.9)]), YELLOW),
           (union(rect(0.45, 0.34, 0.55, 0.64), circle(0.5, 0.76, 0.06)), DARK)]
alert = [(circle(0.5, 0.5, 0.44), RED),
         (union(rect(0.44, 0.2, 0.56, 0.58), circle(0.5, 0.74, 0.07)), WHITE)]
due = [(circle(0.5, 0.5, 0.44), ORANGE), (ring(0.5, 0.5, 0.0, 0.0), WHITE),
       (union(seg(0.5, 0.5, 0.5, 0.2, 0.1), seg(0.5, 0.5, 0.72, 0.62, 0.1)), WHITE)]
people = [(moved(person, 0.34, 0.0, 0.66), GREY), (moved(person, 0.0, 0.26, 0.7), BLUE)]


def letter(ch, x0, y0, x1, y1, w=0.09):
    """The letters the calendar moves need, as strokes."""
    xm, ym = (x0 + x1) / 2, (y0 + y1) / 2
    strokes = {
        "D": [(x0, y0, x0, y1), (x0, y0, xm, y0), (x0, y1, xm, y1), (xm, y0, x1, ym),
              (x1, ym, xm, y1)],
        "W": [(x0, y0, x0 + (x1 - x0) * 0.25, y1), (x0 + (x1 - x0) * 0.25, y1, xm, ym),
              (xm, ym, x0 + (x1 - x0) * 0.75, y1), (x0 + (x1 - x0) * 0.75, y1, x1, y0)],
        "M": [(x0, y1, x0, y0), (x0, y0, xm, ym), (xm, ym, x1, y0), (x1, y0, x1, y1)],
        "Y": [(x0, y0, xm, ym), (x1, y0, xm, ym), (xm, ym, xm, y1)],
    }[ch]
    return union(*[seg(a, b, c, d, w) for a, b, c, d in strokes])


def cal_move(ch, forward):
    """A calendar page with the period's letter and the way it moves."""
    arrow = (poly([(0.86, 0.61), (0.66, 0.42), (0.66, 0.8)]) if forward
             else poly([(0.14, 0.61), (0.34, 0.42), (0.34, 0.8)]))
    x0 = 0.2 if forward else 0.42
    return calendar + [(letter(ch, x0, 0.44, x0 + 0.36, 0.78), DARK), (arrow, RED)]


def with_lock(base, opened):
    return base + badge(unlocked if opened else locked, 0.42, 0.4, 0.6)


def go_first():
    return union(rect(0.14, 0.22, 0.26, 0.78), poly([(0.26, 0.5), (0.8, 0.2), (0.8, 0.8)]))


two_tasks = badge(task, 0.3, 0.0, 0.62) + badge(task, 0.0, 0.3, 0.62)
two_calendars = badge(calendar, 0.3, -0.06, 0.66) + badge(calendar, 0.0, 0.24, 0.66)
plan_row = [(rect(0.08, 0.66, 0.92, 0.86), GREEN)]

icons = {
    # Tabs of the entry editor and the window.
    "Tag": [(poly([(0.08, 0.48), (0.48, 0.08), (0.9, 0.08), (0.9, 0.5), (0.5, 0.92)]), ORANGE),
            (circle(0.72, 0.27, 0.07), WHITE)],
    "Tree": [(union(seg(0.22, 0.22, 0.22, 0.78, 0.07), seg(0.22, 0.5, 0.62, 0.5, 0.07),
                    seg(0.22, 0.78, 0.62, 0.78, 0.07)), DARK),
             (rect(0.1, 0.1, 0.34, 0.32), BLUE), (rect(0.52, 0.4, 0.74, 0.6), GREEN),
             (rect(0.52, 0.68, 0.74, 0.88), GREEN)],
    "Plan": plan_bars,
    "PlanMenu": plan_bars + [(poly([(0.58, 0.72), (0.96, 0.72), (0.77, 0.94)]), DARK)],
    "Query": [(rect(0.06, 0.1, 0.76, 0.8), WHITE), (frame(0.06, 0.1, 0.76, 0.8, 0.05), DARK),
              (union(rect(0.06, 0.32, 0.76, 0.36), rect(0.06, 0.54, 0.76, 0.58),
                     rect(0.3, 0.1, 0.34, 0.8)), GREY),
              (union(ring(0.62, 0.62, 0.12, 0.2), seg(0.76, 0.76, 0.95, 0.95, 0.1)), BLUE)],
    # Entries.
    "EditEntry": page + [(pencil, GOLD), (seg(0.36, 0.98, 0.4, 0.9, 0.05), DARK)],
    "PasteAs": [(rect(0.14, 0.12, 0.78, 0.94), BROWN), (rect(0.22, 0.22, 0.7, 0.86), WHITE),
                (rect(0.34, 0.06, 0.58, 0.18), DARK)] +
               badge([(tri_right, BLUE), (rect(0.12, 0.42, 0.6, 0.58), BLUE)], 0.44, 0.44, 0.56),
    "Group": people,
    "AddPerson": [(moved(person, 0.0, 0.04, 0.86), GREEN)] + badge([(plus, GREEN)], 0.58, 0.58, 0.4),
    "AddAddress": [(rect(0.06, 0.14, 0.76, 0.76), LIGHTBLUE), (frame(0.06, 0.14, 0.76, 0.76), BLUE),
                   (circle(0.41, 0.45, 0.1), WHITE)] + badge([(plus, GREEN)], 0.58, 0.58, 0.4),
    "AddPlace": [(poly([(0.4, 0.04), (0.76, 0.4), (0.4, 0.76), (0.04, 0.4)]), GREEN),
                 (circle(0.4, 0.4, 0.1), WHITE)] + badge([(plus, BLUE)], 0.58, 0.58, 0.4),
    "Link": [(union(minus(ring(0.36, 0.5, 0.14, 0.24), rect(0.5, 0.4, 0.62, 0.6)),
                    minus(ring(0.64, 0.5, 0.14, 0.24), rect(0.38, 0.4, 0.5, 0.6)),
                    rect(0.34, 0.45, 0.66, 0.55)), BLUE)],
    # The link waiting for its second entry: the same chain, lit up.
    "LinkActive": [(union(minus(ring(0.36, 0.5, 0.14, 0.24), rect(0.5, 0.4, 0.62, 0.6)),
                          minus(ring(0.64, 0.5, 0.14, 0.24), rect(0.38, 0.4, 0.5, 0.6)),
                          rect(0.34, 0.45, 0.66, 0.55)), ORANGE)],
    "RepeatInstance": [(union(minus(ring(0.5, 0.5, 0.26, 0.38), poly([(0.5, 0.5), (1.0, 0.0),
                                                                      (1.0, 0.5)])),
                              poly([(0.72, 0.04), (0.96, 0.3), (0.66, 0.34)])), BLUE),
                       (circle(0.5, 0.5, 0.12), ORANGE)],
    "Compact": [(union(rect(0.08, 0.1, 0.16, 0.9), rect(0.84, 0.1, 0.92, 0.9)), DARK),
                (union(poly([(0.48, 0.5), (0.2, 0.28), (0.2, 0.72)]),
                       poly([(0.52, 0.5), (0.8, 0.28), (0.8, 0.72)])), BLUE)],
    "AdjustComplete": [(rect(0.06, 0.3, 0.94, 0.7), WHITE), (rect(0.06, 0.3, 0.6, 0.7), GREEN),
                       (frame(0.06, 0.3, 0.94, 0.7, 0.06), DARK),
                       (poly([(0.6, 0.28), (0.48, 0.08), (0.72, 0.08)]), DARK)],
    "BaselineDate": calendar + [(circle(0.5, 0.62, 0.2), GREEN), (circle(0.5, 0.62, 0.08), WHITE)],
    # Sessions.
    "CompleteRunning": clock + badge([(check, GREEN)], 0.4, 0.4, 0.6),
    "GoSession": clock + badge([(arrow_right, BLUE)], 0.42, 0.42, 0.58),
    "StopSession": clock + [(rect(0.56, 0.56, 0.94, 0.94), RED)],
    "LockSession": with_lock(badge(clock, 0.0, 0.0, 0.72), False),
    "ChangeUser": people + badge([(arrow_right, ORANGE)], 0.5, 0.5, 0.5),
    "Postpone": badge(clock, 0.0, 0.0, 0.78) + badge([(arrow_right, ORANGE)], 0.44, 0.44, 0.56),
    "PostponeDay": badge(calendar, 0.0, 0.0, 0.8) + badge([(arrow_right, ORANGE)], 0.44, 0.44, 0.56),
    # Plans and their locks.
    "FirstPlan": plan_row + badge([(go_first(), DARK)], 0.2, 0.0, 0.6),
    "LastPlan": plan_row + badge([(tri_left, DARK)], 0.2, 0.0, 0.6),
    "NextPlan": plan_row + badge([(tri_right, DARK)], 0.2, 0.0, 0.6),
    "MovePlanUp": [(rect(0.04, 0.66, 0.56, 0.86), GREEN), (moved(arrow_up, 0.4, 0.0, 0.62), BLUE)],
    "MovePlanDown": [(rect(0.04, 0.14, 0.56, 0.34), GREEN),
                     (moved(arrow_down, 0.4, 0.38, 0.62), BLUE)],
    "LockTaskDay": with_lock(badge(task, 0.0, 0.0, 0.66), False),
    "UnlockTaskDay": with_lock(badge(task, 0.0, 0.0, 0.66), True),
    "LockTaskAll": with_lock(badge(two_tasks, 0.0, 0.0, 0.72), False),
    "UnlockTaskAll": with_lock(badge(two_tasks, 0.0, 0.0, 0.72), True),
    "LockDay": with_lock(badge(calendar, 0.0, 0.0, 0.72), False),
    "UnlockDay": with_lock(badge(calendar, 0.0, 0.0, 0.72), True),
    "LockAll": with_lock(badge(two_calendars, 0.0, 0.0, 0.76), False),
    "UnlockAll": with_lock(badge(two_calendars, 0.0, 0.0, 0.76), True),
    # Going through the tasks ("Last" is the one before, as in the calendar
    # moves).
    "First": [(go_first(), BLUE)],
    "Last": [(arrow_left, BLUE)],
    # Entry commands: the run image's dark box with what is done.
    "CommandRunAll": dark_box + [(union(poly([(0.16, 0.24), (0.16, 0.76), (0.5, 0.5)]),
                                        poly([(0.5, 0.24), (0.5, 0.76), (0.84, 0.5)])), WHITE)],
    "CommandSkip": dark_box + [(union(poly([(0.2, 0.24), (0.2, 0.76), (0.6, 0.5)]),
                                      rect(0.64, 0.24, 0.76, 0.76)), WHITE)],
    "CommandClear": dark_box + [(moved(cross, 0.15, 0.15, 0.7), WHITE)],
    # The calendar moves.
    "CalLastWeek": cal_move("W", False),
    "CalNextWeek": cal_move("W", True),
    "CalLastMonth": cal_move("M", False),
    "CalNextMonth": cal_move("M", True),
    "CalLastYear": cal_move("Y", False),
    "CalNextYear": cal_move("Y", True),
    # Notifications: a personal file's, and a shared project's with its people.
    "RirizAlert": alert,
    "RirizWarning": warning,
    "RirizDue": due,
    "ProjectAlert": badge(alert, 0.12, 0.0, 0.88) + badge(people, 0.0, 0.52, 0.48),
    "ProjectWarning": badge(warning, 0.12, 0.0, 0.88) + badge(people, 0.0, 0.52, 0.48),
    "ProjectDue": badge(due, 0.12, 0.0, 0.88) + badge(people, 0.0, 0.52, 0.48),
    # The postpone dialog's "now": a time cursor over the bar of a slot.
    "DateCurrent": [(rect(0.08, 0.44, 0.92, 0.62), WHITE), (frame(0.08, 0.44, 0.92, 0.62, 0.05), GREY),
                    (rect(0.45, 0.18, 0.55, 0.9), RED), (poly([(0.32, 0.06), (0.68, 0.06), (0.5, 0.26)]),
                                                         RED)],
    "Calendar": calendar + [(union(*[rect(x, y, x + 0.12, y + 0.1) for x in (0.2, 0.44, 0.68)
                                     for y in (0.44, 0.66)]), LIGHTBLUE),
                            (rect(0.44, 0.66, 0.56, 0.76), RED)],
    "Forward": [(arrow_right, BLUE)],
    # The planner's own image beside the welcome text.
    "DaziruRudiz": [(rect(0.06, 0.1, 0.94, 0.94), WHITE), (frame(0.06, 0.1, 0.94, 0.94, 0.05), DARK),
                    (rect(0.06, 0.1, 0.94, 0.28), BLUE)] +
                   [(rect(0.16, 0.38, 0.56, 0.48), GREEN), (rect(0.36, 0.56, 0.8, 0.66), LIGHTGREEN),
                    (rect(0.24, 0.74, 0.64, 0.84), GREEN),
                    (moved(check, 0.56, 0.5, 0.4), (30, 120, 45))],
}

# Where each drawing goes: (resource name, size, file under images/).
drawn = [("images/32/%s.png" % n, 32, n) for n in (
    "AddAddress", "AddPerson", "AddPlace", "AdjustComplete", "BaselineDate", "CalLastMonth",
    "CalLastWeek", "CalLastYear", "CalNextMonth", "CalNextWeek", "CalNextYear", "ChangeUser",
    "CommandClear", "CommandRunAll", "CommandSkip", "Compact", "CompleteRunning", "First",
    "FirstPlan", "GoSession", "Last", "LastPlan", "LinkActive", "LockAll", "LockDay",
    "LockSession", "LockTaskAll", "LockTaskDay", "MovePlanDown", "MovePlanUp", "NextPlan", "PasteAs", "Plan",
    "PlanMenu", "Postpone", "PostponeDay", "ProjectAlert", "ProjectDue", "ProjectWarning", "Query",
    "RirizAlert", "RirizDue", "RirizWarning", "StopSession", "Tree", "UnlockAll", "UnlockDay",
    "UnlockTaskAll", "UnlockTaskDay")]
drawn += [("LibGui/images/32/%s.png" % n, 32, n)
          for n in ("EditEntry", "Group", "Link", "RepeatInstance", "Tag")]
drawn += [("ZiDevidOzoziv/images/32/DateCurrent.png", 32, "DateCurrent"),
          ("images/16/Calendar.png", 16, "Calendar"),
          ("LibGui/images/16/Calendar.png", 16, "Calendar"),
          ("LibGui/images/16/Forward.png", 16, "Forward"),
          ("images/128/Calendar.png", 64, "Calendar"),
          ("images/128/DaziruRudiz.png", 64, "DaziruRudiz")]

# Names the planner uses for images the tree already has.
aliases = {
    "AppDaziruRudiz/images/32/Home.png": "../LibGui/images/32/Home.png",
    "LibGui/images/32/Object.png": "images/32/Object.png",
    "LibGui/images/32/Place.png": "images/32/Place.png",
    "LibGui/images/32/Repeat.png": "../RovOzazo/images/32/Repeat.png",
    "images/32/Address.png": "images/32/Address.png",
    "images/32/Appointment.png": "images/32/Appointment.png",
    "images/32/BaselineGood.png": "images/32/BaselineGood.png",
    "images/32/CalGoDate.png": "images/32/CalGoDate.png",
    "images/32/CalGoToday.png": "../LibGui/images/32/CalGoToday.png",
    "images/32/CalLastDay.png": "images/32/CalLastDay.png",
    "images/32/CalNextDay.png": "images/32/CalNextDay.png",
    "images/32/Collapse.png": "../LibGui/images/32/Collapse.png",
    "images/32/Edit.png": "../LibGui/images/32/Edit.png",
    "images/32/Journal.png": "images/32/Journal.png",
    "images/32/Next.png": "../RovOzazo/images/32/Next.png",
    "images/32/Person.png": "images/32/Person.png",
    "images/32/TimePredicted.png": "images/32/TimePredicted.png",
    "images/32/TimeSpent.png": "images/32/TimeSpent.png",
    "images/32/TodoComplete.png": "../RovOzazo/finance/32/TodoComplete.png",
    "images/128/RadaruDidizar.png": "../AppRadaruDidizar/images/original/RadaruDidizar.png",
}

files = {}
for name, size, icon in drawn:
    path = "images/drawn/%d/%s.png" % (size, icon)
    if path not in files:
        os.makedirs(os.path.join(here, os.path.dirname(path)), exist_ok=True)
        png(os.path.join(here, path), size, size, render(size, icons[icon], 4 if size < 64 else 2))
        files[path] = True
    aliases[name] = path

with open(os.path.join(here, "planner_images.qrc"), "w") as out:
    out.write("<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<!-- Written by make_images.py -->\n"
              "<qresource prefix=\"/\">\n")
    for name in sorted(aliases):
        out.write("    <file alias=\"%s\">%s</file>\n" % (name, aliases[name]))
    out.write("</qresource>\n</RCC>\n")
