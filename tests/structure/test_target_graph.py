#!/usr/bin/env python3
"""The layering check over small graphs: every arrow that does not point down, a cycle, a
library no layer names, and a folder including a library its own does not link are problems;
a graph that only links downwards has none."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "scripts"))
import target_graph  # noqa: E402

LAYERS = [
    ("bottom", [("plat_low", "platform/low")]),
    ("middle", [("plat_mid", "platform/mid"), ("plat_side", "platform/side")]),
    ("top", [("velloro_app", "app")]),
]
NODES = {"plat_low", "plat_mid", "plat_side", "velloro_app", "Qt6::Core"}
DOWNWARDS = {"plat_mid": {"plat_low", "Qt6::Core"}, "plat_side": {"plat_low"},
             "velloro_app": {"plat_mid", "plat_side"}}


def problems(edges, folders=None, nodes=NODES):
    return target_graph.check(LAYERS, nodes, edges, folders or {}, out=lambda _: None)


class TargetGraph(unittest.TestCase):
    def test_a_graph_linking_downwards_passes(self):
        self.assertEqual(problems(DOWNWARDS, {"app": {"platform/mid", "platform/low"},
                                              "platform/mid": {"platform/low"}}), [])

    def test_faults(self):
        def linking(**more):
            edges = {k: set(v) for k, v in DOWNWARDS.items()}
            for target, extra in more.items():
                edges.setdefault(target, set()).update(extra)
            return edges

        cases = [
            ("an arrow up", linking(plat_low={"plat_mid"}), {}, NODES,
             ["plat_low -> plat_mid points up",
              "a cycle of libraries: plat_low <-> plat_mid"]),
            ("an arrow sideways", linking(plat_mid={"plat_side"}), {}, NODES,
             ["plat_mid -> plat_side points sideways"]),
            ("a library no layer names", DOWNWARDS, {}, NODES | {"plat_new"},
             ["plat_new: no layer names it (add it to LAYERS in target_graph.py)"]),
            ("a folder including what its library does not link", DOWNWARDS,
             {"platform/side": {"platform/mid"}}, NODES,
             ["platform/side includes headers of platform/mid, but plat_side does not link "
              "plat_mid"]),
        ]
        for name, edges, folders, nodes, expected in cases:
            with self.subTest(name):
                self.assertEqual(problems(edges, folders, nodes), expected)


if __name__ == "__main__":
    unittest.main()
