"""Reading and writing the content files the generators make.

Every generator reads its inputs from the repository's content/ folder and writes its files
under the output folder, content/ unless the generator was started with `--out DIR` (the
content check writes into a temporary folder and compares). All of them write the same
layout: the comment on the first line, then one object a line.
"""
import argparse
import json
import os

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SOURCE = os.path.join(ROOT, "content")
_out = SOURCE


def parse_args(description):
    """Reads `--out DIR` from the command line; the generator then writes under DIR."""
    global _out
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--out", default=SOURCE, help="folder to write into instead of content/ (same layout)")
    _out = os.path.abspath(parser.parse_args().out)


def read(rel):
    """The committed content file at `rel` (relative to content/), parsed."""
    with open(os.path.join(SOURCE, rel), encoding="utf-8") as f:
        return json.load(f)


def write(rel, comment, objects):
    """Writes a template or scene file at `rel` under the output folder."""
    path = os.path.join(_out, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write('{"comment": ' + json.dumps(comment, ensure_ascii=False) + ',\n "objects": [\n')
        f.write(",\n".join("  " + json.dumps(o, ensure_ascii=False) for o in objects))
        f.write("\n]}\n")
