#!/usr/bin/env python3
"""Checks that every guide page the screens name is in resources/Doc.

A guide panel whose page is missing shows an empty coloured box where a new
user expects a few words of help, so the names are checked before anyone
runs the program. A guide page is any quoted name ending in ".html" that
has "guide" in it, in the sources of the screens."""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCES = ["AppDaziruRudiz", "AppRadaruDidizar", "RovOzazo", "LibGui"]
DOC = os.path.join(ROOT, "resources", "Doc")
NAME = re.compile(r'"([\w.-]*guide[\w.-]*\.html)"')


def named():
    found = {}
    for source in SOURCES:
        for folder, _, files in os.walk(os.path.join(ROOT, source)):
            for name in files:
                if not name.endswith((".cpp", ".h")):
                    continue
                path = os.path.join(folder, name)
                with open(path, encoding="utf-8") as text:
                    for page in NAME.findall(text.read()):
                        found.setdefault(page, os.path.relpath(path, ROOT))
    return found


def main():
    missing = [(page, where) for page, where in sorted(named().items())
               if not os.path.isfile(os.path.join(DOC, page))]
    for page, where in missing:
        print(f"{where}: guide page {page} is not in resources/Doc")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
