"""The web build in headless Chromium (tests/web/web-test.sh runs it; Debian's /usr/bin/python3).

1. A fresh player opens the page from 127.0.0.1: the first frame within 10 s; the player
   agrees to the terms by a touch on the consent panel's Agree button.
2. The way a player takes to the career, every step a touch on the canvas
   (Input.dispatchTouchEvent, as a finger would): the main menu's PLAY opens the free mode,
   whose first start asks for a company name, typed as a phone's keyboard types (the page's
   hidden text field takes the focus at the tap; Input.insertText and a Backspace key);
   then PAUSE, CAREER, the career picture and Level1's PLAY. Level1's first task by touch:
   PLAY, the briefing's OK, the gas pedal held while the truck rolls into the bay.
   Nothing is injected into the game: the test reads where the controls are
   (gw_web_controls, the page's read-only list of them) and what the game saved (the
   page's file system). Screenshots of the start and of the finished task must show a
   drawn world.
3. The page reloaded: Money and the level's progress read back from the browser's storage;
   the main menu's PLAY resumes Level1 at its second task. The page hidden (another tab in
   front) and shown again: the game is back paused (the pause menu dims the world).
4. A phone held sideways (844 x 390 CSS pixels, device-pixel ratio 3, emulated safe-area
   insets): Level1's controls inside the safe area, their key hints only after a key, a
   gamepad's Start, and a touch beside the pause button pressing it.
5. The recorded input script of the same task (level1-task1.txt) replayed in the web build
   gives the Money, progress keys and save-file sizes of the desktop build's replay.

    browser-test.py BASE_URL DESKTOP_REPLAY_DATA_DIR SHOTS_DIR
"""
import json
import os
import struct
import sys
import time
import zlib

from cdp import Browser

WIDTH, HEIGHT = 1280, 720
GAS_SECONDS = 3.5  # as the recording holds it
FIRST_FRAME_MS = 10000
COMPANY = "Crane Co"
PHONE = (844, 390, 3)  # a phone held sideways: CSS pixels and device-pixel ratio
SAFE_AREA = {"top": 0, "right": 34, "bottom": 21, "left": 47}  # a notch on the left, a home bar
FINGERTIP = 48  # CSS pixels (about 9 mm): the page's smallest touch target
STARTING_BALANCE = 50000  # a new player's money, made when the pause menu first opens
TASK1_REWARD = 1000

failures = []


def check(ok, what):
    print("   %s %s" % ("ok" if ok else "FAILED:", what), flush=True)
    if not ok:
        failures.append(what)
    return ok


def png_pixels(path):
    """The RGB pixels of an 8-bit RGB or RGBA PNG without interlacing (Chromium's screenshots)."""
    data = open(path, "rb").read()
    at, chunks, header = 8, [], None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks.append(body)
        at += 12 + length
    width, height, depth, colour = header[:4]
    if depth != 8 or colour not in (2, 6):
        raise ValueError("%s: not an 8-bit RGB(A) PNG" % path)
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(b"".join(chunks))
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b, c = prev[i], prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, channels, rows


def drawn_world(path):
    """A drawn world, not a blank or one-colour canvas: many colours, none covering most of it,
    and both the upper and the lower half with detail of their own."""
    width, height, channels, rows = png_pixels(path)
    counts, halves = {}, [set(), set()]
    for y in range(0, height, 4):
        row = rows[y]
        for x in range(0, width, 4):
            px = row[x * channels:x * channels + 3]
            key = (px[0] >> 3, px[1] >> 3, px[2] >> 3)
            counts[key] = counts.get(key, 0) + 1
            halves[0 if y < height // 2 else 1].add(key)
    total = sum(counts.values())
    top = max(counts.values()) / total
    print("   %s: %d colours, the commonest on %.0f %% of it" % (os.path.basename(path), len(counts), 100 * top))
    return len(counts) >= 64 and top < 0.6 and min(len(h) for h in halves) >= 16


def brightness(path):
    """The picture's mean brightness, 0 to 255."""
    width, height, channels, rows = png_pixels(path)
    total = count = 0
    for y in range(0, height, 8):
        row = rows[y]
        for x in range(0, width, 8):
            total += sum(row[x * channels:x * channels + 3])
            count += 3
    return total / count


def tap(browser, point, hold=0.15):
    browser.touch("touchStart", [(1, point[0], point[1])])
    browser.pump(hold)
    browser.touch("touchEnd", [])


def controls(browser):
    """The controls on screen: name and rectangle in CSS pixels from the top-left."""
    return json.loads(browser.evaluate("Module.ccall('gw_web_controls', 'string', [], [])") or "[]")


def centre(c):
    return (c["x"] + c["w"] / 2, c["y"] + c["h"] / 2)


def find(browser, name, timeout=15):
    """The control named `name` (or starting with it, for a name ending in '*') once it shows."""
    end = time.time() + timeout
    while True:
        for c in controls(browser):
            if c["name"] == name or (name.endswith("*") and c["name"].startswith(name[:-1])):
                return c
        if time.time() > end:
            return None
        browser.pump(0.25)


def tap_control(browser, name, timeout=15):
    """A finger's tap on the middle of a control, once it shows; False when it never does."""
    c = find(browser, name, timeout)
    if not check(c is not None, "%s shows" % name):
        return False
    tap(browser, centre(c))
    browser.pump(0.3)
    return True


def saved(browser):
    """The game's files as the page holds them: prefs.json's values and each file's size."""
    text = browser.evaluate("(() => { try { return FS.readFile('/data/prefs.json', {encoding: 'utf8'}); }"
                            " catch (e) { return ''; } })()")
    sizes = browser.evaluate("JSON.stringify(FS.readdir('/data').filter(n => n[0] != '.')"
                             ".map(n => [n, FS.stat('/data/' + n).size]))")
    return (json.loads(text)["int"] if text else {}), dict(json.loads(sizes or "[]"))


def wait_saved(browser, wanted, timeout):
    end = time.time() + timeout
    while time.time() < end:
        values, _ = saved(browser)
        if all(values.get(k) == v for k, v in wanted.items()):
            return values
        browser.pump(0.5)
    return saved(browser)[0]


def saved_string(browser, key):
    text = browser.evaluate("(() => { try { return FS.readFile('/data/prefs.json', {encoding: 'utf8'}); }"
                            " catch (e) { return ''; } })()")
    return json.loads(text).get("string", {}).get(key) if text else None


def drive_to_the_bay(browser, money):
    """Closes the briefing and holds the gas until the task is saved as done. The page's game
    runs on the browser's frames, so on a busy machine it may run slower than the clock: the
    gas is held for as long as the game needs (the task ends on its own when the truck stands
    in the bay), and a briefing that a slow frame had not yet shown is closed again."""
    values = {}
    for attempt in range(3):
        briefing = find(browser, "CloseBriefing*", 5)
        if briefing:
            tap(browser, centre(briefing))
            browser.pump(0.5)
        gas = find(browser, "GasPedal", 5)
        if not gas:
            continue
        browser.touch("touchStart", [(1,) + centre(gas)])
        end = time.time() + GAS_SECONDS * 4
        while time.time() < end:
            browser.pump(0.25)
            values, _ = saved(browser)
            if values.get("Level1") == 1:
                break
        browser.touch("touchEnd", [])
        if values.get("Level1") == 1:
            break
    return wait_saved(browser, {"Level1": 1, "Money": money}, 40)


def first_frame(browser):
    line = browser.wait_for("[page] first frame", 60)
    ms = int(line[2].split()[3]) if line else None
    return check(ms is not None and ms <= FIRST_FRAME_MS, "first frame within %d ms (%s ms)" % (FIRST_FRAME_MS, ms))


def name_the_company(browser):
    """The free mode's first start: the company name typed as a phone's keyboard types it. The
    tap on the name field must give the page's hidden text field the focus (which brings up
    a phone's keyboard); what the keyboard inserts there, and its Backspace, reach the game."""
    tap_control(browser, "TutorialNextButton")
    if not tap_control(browser, "CompanyNameField"):
        return
    focused = browser.evaluate("document.activeElement && document.activeElement.id")
    check(focused == "typing", "the tap on the name field focuses the page's text field (%s)" % focused)
    browser.call("Input.insertText", text=COMPANY + "x")
    browser.pump(0.3)
    for kind in ("rawKeyDown", "keyUp"):
        browser.call("Input.dispatchKeyEvent", type=kind, key="Backspace", code="Backspace",
                     windowsVirtualKeyCode=8, nativeVirtualKeyCode=8)
    browser.pump(0.3)
    browser.screenshot(os.path.join(SHOTS, "typed.png"))
    tap_control(browser, "TutorialNextButton")
    end = time.time() + 5
    while saved_string(browser, "CompanyName") is None and time.time() < end:
        browser.pump(0.25)
    name = saved_string(browser, "CompanyName")
    check(name == COMPANY, "the typed company name is the game's: %r (wanted %r)" % (name, COMPANY))


def to_the_career(browser):
    """From the free mode's yard to Level1 as a player goes: the rest of the tutorial, PAUSE,
    CAREER, the career's picture, then Level1's PLAY in the levels strip (the truck it needs
    is owned, so the level loads at once)."""
    for _ in range(4):  # the tutorial's last slides
        if find(browser, "PauseButton", 1) is not None or not tap_control(browser, "TutorialNextButton", 5):
            break
    for name in ("PauseButton", "ModesButton", "CareerModePhoto", "Level1PlayButton"):
        if not tap_control(browser, name):
            return False
    return True


def play_first_task(base, shots):
    browser = Browser(WIDTH, HEIGHT)
    try:
        print("== a fresh player: the main menu, the terms agreed by touch", flush=True)
        browser.open(base + "/")
        first_frame(browser)
        tap_control(browser, "TongYi")
        check(wait_saved(browser, {"tongyi": 1}, 10).get("tongyi") == 1, "the agreement is saved (tongyi = 1)")

        print("== the main menu's PLAY: the free mode's first start, the company named", flush=True)
        tap_control(browser, "PlayButton")
        name_the_company(browser)

        print("== to the career's Level1 and its first task, by touch", flush=True)
        if not to_the_career(browser):
            return
        find(browser, "PlayButton")
        browser.pump(1.0)
        browser.screenshot(os.path.join(shots, "start.png"))
        check(drawn_world(os.path.join(shots, "start.png")), "the level's start shows a drawn world")
        tap_control(browser, "PlayButton")
        money = STARTING_BALANCE + TASK1_REWARD
        values = drive_to_the_bay(browser, money)
        check(values.get("Level1") == 1, "the first task is finished: progress key Level1 = 1 (%s)" % values.get("Level1"))
        check(values.get("Money") == money, "its reward is paid: Money = %d (%s)" % (money, values.get("Money")))
        browser.pump(1.0)
        browser.screenshot(os.path.join(shots, "finished.png"))
        check(drawn_world(os.path.join(shots, "finished.png")), "the finished task shows a drawn world")

        print("== the page reloaded: what was saved is read back from the browser's storage", flush=True)
        browser.reload()
        first_frame(browser)
        values, _ = saved(browser)
        check(values.get("Money") == money and values.get("Level1") == 1 and values.get("tongyi") == 1,
              "Money %d, Level1 1 and the agreement kept (%s)" % (money, values))
        print("== the main menu's PLAY resumes Level1; hidden and shown again, it comes back paused", flush=True)
        tap_control(browser, "PlayButton")
        tap_control(browser, "CloseBriefing*")  # the second task's briefing, shown at once on resuming
        browser.pump(1.0)
        browser.screenshot(os.path.join(shots, "playing.png"))
        browser.call("Target.createTarget", url="about:blank")  # another tab in front: hidden
        browser.pump(1.0)
        browser.call("Page.bringToFront")
        browser.pump(2.0)
        browser.screenshot(os.path.join(shots, "paused.png"))
        playing, paused = brightness(os.path.join(shots, "playing.png")), brightness(os.path.join(shots, "paused.png"))
        check(paused < 0.75 * playing, "the pause menu dims the world (brightness %.0f, then %.0f)" % (playing, paused))
        check(find(browser, "RestartButton", 2) is not None, "the pause menu's buttons are on screen")
    finally:
        browser.close()


def region_differs(a, b, rect, scale):
    """Whether two screenshots differ inside a rectangle (CSS pixels) by more than noise."""
    wa, ha, ca, ra = png_pixels(a)
    wb, hb, cb, rb = png_pixels(b)
    x0, y0 = int(rect["x"] * scale), int(rect["y"] * scale)
    x1, y1 = int((rect["x"] + rect["w"]) * scale), int((rect["y"] + rect["h"]) * scale)
    changed = 0
    for y in range(max(0, y0), min(ha, hb, y1), 2):
        for x in range(max(0, x0), min(wa, wb, x1), 2):
            pa, pb = ra[y][x * ca:x * ca + 3], rb[y][x * cb:x * cb + 3]
            changed += max(abs(pa[i] - pb[i]) for i in range(3)) > 48
    return changed > 20


# A standard-mapped pad whose Start button (index 9) follows window.gwPadStart.
PAD_STUB = """(() => {
  const button = (i) => ({ pressed: i === 9 && !!window.gwPadStart, touched: false,
                           value: i === 9 && window.gwPadStart ? 1 : 0 });
  navigator.getGamepads = () => [{ id: "test pad", index: 0, connected: true, mapping: "standard",
    timestamp: performance.now(), axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, (_, i) => button(i)) }];
  return true;
})()"""


def tap_control_at(browser, name, origin, timeout=5):
    """tap_control on a canvas that is not at the page's corner (origin in CSS pixels)."""
    c = find(browser, name, timeout)
    if check(c is not None, "%s shows" % name):
        tap(browser, (origin[0] + centre(c)[0], origin[1] + centre(c)[1]))
        browser.pump(0.3)


def phone_layout(base, shots):
    """Level1's driving controls on a phone held sideways (844 x 390 CSS pixels, device-pixel
    ratio 3) with a notch and a home bar: the page keeps the game inside the safe area, every
    control lies wholly on the canvas, the keys' hints show only once a key is pressed, a
    gamepad's Start pauses, and a touch that begins just beside the smallest control (the
    pause button) presses it."""
    width, height, scale = PHONE
    print("== a phone held sideways: %dx%d CSS pixels at device-pixel ratio %d" % PHONE, flush=True)
    browser = Browser(width, height, scale=scale, mobile=True)
    try:
        try:
            browser.call("Emulation.setSafeAreaInsetsOverride", insets=SAFE_AREA)
            insets = SAFE_AREA
        except RuntimeError as e:
            print("   (this Chromium emulates no safe-area insets: %s)" % e)
            insets = {"top": 0, "right": 0, "bottom": 0, "left": 0}
        browser.open(base + "/?args=--scene%20Level1")
        first_frame(browser)
        box = json.loads(browser.evaluate("JSON.stringify(document.getElementById('canvas').getBoundingClientRect())"))
        check(abs(box["left"] - insets["left"]) < 1 and abs(box["top"] - insets["top"]) < 1 and
              abs(width - box["right"] - insets["right"]) < 1 and abs(height - box["bottom"] - insets["bottom"]) < 1,
              "the canvas fills the safe area (%s, insets %s)" % (
                  {k: round(box[k]) for k in ("left", "top", "right", "bottom")}, insets))
        origin = (box["left"], box["top"])

        def page_point(c, dx=0.0, dy=0.0):
            return (origin[0] + c["x"] + c["w"] / 2 + dx, origin[1] + c["y"] + c["h"] / 2 + dy)

        play = find(browser, "PlayButton")
        if not check(play is not None, "Level1's PLAY shows"):
            return
        tap(browser, page_point(play))
        briefing = find(browser, "CloseBriefing*")
        if briefing:
            tap(browser, page_point(briefing))
        find(browser, "GasPedal")
        browser.pump(1.0)
        on_screen = controls(browser)
        sizes = ", ".join("%s %.0fx%.0f" % (c["name"], c["w"], c["h"]) for c in on_screen)
        print("   controls (CSS pixels): " + sizes)
        outside = [c["name"] for c in on_screen if c["x"] < -0.5 or c["y"] < -0.5 or
                   c["x"] + c["w"] > box["width"] + 0.5 or c["y"] + c["h"] > box["height"] + 0.5]
        check(not outside, "every control lies wholly inside the safe area (outside: %s)" % outside)
        browser.screenshot(os.path.join(shots, "phone-touch.png"))
        # Any key pressed: the keys' hints come back (a phone starts without them).
        for kind in ("rawKeyDown", "keyUp"):
            browser.call("Input.dispatchKeyEvent", type=kind, key="Shift", code="ShiftLeft", windowsVirtualKeyCode=16)
        browser.pump(1.0)
        browser.screenshot(os.path.join(shots, "phone-keys.png"))
        gas = next((c for c in on_screen if c["name"] == "GasPedal"), None)
        shifted = dict(gas, x=gas["x"] + origin[0], y=gas["y"] + origin[1]) if gas else None
        check(gas is not None and region_differs(os.path.join(shots, "phone-touch.png"),
                                                 os.path.join(shots, "phone-keys.png"), shifted, scale),
              "the gas pedal's key hint shows only after a key is pressed")
        # A gamepad (the browser's standard mapping) presses what the desktop's pad presses:
        # Start is the pause button. Chromium has no pads of its own here, so the page's
        # navigator.getGamepads answers with one whose Start goes down, then up.
        browser.evaluate(PAD_STUB)
        browser.evaluate("window.gwPadStart = true")
        pad_paused = find(browser, "RestartButton", 3) is not None
        browser.evaluate("window.gwPadStart = false")
        check(pad_paused, "a gamepad's Start opens the pause menu")
        if pad_paused:
            tap_control_at(browser, "CloseButton", origin)
            find(browser, "GasPedal", 3)
        pause = next((c for c in on_screen if c["name"] == "PauseButton"), None)
        if check(pause is not None, "the pause button shows"):
            # Beside its drawn edge by a third of a fingertip: a finger there means the button.
            off = pause["w"] / 2 + FINGERTIP / 3
            tap(browser, page_point(pause, dx=-off))
            check(find(browser, "RestartButton", 3) is not None,
                  "a touch %.0f CSS pixels beside the %.0f-pixel pause button's edge opens the pause menu" %
                  (FINGERTIP / 3, pause["w"]))
            browser.screenshot(os.path.join(shots, "phone-paused.png"))
    finally:
        browser.close()


def replay(base, desktop_dir):
    print("== the recorded first task replayed in the web build, beside the desktop's replay", flush=True)
    browser = Browser(WIDTH, HEIGHT)
    try:
        # Headless in the page: the same code and physics, without drawing, so it runs fast.
        browser.open(base + "/?args=--headless%20--mute%20--content-dir%20/content%20--data-dir%20/data"
                     "&input=level1-task1.txt")
        line = browser.wait_for("headless run:", 120)
        check(line is not None and "ended: quit requested" in line[2], "the replay ran to its end (%s)" %
              (line[2] if line else "no summary line"))
        web_values, web_sizes = saved(browser)
    finally:
        browser.close()
    desktop_values = json.load(open(os.path.join(desktop_dir, "prefs.json")))["int"]
    desktop_sizes = {n: os.path.getsize(os.path.join(desktop_dir, n)) for n in os.listdir(desktop_dir)}
    for key in ("Money", "Level1", "SavedLevel"):
        check(web_values.get(key) == desktop_values.get(key),
              "%s: web %s, desktop %s" % (key, web_values.get(key), desktop_values.get(key)))
    for name in sorted(n for n in desktop_sizes if n.endswith(".dat") or n == "prefs.json"):
        check(web_sizes.get(name) == desktop_sizes[name],
              "%s: web %s bytes, desktop %s bytes" % (name, web_sizes.get(name), desktop_sizes[name]))


def main():
    global SHOTS
    base, desktop_dir, shots = sys.argv[1].rstrip("/"), sys.argv[2], sys.argv[3]
    SHOTS = shots
    os.makedirs(shots, exist_ok=True)
    play_first_task(base, shots)
    phone_layout(base, shots)
    replay(base, desktop_dir)
    if failures:
        print("web browser test FAILED: %d checks" % len(failures))
        sys.exit(1)
    print("web browser test passed")


if __name__ == "__main__":
    main()
