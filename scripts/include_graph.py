#!/usr/bin/env python3
"""Checks the project's own #include graph for cycles, at folder level and at file level.

A file node is a class's header and source together (X.h + X.cpp), so that a header that
includes another whose source includes it back counts as the cycle it is. A folder node is the
folder a file sits in (platform/ui/controls, messages, ...). Exits 1 and prints every cycle
found; --folders prints the folder graph.
"""
import argparse
import os
import re
import sys

SOURCE_ROOTS = ("platform", "messages", "screens", "app")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def unit_of(path):
    return os.path.splitext(path)[0]


def read_includes(root):
    """Maps each unit (path without extension) to the units it includes."""
    edges = {}
    for top in SOURCE_ROOTS:
        for dirpath, _, files in os.walk(os.path.join(root, top)):
            for name in files:
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.relpath(os.path.join(dirpath, name), root)
                with open(os.path.join(root, path), encoding="utf-8") as f:
                    text = f.read()
                unit = unit_of(path)
                targets = edges.setdefault(unit, set())
                for inc in INCLUDE.findall(text):
                    if os.path.exists(os.path.join(root, inc)) and inc.startswith(SOURCE_ROOTS):
                        if unit_of(inc) != unit:
                            targets.add(unit_of(inc))
    return edges


def strongly_connected(edges):
    """Tarjan's algorithm, iteratively; returns the components of more than one node."""
    index, low, on_stack, stack, result = {}, {}, set(), [], []
    counter = 0
    nodes = set(edges) | {t for ts in edges.values() for t in ts}
    for start in sorted(nodes):
        if start in index:
            continue
        work = [(start, iter(sorted(edges.get(start, ()))))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            advanced = False
            for child in children:
                if child not in index:
                    index[child] = low[child] = counter
                    counter += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(edges.get(child, ())))))
                    advanced = True
                    break
                if child in on_stack:
                    low[node] = min(low[node], index[child])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == node:
                        break
                if len(component) > 1:
                    result.append(sorted(component))
    return result


def folder_edges(edges):
    folders = {}
    for unit, targets in edges.items():
        here = os.path.dirname(unit)
        out = folders.setdefault(here, set())
        for t in targets:
            if os.path.dirname(t) != here:
                out.add(os.path.dirname(t))
    return folders


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), ".."))
    parser.add_argument("--folders", action="store_true", help="print the folder graph")
    args = parser.parse_args()
    edges = read_includes(os.path.abspath(args.root))
    folders = folder_edges(edges)
    if args.folders:
        for f in sorted(folders):
            print(f"{f} -> {', '.join(sorted(folders[f])) or '(nothing)'}")
    failed = False
    for level, graph in (("folder", folders), ("file", edges)):
        for component in strongly_connected(graph):
            failed = True
            print(f"include cycle between {level}s: {' <-> '.join(component)}")
    if not failed:
        print(f"no include cycle among {len(edges)} files in {len(folders)} folders")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
