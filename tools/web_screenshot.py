#!/usr/bin/env python3
"""Opens a page in Debian's headless Chromium (WebGL 2 on SwiftShader), waits, takes a screenshot
and fails when it is blank (fewer than 16 colours). Chromium is driven over its DevTools pipe
(file descriptors 3 and 4), which needs nothing beyond the standard library.

    tools/web_screenshot.py --url URL --out OUT.png [--seconds S] [--until TEXT] [--size WxH]

With --until, the screenshot is taken --seconds after the page's console first shows TEXT (and
the time until then is printed); it fails when TEXT has not come within 300 s.
"""
import argparse
import base64
import json
import os
import struct
import subprocess
import sys
import tempfile
import time
import zlib

CHROMIUM_FLAGS = ["--headless=new", "--no-sandbox", "--use-angle=swiftshader",
                  "--enable-unsafe-swiftshader", "--hide-scrollbars", "--mute-audio"]


class DevTools:
    """One Chromium over --remote-debugging-pipe: JSON messages ended by a NUL byte."""

    def __init__(self, width, height, profile):
        to_child = os.pipe()
        from_child = os.pipe()

        def wire():
            os.dup2(to_child[0], 3)
            os.dup2(from_child[1], 4)

        self.process = subprocess.Popen(
            ["chromium", *CHROMIUM_FLAGS, f"--window-size={width},{height}",
             f"--user-data-dir={profile}", "--remote-debugging-pipe", "about:blank"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            pass_fds=(3, 4), preexec_fn=wire)
        os.close(to_child[0])
        os.close(from_child[1])
        self.out = os.fdopen(to_child[1], "wb")
        self.inp = os.fdopen(from_child[0], "rb")
        self.next_id = 0
        self.pending = b""
        self.console = []

    def _read(self):
        while b"\0" not in self.pending:
            chunk = self.inp.read1(1 << 16)
            if not chunk:
                raise RuntimeError("Chromium closed its DevTools pipe")
            self.pending += chunk
        message, self.pending = self.pending.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, session=None, **params):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params}
        if session:
            message["sessionId"] = session
        self.out.write(json.dumps(message).encode() + b"\0")
        self.out.flush()
        while True:
            reply = self._read()
            if reply.get("method") == "Runtime.consoleAPICalled":
                args = reply["params"].get("args", [])
                self.console.append(" ".join(str(a.get("value", "")) for a in args))
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise RuntimeError(f"{method}: {reply['error']}")
                return reply.get("result", {})

    def close(self):
        try:
            self.call("Browser.close")
        except (RuntimeError, OSError):
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()


def colours(png):
    """The distinct colours of a sample of an 8-bit RGB or RGBA PNG's pixels."""
    pos, idat = 8, b""
    while pos < len(png):
        length, kind = struct.unpack(">I4s", png[pos:pos + 8])
        body = png[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, _depth, colour = struct.unpack(">IIBB", body[:10])
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    channels = {2: 3, 6: 4}[colour]
    stride = width * channels
    raw = zlib.decompress(idat)
    previous = bytearray(stride)
    found = set()
    for r in range(height):
        kind = raw[r * (stride + 1)]
        row = bytearray(raw[r * (stride + 1) + 1:(r + 1) * (stride + 1)])
        for i in range(stride):
            a = row[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                row[i] = (row[i] + a) & 255
            elif kind == 2:
                row[i] = (row[i] + b) & 255
            elif kind == 3:
                row[i] = (row[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[i] = (row[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        previous = row
        if r % 4 == 0:
            found.update(bytes(row[i:i + 3]) for i in range(0, stride, channels * 4))
    return len(found)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--url", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--seconds", type=float, default=15.0)
    parser.add_argument("--until", default=None)
    parser.add_argument("--size", default="960x540")
    args = parser.parse_args()
    width, height = (int(v) for v in args.size.split("x"))
    with tempfile.TemporaryDirectory() as profile:
        chrome = DevTools(width, height, profile)
        try:
            target = chrome.call("Target.createTarget", url="about:blank")["targetId"]
            session = chrome.call("Target.attachToTarget", targetId=target,
                                  flatten=True)["sessionId"]
            chrome.call("Runtime.enable", session)
            chrome.call("Page.enable", session)
            started = time.monotonic()
            chrome.call("Page.navigate", session, url=args.url)
            waiting_since = started
            if args.until:
                while not any(args.until in line for line in chrome.console):
                    if time.monotonic() - started > 300:
                        chrome.close()
                        sys.exit(f"web: the page never said {args.until!r}")
                    time.sleep(0.1)
                    chrome.call("Runtime.evaluate", session, expression="0")  # reads the console
                waiting_since = time.monotonic()
                print(f"web: {args.until!r} after {waiting_since - started:.1f} s")
            while time.monotonic() - waiting_since < args.seconds:
                time.sleep(0.5)
                chrome.call("Runtime.evaluate", session, expression="0")
            shot = chrome.call("Page.captureScreenshot", session, format="png")
        finally:
            chrome.close()
    png = base64.b64decode(shot["data"])
    with open(args.out, "wb") as f:
        f.write(png)
    for line in chrome.console:
        if any(word in line for word in ("[error]", "[warning]", "internal error", "frame times")):
            print(f"web: page says: {line}")
    found = colours(png)
    if found < 16:
        sys.exit(f"web: the screenshot {args.out} is blank ({found} colours)")
    print(f"web: screenshot {args.out} ({width}x{height}, {found} colours) is not blank")


if __name__ == "__main__":
    main()
