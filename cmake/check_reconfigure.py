#!/usr/bin/env python3
"""Fails when configuring a built tree again changes its build commands.

Usage: check_reconfigure.py <source root> <cmake> <c compiler> <c++ compiler>

scripts/run configures build/release on every start: a configure whose result
depends on what the build has made so far (a generated file that exists or
not) changes the build commands the second time, and the next build recompiles
what the first one made. This configures a fresh tree of the editor in a
temporary folder of its own (so runs sharing a build never meet), puts an
empty file where each custom command of the build would write one (as a first
build leaves them), configures again and compares ninja's commands. Nothing is
compiled.
"""
import os
import shutil
import subprocess
import sys
import tempfile


def run(args):
    done = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          universal_newlines=True)
    if done.returncode != 0:
        print(done.stdout)
        raise SystemExit("failed: " + " ".join(args))
    return done.stdout


def commands(tree):
    return run(["ninja", "-C", tree, "-t", "commands"]).splitlines()


def main():
    root, cmake, cc, cxx = sys.argv[1:5]
    tree = tempfile.mkdtemp(prefix="vireo-reconfigure-")
    try:
        return check(root, tree, cmake, cc, cxx)
    finally:
        shutil.rmtree(tree, ignore_errors=True)


def check(root, tree, cmake, cc, cxx):
    configure = [cmake, "-S", root, "-B", tree, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                 "-DVIREO_TESTS=OFF", "-DCMAKE_C_COMPILER=" + cc, "-DCMAKE_CXX_COMPILER=" + cxx]
    run(configure)
    first = commands(tree)
    made = 0
    for line in run(["ninja", "-C", tree, "-t", "targets", "all"]).splitlines():
        path, _, rule = line.rpartition(": ")
        if rule != "CUSTOM_COMMAND" or path.endswith(".util"):
            continue
        path = path if os.path.isabs(path) else os.path.join(tree, path)
        if not os.path.exists(path):
            os.makedirs(os.path.dirname(path), exist_ok=True)
            open(path, "w").close()
            made += 1
    run(configure)
    second = commands(tree)
    if made == 0:
        print("no output of a custom command found: the check checks nothing")
        return 1
    if first != second:
        changed = sorted(set(first) ^ set(second))
        print("configuring the tree again, after %d generated files appeared, changed %d "
              "build commands, e.g.:" % (made, len(changed)))
        for c in changed[:5]:
            print("  " + c[:300])
        return 1
    print("configuring again changed no build command (%d generated files)" % made)
    return 0


if __name__ == "__main__":
    sys.exit(main())
