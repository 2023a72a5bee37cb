"""Level1 driven by the recorded first task, in headless Chromium pinned to one core: the
frames per second the page prints (docs/performance.md). Debian's /usr/bin/python3.

    fps.py BASE_URL CORE
"""
import sys

from cdp import Browser

base, core = sys.argv[1].rstrip("/"), sys.argv[2]
browser = Browser(1280, 720, cores=core)
try:
    browser.open(base + "/?args=--scene%20Level1%20--benchmark%20--mute&input=level1-task1.txt")
    end = browser.wait_for("web run:", 600)
    readings = [line[2] for line in browser.console if line[2].startswith("frames per second")]
    for text in readings:
        print("  " + text)
    print(readings[-1] if readings else "no reading", "|", end[2] if end else "the run did not end")
finally:
    browser.close()
