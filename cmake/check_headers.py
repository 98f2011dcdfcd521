#!/usr/bin/env python3
"""Compiles every header of the subsystem folders on its own, without the
precompiled header, and fails when one does not compile: each header must
include what it uses.

Usage: check_headers.py <source root> <compile_commands.json> <folder> [...]
Each header is compiled with -fsyntax-only and the flags of a source of its
own subsystem folder (the precompiled header flags removed).
"""
import concurrent.futures
import json
import os
import shlex
import subprocess
import sys


def folder_of(path, folders):
    best = None
    for f in folders:
        if path == f or path.startswith(f + "/"):
            if best is None or len(f) > len(best):
                best = f
    return best


def strip_flags(args):
    """The compile flags without the output, the source, dependency files
    and the precompiled header."""
    out = []
    skip = 0
    i = 0
    while i < len(args):
        a = args[i]
        if skip:
            skip -= 1
        elif a in ("-o", "-MF", "-MT", "-MQ"):
            skip = 1
        elif a in ("-c", "-MD", "-MMD", "-Werror"):
            # A header read as the main file warns of what only its includers
            # use (its constants): the check asks only that it compiles.
            pass
        elif a == "-Xclang" and i + 1 < len(args) and args[i + 1] in ("-include-pch", "-include"):
            # -Xclang -include-pch -Xclang <file> / -Xclang -include -Xclang <file>
            i += 4
            continue
        elif a in ("-include", "-include-pch") or a.startswith("-Winvalid-pch"):
            if a in ("-include", "-include-pch"):
                skip = 1
        elif a.endswith((".cpp", ".cxx", ".cc")) and not a.startswith("-"):
            pass
        else:
            out.append(a)
        i += 1
    return out


def unity_member(path):
    """A unity batch (CMake's unity build) stands for the first source it
    includes, which has the same flags; any other source stands for itself."""
    if os.path.basename(os.path.dirname(path)) != "Unity":
        return path
    with open(path) as f:
        for line in f:
            if line.startswith("#include \""):
                return line.split('"')[1]
    return path


def main():
    root, db_path, folders = sys.argv[1], sys.argv[2], sys.argv[3:]
    root = os.path.abspath(root)
    with open(db_path) as f:
        db = json.load(f)
    flags = {}
    for entry in db:
        src = unity_member(os.path.abspath(os.path.join(entry["directory"], entry["file"])))
        src = os.path.relpath(src, root)
        folder = folder_of(src, folders)
        if folder is None or folder in flags or "_autogen" in src:
            continue
        args = entry.get("arguments") or shlex.split(entry["command"])
        if os.path.basename(args[0]) == "ccache":
            args = args[1:]
        flags[folder] = (entry["directory"], strip_flags(args))
    jobs = []
    for folder in folders:
        base = os.path.join(root, folder)
        if not os.path.isdir(base):
            continue
        if folder not in flags:
            print(f"{folder}/: no compile command to borrow flags from")
            return 1
        for dirpath, _, names in os.walk(base):
            for name in sorted(names):
                if name.endswith(".h"):
                    rel = os.path.relpath(os.path.join(dirpath, name), root)
                    if folder_of(rel, folders) == folder:
                        jobs.append((rel, folder))

    def compile_one(job):
        rel, folder = job
        directory, args = flags[folder]
        cmd = args + ["-fsyntax-only", "-x", "c++-header", os.path.join(root, rel)]
        r = subprocess.run(cmd, cwd=directory, capture_output=True, text=True)
        return rel, r.returncode, r.stderr

    workers = int(os.environ.get("VIREO_HEADER_JOBS", "4"))
    failed = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=workers) as pool:
        for rel, code, err in pool.map(compile_one, jobs):
            if code != 0:
                failed.append(rel)
                print(f"== {rel} does not compile on its own:\n{err}")
    if failed:
        print(f"{len(failed)} of {len(jobs)} headers do not compile on their own")
        return 1
    print(f"{len(jobs)} headers compile on their own")
    return 0


if __name__ == "__main__":
    sys.exit(main())
