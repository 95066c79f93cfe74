#!/usr/bin/env python3
"""Prints the graph of the program's libraries, layer by layer, and fails on an arrow that does
not point down (up, or sideways within a layer), on a cycle, on a library no layer names, and on
a folder that includes headers of a library its own does not link.

The graph is CMake's own (--graphviz) from a scratch configuration of the sources without tests,
benchmarks or fuzz targets, so it shows what the build links, not what a list says.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import include_graph  # noqa: E402

# Bottom to top. A library links only libraries of lower layers. messages/ sits just above
# telephony so that the build holds it to foundation and telephony.
LAYERS = [
    ("foundation", [("plat_foundation", "platform/foundation")]),
    ("areas on foundation", [("plat_dispatch", "platform/dispatch"),
                             ("plat_telephony", "platform/telephony"),
                             ("plat_contacts", "platform/contacts")]),
    ("areas on areas", [("plat_audio", "platform/audio"),
                        ("velloro_messages", "messages")]),
    ("ui core", [("plat_ui", "platform/ui")]),
    ("controls", [("plat_ui_controls", "platform/ui/controls")]),
    ("tables", [("plat_ui_table", "platform/ui/table")]),
    ("platform screens", [("plat_contacts_picker", "platform/contacts/picker")]),
    ("device", [("plat_ui_device", "platform/ui/device")]),
    ("automation", [("plat_ui_automation", "platform/ui/automation")]),
    ("screens", [("velloro_screens", "screens")]),
    ("application", [("velloro_app", "app")]),
    ("program", [("velloro-sms", "app")]),  # app/main.cpp
]
EDGE = re.compile(r'^\s*"node\d+" -> "node\d+".*// (\S+) -> (\S+)\s*$')
NODE = re.compile(r'^\s*"node\d+" \[ label = "([^"]+)"')


def configure_graph(source):
    with tempfile.TemporaryDirectory(prefix="velloro-graph-") as scratch:
        dot = os.path.join(scratch, "targets.dot")
        subprocess.run(["cmake", "-S", source, "-B", os.path.join(scratch, "build"), "-G",
                        "Ninja", "-DVELLORO_TESTS=OFF", "-DVELLORO_BENCH=OFF",
                        "-DVELLORO_FUZZ=OFF", f"--graphviz={dot}"],
                       check=True, stdout=subprocess.DEVNULL)
        with open(dot, encoding="utf-8") as f:
            text = f.read()
    nodes = {m.group(1) for m in map(NODE.match, text.splitlines()) if m}
    edges = {}
    for line in text.splitlines():
        m = EDGE.match(line)
        if m:
            edges.setdefault(m.group(1), set()).add(m.group(2))
    return nodes, edges


def closure(edges, start):
    seen, todo = set(), [start]
    while todo:
        for t in edges.get(todo.pop(), ()):
            if t not in seen:
                seen.add(t)
                todo.append(t)
    return seen


def check(layers, nodes, edges, folder_includes, out=print):
    """The problems of a graph (nodes, edges: target -> targets it links) against layers, and
    of the folders' includes (folder -> folders it includes) against what their targets link;
    prints the graph layer by layer through out."""
    rank, folder_of = {}, {}
    for index, (_, targets) in enumerate(layers):
        for target, folder in targets:
            rank[target] = index
            if folder:
                folder_of.setdefault(folder, []).append(target)
    ours = {n for n in nodes if n.startswith(("plat_", "velloro"))}
    problems = [f"{t}: no layer names it (add it to LAYERS in {os.path.basename(__file__)})"
                for t in sorted(ours - set(rank))]

    for index, (name, targets) in enumerate(layers):
        out(f"{index:2} {name}")
        for target, _ in targets:
            below = sorted(t for t in edges.get(target, ()) if t in ours)
            out(f"     {target} -> {', '.join(below) or '(nothing of ours)'}")
            for t in below:
                if t in rank and rank[t] >= rank[target]:
                    way = "up" if rank[t] > rank[target] else "sideways"
                    problems.append(f"{target} -> {t} points {way}")
    for component in include_graph.strongly_connected({t: edges.get(t, set()) & ours
                                                       for t in ours}):
        problems.append(f"a cycle of libraries: {' <-> '.join(component)}")

    # What a folder's files include must come from the libraries its own one links.
    for folder, used in sorted(folder_includes.items()):
        targets = folder_of.get(folder, [])
        linked = set().union(*(closure(edges, t) for t in targets))
        for other in sorted(used):
            if targets and not set(folder_of.get(other, [])) <= linked:
                problems.append(f"{folder} includes headers of {other}, but "
                                f"{' or '.join(targets)} does not link {folder_of[other][0]}")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source", default=os.path.join(os.path.dirname(__file__), ".."))
    args = parser.parse_args()
    source = os.path.abspath(args.source)
    nodes, edges = configure_graph(source)
    folders = include_graph.folder_edges(include_graph.read_includes(source))
    problems = check(LAYERS, nodes, edges, folders)
    for p in problems:
        print("target graph: " + p)
    if not problems:
        print("target graph: no cycle, every arrow points down")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
