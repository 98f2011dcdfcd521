#!/usr/bin/env python3
"""Fails when a source of a subsystem folder includes a header of a folder
above it in the layer order.

Usage: check_layout.py <source root> <folder> [<folder> ...]
The folders are the subsystem list of the top-level CMakeLists.txt, lowest
first: the one place the layer order is written down. A folder may include
its own headers and those of folders listed before it; nothing else of the
tree (tests, benchmarks, fuzz targets and the application are not layers).
The artwork generator is a build tool, not a layer: it draws the pictures from
the same data tables the code reads (a legend from the table its value comes
from), so it may include the data headers of any layer but the application and
the windows, which it never links.
"""
import os
import re
import sys

GENERATOR = "resources/generator"
TOOL_BARRED = {"windows", "app"}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def folder_of(path, folders):
    """The longest listed folder that path lies in, or None."""
    best = None
    for f in folders:
        if path == f or path.startswith(f + "/"):
            if best is None or len(f) > len(best):
                best = f
    return best


def main():
    root, folders = sys.argv[1], sys.argv[2:]
    rank = {f: i for i, f in enumerate(folders)}
    top_levels = {f.split("/")[0] for f in folders} | {"tests", "bench", "fuzz", "resources"}
    bad = []
    for folder in folders:
        base = os.path.join(root, folder)
        if not os.path.isdir(base):
            continue
        for dirpath, _, names in os.walk(base):
            for name in sorted(names):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, root)
                own = folder_of(rel, folders)
                if own != folder:
                    continue  # belongs to a deeper listed folder, checked there
                tool = rel.startswith(GENERATOR + "/")
                with open(path, encoding="utf-8", errors="replace") as f:
                    text = f.read()
                for m in INCLUDE.finditer(text):
                    inc = m.group(1)
                    if inc.split("/")[0] not in top_levels:
                        continue  # a header beside the source or a generated one
                    target = folder_of(inc, folders)
                    if tool and target is not None and target.split("/")[0] not in TOOL_BARRED:
                        continue
                    if target is None or rank[target] > rank[own]:
                        line = text.count("\n", 0, m.start()) + 1
                        where = target or inc.split("/")[0] + "/"
                        bad.append(f"{rel}:{line}: includes {inc} ({where} is not below {own}/)")
    for b in bad:
        print(b)
    if bad:
        print(f"{len(bad)} include(s) point up the layer order")
        return 1
    print(f"layer order holds for {len(folders)} folders")
    return 0


if __name__ == "__main__":
    sys.exit(main())
