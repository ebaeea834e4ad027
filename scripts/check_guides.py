#!/usr/bin/env python3
"""Checks that every guide page the screens name is in resources/Doc, and
that the manual's front page is there and leads to them.

A guide panel whose page is missing shows an empty coloured box where a new
user expects a few words of help, so the names are checked before anyone
runs the program. A guide page is any quoted name ending in ".html" that
has "guide" in it, in the sources of the screens. The front page, the
program's name with ".html", is what Help, User Manual opens: it must link
every guide page that is included, and no page may link one that is not."""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCES = ["AppDaziruRudiz", "AppRadaruDidizar", "RovOzazo", "LibGui"]
DOC = os.path.join(ROOT, "resources", "Doc")
NAME = re.compile(r'"([\w.-]*guide[\w.-]*\.html)"')
PROGRAM = os.path.join(ROOT, "AppRadaruDidizar", "main", "appproject.cpp")
APPLICATION = re.compile(r'C_Application\s*=\s*"([^"]+)"')
# The links the help viewer follows and searches: a lower-case href in
# double quotes.
LINK = re.compile(r'href="([^"#:]*)(?:#[^"]*)?"')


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


def front_page():
    with open(PROGRAM, encoding="utf-8") as text:
        return APPLICATION.search(text.read()).group(1) + ".html"


def links(page):
    with open(os.path.join(DOC, page), encoding="utf-8") as text:
        return [link for link in LINK.findall(text.read()) if link]


def main():
    problems = [f"{where}: guide page {page} is not in resources/Doc"
                for page, where in sorted(named().items())
                if not os.path.isfile(os.path.join(DOC, page))]
    front = front_page()
    pages = sorted(p for p in os.listdir(DOC) if p.endswith(".html"))
    if front not in pages:
        problems.append(f"resources/Doc: the manual's front page {front} is missing")
    else:
        linked = set(links(front))
        problems += [f"resources/Doc/{front}: the guide page {page} is not linked"
                     for page in pages if "guide" in page and page not in linked]
    for page in pages:
        problems += [f"resources/Doc/{page}: links {link}, which is not included"
                     for link in links(page) if link not in pages]
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
