#!/usr/bin/env python3
"""Checks the include graph against the layering of the code base.

A folder may include headers of its own layer or of lower layers only, and a
folder whose target is toolkit-free may not include a Qt Gui or Widgets header
(the GUI model alone may use Qt Gui). Run from anywhere:

    scripts/check_layers.py [ROOT]      # exit 1 and one line per fault
    scripts/check_layers.py --self-test # shows that a misplaced include fails
"""
import os
import re
import sys
import tempfile

# (path prefix, layer rank, name); the longest matching prefix wins.
LAYERS = [
    ("LibCore/", 0, "core"),
    ("LibDate/date/", 0, "core"),
    ("LibObject/object/omid.", 0, "core"),
    ("LibObject/object/omidlist.", 0, "core"),
    ("LibObject/", 1, "object"),
    ("LibDate/", 2, "date"),
    ("LibComms/", 3, "comms"),
    ("LibProcess/process/", 3, "comms"),
    ("LibMarkup/", 4, "markup"),
    ("LibGui/base/", 5, "GUI model"),
    ("LibDatabase/db/", 6, "database"),
    ("RovOzazo/ririz/", 7, "ririz"),
    ("AppDaziruRudiz/ririz/", 8, "planner domain"),
    ("LibGui/qt/", 9, "window framework"),
    ("LibImage/qt/", 10, "screens"),
    ("LibProcess/qt/", 10, "screens"),
    ("LibDate/qt/", 10, "screens"),
    ("LibDatabase/qt/", 11, "database screens"),
    ("RovOzazo/qt/", 12, "ririz screens"),
    ("AppDaziruRudiz/qt/", 13, "planner screens"),
    ("AppRadaruDidizar/", 14, "program"),
]
# Folders below this rank must not see Qt Gui or Widgets; the GUI model may use
# Qt Gui but not Widgets.
SCREEN_RANK = 9
GUI_MODEL = "LibGui/base/"
# Within one layer, folders that must not know others: the scheduler and the
# recalculation know nothing of display texts, imports or actions, and the
# planner's views and resource dialogs know nothing of the windows above them.
_DOMAIN = "AppDaziruRudiz/ririz/"
_SCREENS = "AppDaziruRudiz/qt/"
FORBIDDEN = [
    (_DOMAIN + "schedule/", "the scheduler", (_DOMAIN + "display/", _DOMAIN + "import/", _DOMAIN + "actions/")),
    (_DOMAIN + "recalc/", "the recalculation", (_DOMAIN + "display/", _DOMAIN + "import/", _DOMAIN + "actions/")),
    (_DOMAIN + "entry/", "the entry", (_DOMAIN + "import/", _DOMAIN + "actions/")),
    (_DOMAIN + "project/", "the project", (_DOMAIN + "display/", _DOMAIN + "actions/")),
    (_DOMAIN + "display/", "the display texts", (_DOMAIN + "actions/",)),
    (_DOMAIN + "import/", "the import and export", (_DOMAIN + "actions/",)),
    (_SCREENS + "views/", "the planner views", (_SCREENS + "main/", _SCREENS + "entry/", _SCREENS + "pages/", _SCREENS + "resource/")),
    (_SCREENS + "resource/", "the resource dialogs", (_SCREENS + "main/", _SCREENS + "entry/", _SCREENS + "pages/", _SCREENS + "views/")),
]
CODE_DIRS = ("LibCore", "LibObject", "LibDate", "LibComms", "LibProcess", "LibMarkup",
             "LibGui", "LibDatabase", "LibImage", "RovOzazo", "AppDaziruRudiz",
             "AppRadaruDidizar")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')


def layer_of(path):
    best = None
    for prefix, rank, name in LAYERS:
        if path.startswith(prefix) and (best is None or len(prefix) > len(best[0])):
            best = (prefix, rank, name)
    if best is None and "/qt/" in path:
        return ("*/qt/", 10, "screens")
    return best


def qt_headers(module):
    """Names of a Qt module's headers (QWidget, qwidget.h...), from the installed tree."""
    names = {module}
    for base in ("/usr/include/x86_64-linux-gnu/qt5", "/usr/include/qt5",
                 "/usr/include/aarch64-linux-gnu/qt5"):
        d = os.path.join(base, module)
        if os.path.isdir(d):
            names.update(os.listdir(d))
    return names


def check(root):
    gui = qt_headers("QtGui")
    widgets = qt_headers("QtWidgets")
    faults = []
    for top in CODE_DIRS:
        for dirpath, _, files in os.walk(os.path.join(root, top)):
            for f in files:
                if not f.endswith((".h", ".cpp")):
                    continue
                full = os.path.join(dirpath, f)
                rel = os.path.relpath(full, root).replace(os.sep, "/")
                mine = layer_of(rel)
                if mine is None:
                    continue
                with open(full, encoding="utf-8", errors="replace") as fh:
                    for n, line in enumerate(fh, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        inc = m.group(1)
                        where = f"{rel}:{n}"
                        theirs = layer_of(inc)
                        if theirs is not None and theirs[1] > mine[1]:
                            faults.append(f"{where}: the {mine[2]} layer includes {inc} "
                                          f"of the higher {theirs[2]} layer")
                        for prefix, name, banned in FORBIDDEN:
                            if rel.startswith(prefix) and inc.startswith(banned):
                                faults.append(f"{where}: {name} includes {inc}, which it must not know")
                        leaf = inc.split("/")[-1]
                        module = inc.split("/")[0] if "/" in inc else None
                        if mine[1] < SCREEN_RANK:
                            is_widgets = module == "QtWidgets" or (module is None and leaf in widgets)
                            is_gui = module == "QtGui" or (module is None and leaf in gui)
                            if is_widgets or (is_gui and not rel.startswith(GUI_MODEL)):
                                faults.append(f"{where}: the toolkit-free {mine[2]} layer "
                                              f"includes the Qt screen header {inc}")
    return faults


def self_test():
    with tempfile.TemporaryDirectory() as root:
        def write(rel, text):
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as fh:
                fh.write(text)
        write("LibCore/a/ok.h", '#include "LibCore/a/other.h"\n#include <QString>\n')
        write("LibDate/x/fine.cpp", '#include "LibObject/object/omobject.h"\n')
        write("AppDaziruRudiz/ririz/display/ok.cpp", '#include "AppDaziruRudiz/ririz/schedule/a.h"\n')
        assert check(root) == [], check(root)
        write("LibCore/a/bad.h", '#include "LibDatabase/db/omdatabase.h"\n')
        write("LibMarkup/m/bad.cpp", '#include <QWidget>\n#include <QtGui/QColor>\n')
        write("LibGui/base/colour.cpp", '#include <QColor>\n')
        write("AppDaziruRudiz/ririz/schedule/bad.cpp", '#include "AppDaziruRudiz/ririz/display/d.h"\n')
        faults = check(root)
        assert len(faults) == 4, faults
        assert any("schedule/bad.cpp:1" in f and "scheduler" in f for f in faults), faults
        assert any("LibCore/a/bad.h:1" in f and "database" in f for f in faults), faults
        assert sum("LibMarkup/m/bad.cpp" in f for f in faults) == 2, faults
    print("check_layers self-test passed")
    return 0


def main(argv):
    if len(argv) > 1 and argv[1] == "--self-test":
        return self_test()
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    faults = check(os.path.abspath(root))
    for f in faults:
        print(f)
    if faults:
        print(f"{len(faults)} layering fault(s)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
