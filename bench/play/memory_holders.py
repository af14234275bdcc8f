#!/usr/bin/env python3
"""Runs a command, watches the game process it starts and prints who holds its resident memory at the
moment it held the most: the process's mappings from /proc/PID/smaps, summed by holder.

Usage: memory_holders.py GAME -- COMMAND...
GAME is the game's program path; the command may start it through wrappers (taskset, xvfb-run), the
game is found among the command's descendants. The command's own output goes to stdout unchanged; the
breakdown goes to stderr as lines "holder.NAME = MB", then "holder.total = MB", then the largest
mapped files as "file.NAME = MB".
"""
import os
import subprocess
import sys
import time

# Holders, tried in order on each mapping: (name, test on the mapping's path and permissions).
HOLDERS = [
    ("llvm", lambda path, perms: "libLLVM" in path),
    ("gl_driver", lambda path, perms: any(k in path for k in ("_dri.so", "libgallium", "mesa", "libglapi"))),
    ("game_program", lambda path, perms: path == GAME),
    ("other_libraries", lambda path, perms: ".so" in path),
    ("shared_images", lambda path, perms: path.startswith(("/SYSV", "/memfd:", "/dev/shm", "/dev/dri"))),
    ("jit_code", lambda path, perms: path == "" and "x" in perms),
    ("stacks", lambda path, perms: path.startswith("[stack")),
    ("heap", lambda path, perms: path in ("", "[heap]")),
]
GAME = ""
FILES_SHOWN = 12  # the largest mapped files, by name


def descendants(root):
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                ppid = int(f.read().rsplit(")", 1)[1].split()[1])
        except (OSError, IndexError, ValueError):
            continue
        children.setdefault(ppid, []).append(int(entry))
    found, todo = [], [root]
    while todo:
        pid = todo.pop()
        for child in children.get(pid, []):
            found.append(child)
            todo.append(child)
    return found


def find_game(root):
    for pid in [root] + descendants(root):
        try:
            if os.path.realpath(f"/proc/{pid}/exe") == GAME:
                return pid
        except OSError:
            continue
    return None


def resident_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def holders(pid):
    """Resident kB by holder, and by file for the mapped files."""
    sums = {name: 0 for name, _ in HOLDERS}
    sums["other"] = 0
    files = {}
    path, perms = "", ""
    with open(f"/proc/{pid}/smaps") as f:
        for line in f:
            head = line.split(None, 5)
            if "-" in head[0] and len(head) >= 5 and not head[0].endswith(":"):
                perms = head[1]
                path = head[5].strip() if len(head) > 5 else ""
                path = path.removesuffix(" (deleted)")
            elif head[0] == "Rss:":
                name = next((n for n, test in HOLDERS if test(path, perms)), "other")
                sums[name] += int(head[1])
                if path.startswith("/"):
                    files[path] = files.get(path, 0) + int(head[1])
    return sums, files


def main():
    global GAME
    if len(sys.argv) < 4 or sys.argv[2] != "--":
        sys.exit(__doc__)
    GAME = os.path.realpath(sys.argv[1])
    child = subprocess.Popen(sys.argv[3:])
    best, best_kb, game = None, -1, None
    while child.poll() is None:
        game = game or find_game(child.pid)
        if game:
            try:
                # The resident size is cheap to read, the mappings are not: they are read again only
                # when the process has grown by a quarter of a megabyte since they last were.
                kb = resident_kb(game)
                if kb > best_kb + 256 or best is None:
                    best, best_kb = holders(game), kb
            except (OSError, ValueError):
                pass  # the game has just ended
        time.sleep(0.01)  # a headless play-through takes well under a second
    if best:
        sums, files = best
        for name, kb in sorted(sums.items(), key=lambda item: -item[1]):
            if kb:
                print(f"holder.{name} = {kb / 1024:.1f}", file=sys.stderr)
        print(f"holder.total = {sum(sums.values()) / 1024:.1f}", file=sys.stderr)
        for path, kb in sorted(files.items(), key=lambda item: -item[1])[:FILES_SHOWN]:
            print(f"file.{os.path.basename(path)} = {kb / 1024:.1f}", file=sys.stderr)
    sys.exit(child.returncode)


if __name__ == "__main__":
    main()
