#!/usr/bin/env python3
"""Checks that the content generators write exactly the committed content.

Runs each generator into a temporary folder (never into the source tree: no content file and
no byte-code is written there) and compares every file it writes with the committed one, line
by line. A difference is reported as the committed file and its first differing line, with
both versions of that line; the check then fails. Run it from anywhere:

    python3 tools/contentgen/check.py              # compares with content/
    python3 tools/contentgen/check.py --against D  # compares with a copy of content/ at D
"""
import argparse
import os
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
GENERATORS = ["tools/machinegen/machinegen.py", "tools/levelgen/lifting.py", "tools/levelgen/level3.py",
              "tools/materialgen/materialgen.py"]
SHOWN = 160  # characters of a differing line shown, from a little before the first difference


def first_difference(written, committed):
    """(line number, column) of the first difference of two texts, or None."""
    a, b = written.split("\n"), committed.split("\n")
    for n, (x, y) in enumerate(zip(a, b), 1):
        if x != y:
            return n, next((i for i, (p, q) in enumerate(zip(x, y)) if p != q), min(len(x), len(y)))
    return None if len(a) == len(b) else (min(len(a), len(b)) + 1, 0)


def excerpt(lines, n, column):
    if n > len(lines):
        return "(the file ends before this line)"
    start = max(0, column - 40)
    return ("..." if start else "") + lines[n - 1][start:start + SHOWN]


def compare(generator, written_dir, against):
    """Reports every written file that is not committed as written; returns how many."""
    faults = 0
    for folder, _, names in sorted(os.walk(written_dir)):
        for name in sorted(names):
            rel = os.path.relpath(os.path.join(folder, name), written_dir)
            shown = "content/" + rel.replace(os.sep, "/")
            committed_path = os.path.join(against, rel)
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                written = f.read()
            if not os.path.exists(committed_path):
                print("%s: written by %s but not committed" % (shown, generator))
                faults += 1
                continue
            with open(committed_path, encoding="utf-8") as f:
                committed = f.read()
            diff = first_difference(written, committed)
            if diff:
                n, column = diff
                print("%s:%d: differs from what %s writes" % (shown, n, generator))
                print("  committed: " + excerpt(committed.split("\n"), n, column))
                print("  generated: " + excerpt(written.split("\n"), n, column))
                faults += 1
    return faults


def run(generator, out):
    env = dict(os.environ, PYTHONDONTWRITEBYTECODE="1")
    result = subprocess.run([sys.executable, "-B", os.path.join(ROOT, generator), "--out", out], cwd=ROOT, env=env,
                            capture_output=True, text=True)
    if result.returncode != 0:
        print("%s failed (exit %d):\n%s" % (generator, result.returncode, result.stderr.strip()))
    return result.returncode == 0


def main():
    parser = argparse.ArgumentParser(description="Checks that the content generators write the committed content.")
    parser.add_argument("--against", default=os.path.join(ROOT, "content"), help="the content folder to compare with")
    against = os.path.abspath(parser.parse_args().against)
    faults, files = 0, 0
    with tempfile.TemporaryDirectory(prefix="contentgen-") as tmp:
        for k, generator in enumerate(GENERATORS):
            out = os.path.join(tmp, str(k))
            if not run(generator, out):
                faults += 1
                continue
            files += sum(len(names) for _, _, names in os.walk(out))
            faults += compare(generator, out, against)
    if faults:
        print("%d difference(s): run the generators (docs/art-pipeline.md) or bring them in line with the content" %
              faults)
        return 1
    print("%d files from %d generators match %s" % (files, len(GENERATORS), os.path.relpath(against, ROOT)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
