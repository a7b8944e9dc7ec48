#!/usr/bin/env python3
"""The browser test: the served browser build played in Debian's headless Chromium.

    tools/web_test.py --url URL [--native KOLVARAN] [--shots DIR] [--keep]

URL is the page as tools/web_serve.py serves it. Chromium gets a profile of its own in a
temporary folder, kept across the page loads of the test so that IndexedDB persists as it would
for a player. The test checks, in order:

1. the menu draws: a screenshot of the page after the menu's frames is not blank;
2. the autoplay bot wins level 1 in the page (its "level 1: won" line), with an input script
   that ends the run;
3. that run's state dump, read back from the page, equals the dump of the native headless run
   of the same options in its game fields (not the log, the sound device or the frame times);
4. the store survives a reload: a new load of the page starts with the progress the level left;
5. a hidden tab pauses the game, and showing it again plays on.

It prints the time to the menu and the level's frame times, and exits 0 when every check
passed, 1 when one failed, 2 when it could not run (no Chromium, no native build).
"""

import argparse
import base64
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

from png_pixels import decode_png

LEVEL_FRAMES = 1800  # the bot wins level 1 at about frame 1700 at 60 frames a second
# The level's input script: it ends the run before its last frames, in the page as natively, so
# a script that did not reach the game shows in the dump's frame.
LEVEL_SCRIPT = "# the bot plays; the script ends the run\nat 1790 quit\n"
MENU_FRAMES = 240
VIEW = (1280, 720)  # the headless run's screen, so that both lay the screen out alike
CHROMIUM_FLAGS = ["--headless=new", "--no-sandbox", "--use-angle=swiftshader",
                  "--enable-unsafe-swiftshader", "--remote-debugging-pipe", "--no-first-run",
                  "--no-default-browser-check", "--disable-background-timer-throttling",
                  "--disable-renderer-backgrounding", "--autoplay-policy=no-user-gesture-required",
                  "--window-size=%d,%d" % VIEW]

# Fields of the dump that say how the run went on this platform rather than what the game did.
PLATFORM_KEYS = {"log", "logDropped"}
PLATFORM_SOUND_KEYS = {"device", "muted"}
# Component fields that follow the drawing: how many renderers the view shows depends on the
# window's graphics preset, which a headless run has not; how many particles an effect holds
# follows its emission times, which the browser's rounding can move across a frame.
DRAWING_FIELDS = {"DrawDistance.shown", "shown", "ParticleEmitter.particles", "particles"}
TOLERANCE = 1e-3  # game numbers: the browser's libm rounds a few functions differently


class Failed(Exception):
    pass


class DevTools:
    """Chromium's DevTools protocol over --remote-debugging-pipe (fd 3 in, fd 4 out)."""

    def __init__(self, chromium, profile):
        to_chrome_r, self._to_chrome = os.pipe()
        self._from_chrome, from_chrome_w = os.pipe()
        # The child's fds 3 and 4 must be the pipe's ends, whatever numbers they have here.
        def place():
            os.dup2(to_chrome_r, 3)
            os.dup2(from_chrome_w, 4)
        self.process = subprocess.Popen(
            [chromium, *CHROMIUM_FLAGS, "--user-data-dir=" + profile, "about:blank"],
            # 3 and 4 kept too: the child's copies, made in place(), must outlive the closing of
            # every other descriptor, which comes after it.
            pass_fds=(3, 4, to_chrome_r, from_chrome_w), preexec_fn=place,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_chrome_r)
        os.close(from_chrome_w)
        self._next = 0
        self._replies = {}
        self._lock = threading.Condition()
        self.errors = []  # the page's uncaught exceptions
        self.console = []  # its console lines, warnings included
        threading.Thread(target=self._read, daemon=True).start()
        self.session = None

    def _read(self):
        buffer = b""
        while True:
            chunk = os.read(self._from_chrome, 1 << 20)
            if not chunk:
                with self._lock:
                    self._replies[None] = True
                    self._lock.notify_all()
                return
            buffer += chunk
            while b"\0" in buffer:
                message, buffer = buffer.split(b"\0", 1)
                data = json.loads(message)
                if "id" in data:
                    with self._lock:
                        self._replies[data["id"]] = data
                        self._lock.notify_all()
                elif data.get("method") == "Runtime.exceptionThrown":
                    details = data["params"]["exceptionDetails"]
                    self.errors.append(details.get("exception", {}).get("description")
                                       or details.get("text"))
                elif data.get("method") == "Runtime.consoleAPICalled":
                    args = data["params"].get("args", [])
                    self.console.append(" ".join(str(a.get("value", a.get("description", "")))
                                                 for a in args))

    def call(self, method, params=None, session=True, timeout=60):
        with self._lock:
            self._next += 1
            ident = self._next
        message = {"id": ident, "method": method, "params": params or {}}
        if session and self.session:
            message["sessionId"] = self.session
        os.write(self._to_chrome, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        with self._lock:
            while ident not in self._replies:
                if None in self._replies:
                    raise Failed("Chromium ended while answering %s" % method)
                left = deadline - time.monotonic()
                if left <= 0:
                    raise Failed("Chromium did not answer %s in %d s" % (method, timeout))
                self._lock.wait(left)
            reply = self._replies.pop(ident)
        if "error" in reply:
            raise Failed("%s: %s" % (method, reply["error"].get("message")))
        return reply.get("result", {})

    def open_page(self):
        targets = self.call("Target.getTargets", session=False)["targetInfos"]
        page = next(t for t in targets if t["type"] == "page")
        self.session = self.call("Target.attachToTarget",
                                 {"targetId": page["targetId"], "flatten": True},
                                 session=False)["sessionId"]
        self.call("Page.enable")
        self.call("Runtime.enable")
        self.call("Emulation.setDeviceMetricsOverride",
                  {"width": VIEW[0], "height": VIEW[1], "deviceScaleFactor": 1, "mobile": False})

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True})
        if "exceptionDetails" in result:
            raise Failed("the page could not evaluate %s" % expression)
        return result["result"].get("value")

    def screenshot(self):
        return base64.b64decode(self.call("Page.captureScreenshot", {"format": "png"})["data"])

    def close(self):
        try:
            self.call("Browser.close", session=False, timeout=10)
        except Failed:
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def png_colours(png):
    """The number of distinct colours of an 8-bit RGB or RGBA PNG (what Chromium writes)."""
    try:
        _, _, channels, rows = decode_png(png, "the screenshot")
    except ValueError as e:
        raise Failed(str(e))
    colours = set()
    for line in rows[::4]:  # every fourth line is plenty to tell a picture from a blank
        for x in range(0, len(line), channels * 4):
            colours.add(bytes(line[x:x + 3]))
    return len(colours)


def game_fields(dump):
    """The dump without what depends on the platform rather than on the game."""
    out = {k: v for k, v in dump.items() if k not in PLATFORM_KEYS}
    out["sound"] = {k: v for k, v in dump.get("sound", {}).items() if k not in PLATFORM_SOUND_KEYS}
    objects, seen = {}, {}
    for o in dump.get("objects", []):
        # Siblings may share a path: the n-th object of a path is matched with the n-th.
        n = seen[o["path"]] = seen.get(o["path"], 0) + 1
        objects["%s#%d" % (o["path"], n)] = {k: v for k, v in o.items() if k not in DRAWING_FIELDS}
    out["objects"] = objects
    return out


def differences(a, b, where="", found=None):
    """Where two dumps differ, numbers within TOLERANCE taken as equal."""
    found = [] if found is None else found
    if isinstance(a, dict) and isinstance(b, dict):
        for key in sorted(set(a) | set(b)):
            if key not in a or key not in b:
                found.append("%s/%s: only in the %s run" % (where, key, "page" if key in a else "native"))
            else:
                differences(a[key], b[key], where + "/" + str(key), found)
    elif isinstance(a, list) and isinstance(b, list) and len(a) == len(b):
        for i, (x, y) in enumerate(zip(a, b)):
            differences(x, y, "%s[%d]" % (where, i), found)
    elif (isinstance(a, (int, float)) and isinstance(b, (int, float))
          and not isinstance(a, bool) and not isinstance(b, bool)):
        if not math.isclose(a, b, rel_tol=TOLERANCE, abs_tol=TOLERANCE):
            found.append("%s: page %r, native %r" % (where, a, b))
    elif a != b:
        found.append("%s: page %r, native %r" % (where, a, b))
    return found


ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))


def find_native(given):
    """The desktop build to compare with; without one, the release build is made."""
    if given:
        return given if os.access(given, os.X_OK) else None
    candidates = [os.path.join(ROOT, "build", p, "kolvaran") for p in ("release", "debug")]
    for c in candidates:
        if os.access(c, os.X_OK):
            return c
    print("web_test: building the desktop game to compare with (cmake --preset release)")
    for step in (["cmake", "--preset", "release"],
                 ["cmake", "--build", "--preset", "release", "--target", "kolvaran"]):
        if subprocess.run(step, cwd=ROOT, stdout=subprocess.DEVNULL).returncode != 0:
            return None
    return candidates[0] if os.access(candidates[0], os.X_OK) else None


def native_dump(kolvaran, args, folder):
    dump = os.path.join(folder, "native.json")
    run = subprocess.run([kolvaran, "--headless", *args, "--data-dir", os.path.join(folder, "data"),
                          "--dump-state", dump], capture_output=True, text=True, timeout=600)
    if run.returncode != 0:
        raise Failed("the native headless run failed (%d): %s" % (run.returncode, run.stderr[-500:]))
    with open(dump) as f:
        return json.load(f)


def load(devtools, url, query, timeout, during=None):
    """Loads the page with these options and waits for its run to end; returns the page's state."""
    devtools.call("Page.navigate", {"url": url + "?" + urllib.parse.urlencode(query)})
    started = time.monotonic()
    while True:
        time.sleep(0.25)
        try:
            state = devtools.evaluate(
                "(() => { const M = window.Module; if (!M) return null; return {exit: M.kolvaranExit,"
                " scenes: M.kolvaranScenes, lines: M.kolvaranLines,"
                " dump: M.kolvaranPosted && M.kolvaranPosted['/dump'],"
                " busy: M.kolvaranPostsPending + (M.kolvaranCopying && M.kolvaranCopying() ? 1 : 0)};"
                " })()")
        except Failed:
            state = None  # the page is still navigating
        if during and state:
            during(state)
        if state and state.get("exit") is not None and state.get("busy") == 0:
            return state
        if time.monotonic() - started > timeout:
            lines = (state or {}).get("lines") or []
            raise Failed("the page did not end its run in %d s; its last lines: %s; its errors: %s"
                         % (timeout, " | ".join(lines[-5:]), " | ".join(devtools.errors[-3:])))


def hide_and_show(devtools, url):
    """Plays the menu in real time, hides the tab, shows it again; returns what went wrong."""
    devtools.call("Page.navigate", {"url": url + "?verbose=1"})
    deadline = time.monotonic() + 120
    while time.monotonic() < deadline:
        time.sleep(0.25)
        try:
            if devtools.evaluate("!!(window.Module && Module.kolvaranScenes.main)"):
                break
        except Failed:
            pass
    else:
        return "the menu did not start in real time"

    def set_hidden(hidden):
        devtools.evaluate(
            "Object.defineProperty(document, 'hidden', {value: %s, configurable: true});"
            "Object.defineProperty(document, 'visibilityState', {value: '%s', configurable: true});"
            "document.dispatchEvent(new Event('visibilitychange')); 0"
            % ("true" if hidden else "false", "hidden" if hidden else "visible"))
        time.sleep(1.0)
        return devtools.evaluate("Module.kolvaranLines.join('\\n')")

    lines = set_hidden(True)
    if "page hidden: paused" not in lines:
        return "hiding the tab did not pause the game"
    lines = set_hidden(False)
    if "page shown: playing" not in lines:
        return "showing the tab again did not resume the game"
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--url", required=True, help="the served page, http://127.0.0.1:PORT/")
    parser.add_argument("--native", help="the desktop build (default: build/release or build/debug)")
    parser.add_argument("--shots", help="write web-menu.png and web-level.png here")
    parser.add_argument("--keep", action="store_true", help="keep the browser profile and dumps")
    args = parser.parse_args()
    url = args.url.split("?")[0]
    chromium = shutil.which("chromium")
    if not chromium:
        print("web_test: no chromium (tools/setup.sh --web installs it)", file=sys.stderr)
        return 2
    kolvaran = find_native(args.native)
    if not kolvaran:
        print("web_test: no native build to compare with (cmake --preset release && "
              "cmake --build --preset release)", file=sys.stderr)
        return 2
    folder = tempfile.mkdtemp(prefix="kolvaran-web-test-")
    failures = []
    devtools = DevTools(chromium, os.path.join(folder, "profile"))
    try:
        devtools.open_page()
        # 1. The menu.
        menu = load(devtools, url, {"frames": MENU_FRAMES, "dump": 1}, timeout=180)
        menu_ms = (menu.get("scenes") or {}).get("main")
        shot = devtools.screenshot()
        colours = png_colours(shot)
        print("web_test: menu shown %s ms after the page began to load; %d colours on screen" %
              ("%.0f" % menu_ms if menu_ms is not None else "?", colours))
        if menu.get("exit") != 0 or colours < 16:
            failures.append("the menu did not draw (exit %s, %d colours)" % (menu.get("exit"), colours))
        if args.shots:
            with open(os.path.join(args.shots, "web-menu.png"), "wb") as f:
                f.write(shot)

        # 2. and 3. The level, won by the bot, against the native run of the same options.
        level_query = {"autoplay": 1, "frames": LEVEL_FRAMES, "dump": 1, "report-frames": 1,
                       "script": LEVEL_SCRIPT}
        level_shot = {}

        def shoot_level(state):
            shown = (state.get("scenes") or {}).get("levels")
            ended = any(l.startswith("level 1:") for l in state.get("lines") or [])
            if shown is None or ended or "png" in level_shot:
                return
            if devtools.evaluate("performance.now()") - shown > 12000:  # into the fight
                level_shot["png"] = devtools.screenshot()

        level = load(devtools, url, level_query, timeout=900, during=shoot_level)
        lines = level.get("lines") or []
        outcome = [l for l in lines if l.startswith("level 1:")]
        timing = [l for l in lines if l.startswith("frame times:") or l.startswith("frame work:")]
        print("web_test: %s" % (outcome[0] if outcome else "no outcome line for level 1"))
        for line in timing or ["no frame times"]:
            print("web_test: the level in the page: %s" % line)
        if not outcome or not outcome[0].startswith("level 1: won"):
            failures.append("the bot did not win level 1 in the page")
        if level.get("exit") != 0:
            failures.append("the level's run ended with exit %s" % level.get("exit"))
        if args.shots and "png" in level_shot:
            with open(os.path.join(args.shots, "web-level.png"), "wb") as f:
                f.write(level_shot["png"])
        page_dump = json.loads(level["dump"]) if level.get("dump") else None
        # The native runs play the page's loads in the same order on one data folder: the
        # level starts from what the menu left.
        native_dump(kolvaran, ["--frames", str(MENU_FRAMES)], folder)
        script = os.path.join(folder, "level.script")
        with open(script, "w") as f:
            f.write(LEVEL_SCRIPT)
        native = native_dump(kolvaran, ["--autoplay", "--frames", str(LEVEL_FRAMES),
                                        "--script", script], folder)
        if page_dump is None:
            failures.append("the page posted no dump")
        else:
            found = differences(game_fields(page_dump), game_fields(native))
            print("web_test: the page's dump and the native one differ in %d game fields" % len(found))
            for line in found[:20]:
                print("  " + line)
            if found:
                failures.append("the dumps differ in %d game fields" % len(found))
        if args.keep and page_dump is not None:
            with open(os.path.join(folder, "page.json"), "w") as f:
                json.dump(page_dump, f)

        # 4. A reload starts with the progress the level left.
        again = load(devtools, url, {"frames": 2, "dump": 1}, timeout=180)
        reloaded = json.loads(again["dump"])["prefs"] if again.get("dump") else None
        left = page_dump["prefs"] if page_dump else None
        print("web_test: progress after the level %s; after a reload %s" % (left, reloaded))
        if not left or reloaded != left:
            failures.append("the reload did not bring back the level's progress")

        # 5. A hidden tab.
        problem = hide_and_show(devtools, url)
        print("web_test: a hidden tab %s" % ("pauses and resumes the game" if not problem else
                                             "does not: " + problem))
        if problem:
            failures.append(problem)
    except Failed as e:
        failures.append(str(e))
    finally:
        devtools.close()
        if args.keep:
            print("web_test: kept %s" % folder)
        else:
            shutil.rmtree(folder, ignore_errors=True)
    for f in failures:
        print("web_test: FAILED: " + f)
    print("web_test: %s" % ("passed" if not failures else "failed"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
