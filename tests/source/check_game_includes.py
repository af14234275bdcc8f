#!/usr/bin/env python3
"""Fails when a file under src/game includes an SDL, GL, Bullet, curl or SQLite header, or includes
another game module's header without that module among the uses its CMakeLists declares, or when the
declared uses run in a circle.

usage: check_game_includes.py SRC_GAME_DIR MODULES_FILE
MODULES_FILE holds one "module:use,use" line per game module. Files directly in src/game tie all
modules together and may include any of them."""
import os
import re
import sys

LIBRARY_HEADER = re.compile(
    r"^(SDL2?/|SDL[_.]|epoxy/|GL/|GLES\d*/|EGL/|KHR/|bullet/|btBullet|Bullet(Collision|Dynamics|SoftBody)/"
    r"|LinearMath/|curl/|sqlite3)")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')


def read_modules(path):
    modules = {}
    with open(path) as f:
        for line in f:
            line = line.strip()
            if line:
                name, _, uses = line.partition(":")
                modules[name] = {u for u in uses.split(",") if u}
    return modules


def cycles(modules):
    found, done = [], set()

    def visit(module, path):
        if module in path:
            found.append("game modules use each other in a circle: " + " -> ".join(path[path.index(module):] + [module]))
            return
        if module in done:
            return
        for used in sorted(modules.get(module, ())):
            if used not in modules:
                found.append(f"module '{module}' declares '{used}', which is not a game module")
            else:
                visit(used, path + [module])
        done.add(module)

    for module in sorted(modules):
        visit(module, [])
    return found


def problems(game_dir, modules):
    found = cycles(modules)
    for root, _, files in os.walk(game_dir):
        for name in sorted(files):
            if not name.endswith((".h", ".hpp", ".cpp", ".cc")):
                continue
            path = os.path.join(root, name)
            rel = os.path.relpath(path, game_dir)
            module = rel.split(os.sep)[0] if os.sep in rel else None
            if module is not None and module not in modules:
                found.append(f"src/game/{rel}: folder '{module}' is not a game module; add it to "
                             "EMBERLIFT_GAME_MODULES in src/game/CMakeLists.txt")
                continue
            with open(path, encoding="utf-8") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    header = m.group(1)
                    where = f"src/game/{rel}:{number}"
                    if LIBRARY_HEADER.match(header):
                        found.append(f"{where}: includes <{header}>; game code reaches libraries only "
                                     "through src/platform interfaces")
                    used = re.match(r"game/([^/]+)/", header)
                    if module and used and used.group(1) != module and used.group(1) not in modules[module]:
                        found.append(f"{where}: includes \"{header}\" but module '{module}' does not "
                                     f"declare '{used.group(1)}' in GAME of src/game/{module}/CMakeLists.txt")
    return found


def main():
    game_dir, modules_file = sys.argv[1], sys.argv[2]
    modules = read_modules(modules_file)
    found = problems(game_dir, modules)
    for p in found:
        print(p)
    if not found:
        print(f"{len(modules)} game modules, includes as declared")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
