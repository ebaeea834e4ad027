#!/usr/bin/env python3
"""Checks that every image the planner's sources name is in the resources.

A missing image leaves a blank button or tab (the code falls back to words
where it can), so the names are checked here, before anyone runs the
program. Sources: AppDaziruRudiz. Resources: every .qrc under resources/
that the planner's libraries compile in.

Names are found as they are written in the code:
- full resource paths (":/images/32/Tree.png", ":images/32/Find.png");
- bare file names ("DateCurrent.png") in a file that names one folder
  prefix (":/ZiDevidOzoziv/images/32/");
- names given to the window's tab helper (tab_icon("Summary")) and to the
  planner's own icon look-up (get_icon("Todo"), the display's image list),
  which add their folder and ".png" themselves.

Exit status 1 lists the names that do not resolve; --list prints every
name found with its state."""
import os
import re
import sys
import xml.etree.ElementTree as ET

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCES = ["AppDaziruRudiz"]
# The program's own resources are compiled into the executable only; the
# planner's libraries (and their tests) never see them.
SKIP_QRC = {os.path.join("resources", "AppRadaruDidizar", "radarudidizar_images.qrc")}
PLANNER_PREFIX = ":/AppDaziruRudiz/images/32/"
TAB_PREFIX = ":/images/32/"

LITERAL = re.compile(r'"((?:[^"\\]|\\.)*)"')
# Also inside longer texts, such as an image in a label's rich text.
FULL_PATH = re.compile(r":/?(?:\w+/)+\w+\.png")
TAB_ICON = re.compile(r'\btab_icon\(\s*"(\w+)"\s*\)')
GET_ICON = re.compile(r'\bget_icon\(\s*(?:std::string\(\s*)?"(\w+)"')
SET_IMAGES = re.compile(r"set_images\(\s*\{([^}]*)\}", re.S)


def normal(path):
    """":images/x.png" and ":/images/x.png" name the same resource."""
    path = path.replace("//", "/")
    return ":/" + path[1:].lstrip("/") if path.startswith(":") else path


def resources():
    found = set()
    base = os.path.join(ROOT, "resources")
    for folder, _, files in os.walk(base):
        for name in files:
            if not name.endswith(".qrc"):
                continue
            path = os.path.join(folder, name)
            if os.path.relpath(path, ROOT) in SKIP_QRC:
                continue
            for res in ET.parse(path).getroot().iter("qresource"):
                prefix = res.get("prefix", "/")
                for entry in res.iter("file"):
                    alias = entry.get("alias") or entry.text.strip()
                    target = os.path.normpath(os.path.join(folder, entry.text.strip()))
                    if os.path.isfile(target):
                        found.add(normal(":" + prefix + "/" + alias))
    return found


def names_in(text):
    """Yields the resource paths one source file names."""
    literals = [m.group(1) for m in LITERAL.finditer(text)]
    prefixes = [s for s in literals if s.startswith(":") and s.endswith("/")]
    for m in FULL_PATH.finditer(text):
        yield normal(m.group(0))
    for s in literals:
        if s.endswith(".png") and "/" not in s and s != ".png" and len(prefixes) == 1:
            yield normal(prefixes[0] + s)
    for m in TAB_ICON.finditer(text):
        yield TAB_PREFIX + m.group(1) + ".png"
    for m in GET_ICON.finditer(text):
        yield PLANNER_PREFIX + m.group(1) + ".png"
    for m in SET_IMAGES.finditer(text):
        for name in re.findall(r'"(\w+)"', m.group(1)):
            yield PLANNER_PREFIX + name + ".png"


def used():
    names = {}
    for top in SOURCES:
        for folder, _, files in os.walk(os.path.join(ROOT, top)):
            for name in sorted(files):
                if not name.endswith((".cpp", ".h")):
                    continue
                path = os.path.join(folder, name)
                with open(path, encoding="utf-8") as f:
                    for image in names_in(f.read()):
                        names.setdefault(image, set()).add(os.path.relpath(path, ROOT))
    return names


def main():
    have = resources()
    names = used()
    missing = sorted(n for n in names if n not in have)
    if "--list" in sys.argv:
        for n in sorted(names):
            print(("missing " if n in missing else "ok      ") + n)
    for n in missing:
        print(n + "  (" + ", ".join(sorted(names[n])) + ")", file=sys.stderr)
    if missing:
        print("%d of %d images named in %s are not in the resources" %
              (len(missing), len(names), ", ".join(SOURCES)), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
