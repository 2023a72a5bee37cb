#!/usr/bin/env python3
"""The content check against a copy of content/ with one line of one generated file edited:
it must fail, name that file and line and no other, and leave the source tree as it was."""
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
EDITED, LINE = "templates/BrokenCar.json", 5


def tree_state():
    """Every file under the folders the generators read and write, and under tools/ (where
    byte-code would land), with its size and modification time."""
    state = {}
    for top in ("content/templates", "content/scenes", "content/resources", "tools"):
        for folder, _, names in os.walk(os.path.join(ROOT, top)):
            for name in names:
                path = os.path.join(folder, name)
                st = os.stat(path)
                state[path] = (st.st_size, st.st_mtime_ns)
    return state


def main():
    before = tree_state()
    with tempfile.TemporaryDirectory(prefix="contentgen-test-") as tmp:
        copy = os.path.join(tmp, "content")
        shutil.copytree(os.path.join(ROOT, "content"), copy)
        path = os.path.join(copy, EDITED)
        with open(path, encoding="utf-8") as f:
            lines = f.read().split("\n")
        edited = lines[LINE - 1].replace('"parent": 1', '"parent": 2', 1)
        if edited == lines[LINE - 1]:
            print("FAULT: line %d of %s has no '\"parent\": 1' to edit: pick another line" % (LINE, EDITED))
            return 1
        lines[LINE - 1] = edited
        with open(path, "w", encoding="utf-8") as f:
            f.write("\n".join(lines))
        result = subprocess.run([sys.executable, "-B", os.path.join(ROOT, "tools", "contentgen", "check.py"),
                                 "--against", copy], capture_output=True, text=True)
    print(result.stdout + result.stderr)
    faults = []
    if result.returncode != 1:
        faults.append("the check exited with %d, not 1" % result.returncode)
    named = [l for l in result.stdout.splitlines() if l.startswith("content/")]
    expected = "content/%s:%d: differs from what tools/machinegen/machinegen.py writes" % (EDITED, LINE)
    if named != [expected]:
        faults.append("the check named %s, not only %r" % (named, expected))
    if tree_state() != before:
        faults.append("the check changed files under content/ or tools/")
    for fault in faults:
        print("FAULT: " + fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
