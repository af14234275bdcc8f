#!/usr/bin/env python3
"""Fails when a file under src/game includes an SDL, GL, Bullet, curl or SQLite header, or includes
another game module's header without that module among the uses its CMakeLists declares, or when the
declared uses run in a circle; when a platform module includes another platform module's header
without linking its library; or when game files use each other in a circle (a file's header and
source counting as one, so that a source including a header that leads back to it is a circle).

usage: check_module_uses.py SRC_DIR GAME_MODULES_FILE PLATFORM_MODULES_FILE
GAME_MODULES_FILE holds one "module:use,use" line per game module; PLATFORM_MODULES_FILE one
"module:library;library" line per platform library, as CMake links it. Files directly in src/game tie
all modules together and may include any of them."""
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


def read_platform(path):
    uses = {}
    with open(path) as f:
        for line in f:
            line = line.strip()
            if line:
                name, _, libs = line.partition(":")
                # emberlift_android_jni belongs to the android folder, like emberlift_android.
                folder = name.removesuffix("_jni")
                found = uses.setdefault(folder, set())
                for lib in libs.split(";"):
                    if lib.startswith("emberlift_"):
                        found.add(lib.removeprefix("emberlift_").removesuffix("_jni"))
    return uses


def platform_problems(platform_dir, uses):
    found = []
    for root, _, files in os.walk(platform_dir):
        for name in sorted(files):
            if not name.endswith((".h", ".hpp", ".cpp", ".cc")):
                continue
            path = os.path.join(root, name)
            rel = os.path.relpath(path, platform_dir)
            module = rel.split(os.sep)[0]
            if module not in uses:
                continue
            with open(path, encoding="utf-8") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    used = m and re.match(r"platform/([^/]+)/", m.group(1))
                    if used and used.group(1) != module and used.group(1) not in uses[module]:
                        found.append(f"src/platform/{rel}:{number}: includes \"{m.group(1)}\" but "
                                     f"emberlift_{module} does not link emberlift_{used.group(1)}")
    return found


def file_circles(src_dir):
    """Game files that lead back to themselves through their includes, a header and its source as one."""
    uses = {}
    game_dir = os.path.join(src_dir, "game")
    for root, _, files in os.walk(game_dir):
        for name in files:
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(root, name)
            unit = os.path.splitext(os.path.relpath(path, src_dir))[0]
            with open(path, encoding="utf-8") as f:
                for line in f:
                    m = INCLUDE.match(line)
                    if m and m.group(1).startswith("game/"):
                        used = os.path.splitext(m.group(1))[0]
                        if used != unit:
                            uses.setdefault(unit, set()).add(used)
    found, state = [], {}

    def visit(unit, path):
        if state.get(unit) == "open":
            found.append("game files use each other in a circle: " + " -> ".join(path[path.index(unit):] + [unit]))
            return
        if state.get(unit) == "done":
            return
        state[unit] = "open"
        for used in sorted(uses.get(unit, ())):
            visit(used, path + [unit])
        state[unit] = "done"

    for unit in sorted(uses):
        visit(unit, [])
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
    src_dir, modules_file, platform_file = sys.argv[1], sys.argv[2], sys.argv[3]
    modules = read_modules(modules_file)
    platform = read_platform(platform_file)
    found = problems(os.path.join(src_dir, "game"), modules)
    found += platform_problems(os.path.join(src_dir, "platform"), platform)
    found += file_circles(src_dir)
    for p in found:
        print(p)
    if not found:
        print(f"{len(modules)} game and {len(platform)} platform modules, includes as declared, no circle")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
