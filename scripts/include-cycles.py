#!/usr/bin/env python3
"""Finds files of the product that include each other, directly or around a
circle. A unit is a .h/.cpp pair (Foo.h with Foo.cpp): the unit A reaches B
when A.h or A.cpp includes B.h. Prints each circle and exits 1 if there is
one, 0 otherwise.
  include-cycles.py ROOT → "app/window/TForm1 → app/window/ButtonKeys → app/window/TForm1"
"""
import os
import re
import sys

# Everything at the top but the tests, the benchmarks and what is not code.
NOT_PRODUCT = {"tests", "bench", "cmake", "docs", "examples", "packaging", "scripts"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)\.h"', re.M)


def units(root):
    found = {}
    folders = [
        name for name in sorted(os.listdir(root))
        if os.path.isdir(os.path.join(root, name)) and not name.startswith((".", "build"))
        and name not in NOT_PRODUCT
    ]
    for folder in folders:
        for base, _, names in os.walk(os.path.join(root, folder)):
            for name in names:
                stem, ext = os.path.splitext(name)
                if ext in (".h", ".cpp"):
                    unit = os.path.relpath(os.path.join(base, stem), root)
                    found.setdefault(unit, []).append(os.path.join(base, name))
    return found


def edges(root, found):
    reach = {}
    for unit, files in found.items():
        targets = set()
        for path in files:
            with open(path, encoding="utf-8", errors="replace") as f:
                for included in INCLUDE.findall(f.read()):
                    if included in found and included != unit:
                        targets.add(included)
        reach[unit] = sorted(targets)
    return reach


def circles(reach):
    # Tarjan's strongly connected components, without recursion.
    index, low, stack, on, out = {}, {}, [], set(), []
    counter = 0
    for start in sorted(reach):
        if start in index:
            continue
        work = [(start, 0)]
        while work:
            node, i = work.pop()
            if i == 0:
                index[node] = low[node] = counter
                counter += 1
                stack.append(node)
                on.add(node)
            targets = reach[node]
            if i < len(targets):
                work.append((node, i + 1))
                nxt = targets[i]
                if nxt not in index:
                    work.append((nxt, 0))
                elif nxt in on:
                    low[node] = min(low[node], index[nxt])
                continue
            if low[node] == index[node]:
                component = []
                while True:
                    member = stack.pop()
                    on.discard(member)
                    component.append(member)
                    if member == node:
                        break
                if len(component) > 1:
                    out.append(sorted(component))
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
    return out


def path_around(reach, component):
    # One circle through the component's first unit, for the message.
    members = set(component)
    start = component[0]
    previous = {start: None}
    queue = [start]
    while queue:
        node = queue.pop(0)
        for nxt in reach[node]:
            if nxt == start:
                path = [node]
                while previous[path[-1]] is not None:
                    path.append(previous[path[-1]])
                return list(reversed(path)) + [start]
            if nxt in members and nxt not in previous:
                previous[nxt] = node
                queue.append(nxt)
    return component


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "."
    reach = edges(root, units(root))
    found = circles(reach)
    for component in found:
        print("include circle: " + " → ".join(path_around(reach, component)))
        if len(component) > 2:
            print("  among: " + ", ".join(component))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
