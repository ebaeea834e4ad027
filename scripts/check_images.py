#!/usr/bin/env python3
"""Checks that every image the planner's sources name is in the resources.

A missing image leaves a blank button or tab (the code falls back to words
where it can), so the names are checked here, before anyone runs the
program. Each source folder is checked against the resources its own
library and the libraries beneath it compile in (VISIBLE below): a screen
that a library's tests open finds only those, and the program's own
resources serve the program's sources alone.

Names are found as they are written in the code:
- full resource paths (":/images/32/Tree.png", ":images/32/Find.png");
- bare file names ("DateCurrent.png") in a file that names one folder
  prefix (":/ZiDevidOzoziv/images/32/");
- names given to the window's tab helper (tab_icon("Summary")) and to the
  planner's own icon look-up (get_icon("Todo"), the display's image list),
  which add their folder and ".png" themselves.

Every library's resources share one name space in the program, so a
resource path that two .qrc files fill with different pictures fails too.

Exit status 1 lists the names that do not resolve; --list prints every
name found with its state."""
import os
import re
import sys
import xml.etree.ElementTree as ET

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# Source folder: the folders under resources/ whose .qrc files are compiled
# into its library or one it links (see CMakeLists.txt). The program's own
# resources (AppRadaruDidizar) are in the executable only: the planner's
# libraries and their tests never see them.
VISIBLE = {
    "LibGui": ["LibGui"],
    "LibImage": ["LibGui"],
    "LibProcess": ["LibProcess"],
    "LibDate": ["LibDate", "LibGui"],
    "LibDatabase": ["LibDatabase", "LibGui"],
    "RovOzazo": ["RovOzazo", "LibDatabase", "LibDate", "LibGui"],
    "AppDaziruRudiz": ["AppDaziruRudiz", "RovOzazo", "LibDatabase", "LibDate", "LibGui"],
    "AppRadaruDidizar": ["AppRadaruDidizar", "AppDaziruRudiz", "RovOzazo", "LibDatabase",
                         "LibDate", "LibGui", "LibProcess"],
}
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


def resources(tops):
    """The resource paths the .qrc files under resources/TOP compile in."""
    found = set()
    for top in tops:
        found |= resources_of(top)
    return found


def qrc_files(top):
    """Yields (resource path, file, .qrc file) for every existing file the .qrc
    files under resources/TOP compile in."""
    for folder, _, files in os.walk(os.path.join(ROOT, "resources", top)):
        for name in sorted(files):
            if not name.endswith(".qrc"):
                continue
            path = os.path.join(folder, name)
            for res in ET.parse(path).getroot().iter("qresource"):
                prefix = res.get("prefix", "/")
                for entry in res.iter("file"):
                    alias = entry.get("alias") or entry.text.strip()
                    target = os.path.normpath(os.path.join(folder, entry.text.strip()))
                    if os.path.isfile(target):
                        yield normal(":" + prefix + "/" + alias), target, path


def resources_of(top):
    return {key for key, _, _ in qrc_files(top)}


def clashes():
    """Resource paths that two .qrc files fill with different pictures.

    Every library's resources share one name space in the program, so which
    picture such a name shows would depend on the order the libraries
    register theirs."""
    seen = {}
    for key, target, qrc in qrc_files(""):
        with open(target, "rb") as f:
            content = f.read()
        seen.setdefault(key, {}).setdefault(content, []).append(os.path.relpath(qrc, ROOT))
    return {k: v for k, v in seen.items() if len(v) > 1}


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


def used(top):
    names = {}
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
    failed = False
    # A new screen library must say which resources it sees.
    for top in sorted(os.listdir(ROOT)):
        if os.path.isdir(os.path.join(ROOT, top, "qt")) and top not in VISIBLE:
            print(top + " has screens but no entry in VISIBLE", file=sys.stderr)
            failed = True
    for key, pictures in sorted(clashes().items()):
        print("%s has %d different pictures (%s)" % (key, len(pictures), "; ".join(
            ", ".join(sorted(set(q))) for q in pictures.values())), file=sys.stderr)
        failed = True
    for top in VISIBLE:
        have = resources(VISIBLE[top])
        names = used(top)
        missing = sorted(n for n in names if n not in have)
        if "--list" in sys.argv:
            for n in sorted(names):
                print(("missing " if n in missing else "ok      ") + n + "  [" + top + "]")
        for n in missing:
            print(n + "  (" + ", ".join(sorted(names[n])) + ")", file=sys.stderr)
        if missing:
            print("%d of %d images named in %s are not in its resources (%s)" %
                  (len(missing), len(names), top, ", ".join(VISIBLE[top])), file=sys.stderr)
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
