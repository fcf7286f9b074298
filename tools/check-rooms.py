#!/usr/bin/env python3
"""Holds platform/'s rooms to the graph the build declares.

check-rooms.py PLATFORM_DIR ROOM[+sdl]=DEP,DEP ...

Each argument names a room (a folder of platform/), the rooms it declares, and whether it links
SDL. In the room's own sources (not its tests), an include of another room's header must name a
declared room, must not be that room's private header (*_internal.h; in the glue, sdl/, every
header but the *_glue.h ones), and SDL's headers are included only where SDL is linked. A room's
tests (tests/, conformance/) include no SDL header either, but in the glue's own tests. Every
folder of platform/ with sources must be a declared room. Exit code 1 with one line a fault.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def private(header):
    room, _, name = header.partition("/")
    if room == "sdl":
        return not name.endswith("_glue.h")
    return name.endswith("_internal.h")


def is_sdl(header):
    return header.startswith("SDL") or header.startswith("SDL2/")


def check_test(path, sdl, faults):
    with open(path, encoding="utf-8") as source:
        for number, line in enumerate(source, 1):
            match = INCLUDE.match(line)
            if match and match.group(1) == "<" and is_sdl(match.group(2)) and not sdl:
                faults.append(f"{path}:{number}: <{match.group(2)}> in a test outside the glue's")


def sources_of(path):
    return sorted(f for f in os.listdir(path) if f.endswith((".cpp", ".h"))) if os.path.isdir(path) else []


def check_file(path, room, declared, sdl, faults):
    with open(path, encoding="utf-8") as source:
        for number, line in enumerate(source, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            kind, header = match.groups()
            where = f"{path}:{number}"
            if kind == "<":
                if is_sdl(header) and not sdl:
                    faults.append(f"{where}: <{header}> outside the rooms that link SDL")
                continue
            if header == "testing.h":
                continue
            other = header.partition("/")[0]
            if "/" not in header:
                faults.append(f'{where}: "{header}" names no room')
            elif other == room:
                continue
            elif other not in declared:
                faults.append(f'{where}: "{header}": {room} does not declare {other}')
            elif private(header):
                faults.append(f'{where}: "{header}" is private to {other}')


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    root = argv[1]
    rooms = {}
    for entry in argv[2:]:
        name, _, deps = entry.partition("=")
        sdl = name.endswith("+sdl")
        rooms[name.removesuffix("+sdl")] = (set(filter(None, deps.split(","))), sdl)
    faults = []
    files = 0
    for folder in sorted(os.listdir(root)):
        path = os.path.join(root, folder)
        sources = sources_of(path)
        if not sources or folder == "include":
            continue
        if folder not in rooms:
            faults.append(f"{path}: a folder of sources that is no declared room")
            continue
        declared, sdl = rooms[folder]
        for name in sources:
            check_file(os.path.join(path, name), folder, declared, sdl, faults)
            files += 1
        for tests in ("tests", "conformance"):
            for name in sources_of(os.path.join(path, tests)):
                check_test(os.path.join(path, tests, name), sdl, faults)
                files += 1
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} faults in the rooms' includes", file=sys.stderr)
        return 1
    print(f"{files} files in {len(rooms)} rooms include only what their rooms declare")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
