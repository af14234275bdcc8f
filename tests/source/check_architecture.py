#!/usr/bin/env python3
"""Fails when docs/architecture.md names a module or folder that does not exist, or when a platform
or game module folder is missing from it.

usage: check_architecture.py REPO"""
import os
import re
import sys


def main():
    repo = sys.argv[1]
    with open(os.path.join(repo, "docs", "architecture.md"), encoding="utf-8") as f:
        doc = f.read()
    found = []
    # Folders and files named in code spans: `src/...`, `flow/Screens`, `hub/Coins`.
    for path in sorted(set(re.findall(r"`((?:src|tools|tests|docs)/[\w/.]+)`", doc))):
        if not os.path.exists(os.path.join(repo, path)):
            found.append(f"docs/architecture.md names '{path}', which does not exist")
    for module, name in sorted(set(re.findall(r"`(hub|world|vehicle|cameras|crosspromo|ads|missions|flow)/(\w+)`", doc))):
        folder = os.path.join(repo, "src", "game", module)
        if not any(os.path.exists(os.path.join(folder, name + ext)) for ext in (".h", ".cpp")):
            found.append(f"docs/architecture.md names '{module}/{name}', which is not in src/game/{module}")
    # Every module folder has its row: | `name` | in the platform or the game table.
    rows = set(re.findall(r"^\| `(\w+)` \|", doc, re.M))
    for layer in ("platform", "game"):
        base = os.path.join(repo, "src", layer)
        for entry in sorted(os.listdir(base)):
            if os.path.isdir(os.path.join(base, entry)) and entry not in rows:
                found.append(f"src/{layer}/{entry} is a module missing from docs/architecture.md")
    known = {e for layer in ("platform", "game") for e in os.listdir(os.path.join(repo, "src", layer))}
    for row in sorted(rows - known):
        found.append(f"docs/architecture.md has a row for module '{row}', which is no folder of src/platform or src/game")
    for p in found:
        print(p)
    if not found:
        print(f"{len(rows)} modules, all documented")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
