#!/usr/bin/env python3
"""Sums a heaptrack recording's heap at its peak by holder: the innermost function of the game on each
allocation's stack, so that what a library (the GL driver, Bullet) allocates for a call of the game's
counts for the calling function.

Usage: heap_holders.py STACKS [COUNT]
STACKS is `heaptrack_print --flamegraph-cost-type peak -F STACKS` of a recording; prints the COUNT
(default 15) largest holders as "heap.FUNCTION = MB", then "heap.total = MB".
"""
import collections
import re
import sys


def holder(frames):
    """frames run from the outermost call to the allocation."""
    for frame in reversed(frames):
        # A library template returning one of the game's types is not the game's function.
        if re.match(r"(engine|game)::[\w:<>]*[&*]? std::", frame):
            continue
        if re.match(r"(engine|game)::", frame) or frame.startswith("main "):
            return re.sub(r"\(.*", "", frame).strip()
    return "outside the game's functions"


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    sums = collections.Counter()
    with open(sys.argv[1], errors="replace") as f:
        for line in f:
            stack, _, cost = line.rstrip("\n").rpartition(" ")
            if not cost.isdigit():
                continue
            sums[holder(stack.split(";"))] += int(cost)
    for name, cost in sums.most_common(count):
        print(f"heap.{name} = {cost / 1e6:.2f}")
    print(f"heap.total = {sum(sums.values()) / 1e6:.2f}")


if __name__ == "__main__":
    main()
