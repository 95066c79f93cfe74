#!/usr/bin/env python3
"""The include-cycle check over small trees: it must fail on a cycle at folder and at file level
(a header and its source counting as one), and pass a tree that only includes downwards."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                      "include_graph.py")


def run_over(files):
    with tempfile.TemporaryDirectory() as root:
        for path, includes in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                f.writelines(f'#include "{i}"\n' for i in includes)
        done = subprocess.run([sys.executable, SCRIPT, "--root", root], capture_output=True,
                              text=True)
        return done.returncode, done.stdout


class IncludeGraph(unittest.TestCase):
    def test_cycles(self):
        cases = [
            ("a source that includes back a header including it",
             {"platform/a/A.h": ["platform/b/B.h"], "platform/b/B.h": [],
              "platform/b/B.cpp": ["platform/b/B.h", "platform/a/A.h"]},
             ["include cycle between folders: platform/a <-> platform/b",
              "include cycle between files: platform/a/A <-> platform/b/B"]),
            ("three files of one folder round a ring",
             {"messages/X.cpp": ["messages/Y.h"], "messages/Y.cpp": ["messages/Z.h"],
              "messages/Z.cpp": ["messages/X.h"], "messages/X.h": [], "messages/Y.h": [],
              "messages/Z.h": []},
             ["include cycle between files: messages/X <-> messages/Y <-> messages/Z"]),
            ("folders round a ring through different files",
             {"platform/a/A.h": ["platform/b/B.h"], "platform/b/B.h": [],
              "platform/b/C.h": ["platform/a/D.h"], "platform/a/D.h": []},
             ["include cycle between folders: platform/a <-> platform/b"]),
        ]
        for name, files, expected in cases:
            with self.subTest(name):
                status, output = run_over(files)
                self.assertEqual(status, 1, output)
                for line in expected:
                    self.assertIn(line, output)

    def test_includes_downwards_pass(self):
        status, output = run_over({
            "platform/low/L.h": [], "platform/low/L.cpp": ["platform/low/L.h", "QString"],
            "platform/high/H.h": ["platform/low/L.h"],
            "platform/high/H.cpp": ["platform/high/H.h", "platform/low/L.h"],
            "app/main.cpp": ["platform/high/H.h", "platform/low/L.h"]})
        self.assertEqual(status, 0, output)
        self.assertIn("no include cycle among 3 files in 3 folders", output)


if __name__ == "__main__":
    unittest.main()
