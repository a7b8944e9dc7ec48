#!/usr/bin/env python3
"""Serves the browser build (build/web) to this machine, and keeps what its page posts.

    tools/web_serve.py --root DIR [--port PORT] [--host HOST] [--out DIR]

Files under DIR go out with their MIME types (.wasm as application/wasm, which the browser's
streaming compile wants) and headers that stop any caching, so a rebuilt page is always the one
played. The page's POST /dump (a state dump, JSON) and POST /screenshot (a PNG data URL) are
written under the output folder (printed at start) as dump-N.json and screenshot-N.png, N
counting up from 1; nothing of the request names a file on disk. Bodies past their caps are
refused with 413.

Only this machine is served unless --host says otherwise: --host 0.0.0.0 opens the page to the
local network (a phone on the same Wi-Fi), which also lets anyone there post files.
"""

import argparse
import base64
import http.server
import itertools
import mimetypes
import os
import socket
import socketserver
import sys
import tempfile
import threading
import urllib.parse

MAX_DUMP_BYTES = 64 << 20  # a level's dump with its log lines is a few MB
MAX_SCREENSHOT_BYTES = 16 << 20
PNG_DATA_URL = b"data:image/png;base64,"
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".json": "application/json",
    ".png": "image/png",
    ".jpg": "image/jpeg",
    ".css": "text/css; charset=utf-8",
    ".txt": "text/plain; charset=utf-8",
    ".ico": "image/x-icon",
}


def decode_screenshot(body):
    """The PNG bytes of a data URL, or None when it is not one."""
    body = body.strip()
    if not body.startswith(PNG_DATA_URL):
        return None
    try:
        png = base64.b64decode(body[len(PNG_DATA_URL):], validate=True)
    except ValueError:
        return None
    return png if png.startswith(PNG_SIGNATURE) else None


def make_handler(root, out_dir):
    counter = itertools.count(1)
    lock = threading.Lock()

    class Handler(http.server.SimpleHTTPRequestHandler):
        server_version = "kolvaran-web"
        extensions_map = {**mimetypes.types_map, **TYPES, "": "application/octet-stream"}

        def __init__(self, *args, **kwargs):
            super().__init__(*args, directory=root, **kwargs)

        def end_headers(self):
            self.send_header("Cache-Control", "no-store, no-cache, must-revalidate, max-age=0")
            self.send_header("Pragma", "no-cache")
            self.send_header("Expires", "0")
            self.send_header("X-Content-Type-Options", "nosniff")
            super().end_headers()

        def list_directory(self, path):
            self.send_error(404, "no listing")
            return None

        def guess_type(self, path):
            return TYPES.get(os.path.splitext(path)[1].lower()) or super().guess_type(path)

        def log_message(self, fmt, *args):
            sys.stderr.write("web_serve: %s %s\n" % (self.address_string(), fmt % args))

        def reply(self, status, text):
            body = (text + "\n").encode()
            self.send_response(status)
            self.send_header("Content-Type", "text/plain; charset=utf-8")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def do_POST(self):
            path = urllib.parse.urlsplit(self.path).path
            caps = {"/dump": MAX_DUMP_BYTES, "/screenshot": MAX_SCREENSHOT_BYTES}
            if path not in caps:
                self.reply(404, "only /dump and /screenshot take posts")
                return
            try:
                length = int(self.headers.get("Content-Length", ""))
            except ValueError:
                self.reply(411, "a post needs its Content-Length")
                return
            if length < 0 or length > caps[path]:
                self.reply(413, "a post to %s holds at most %d bytes" % (path, caps[path]))
                self.close_connection = True
                return
            body = self.rfile.read(length)
            if len(body) != length:
                self.reply(400, "the post ended early")
                return
            if path == "/screenshot":
                data = decode_screenshot(body)
                if data is None:
                    self.reply(400, "a screenshot is a PNG data URL")
                    return
                kind, suffix = "screenshot", ".png"
            else:
                data, kind, suffix = body, "dump", ".json"
            with lock:
                name = "%s-%d%s" % (kind, next(counter), suffix)
                with open(os.path.join(out_dir, name), "wb") as f:
                    f.write(data)
            sys.stdout.write("web_serve: wrote %s\n" % os.path.join(out_dir, name))
            sys.stdout.flush()
            self.reply(200, name)

    return Handler


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def network_address():
    """This machine's address on its local network, as a phone there would reach it."""
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        try:
            s.connect(("192.0.2.1", 9))  # no packet is sent: this only picks the route
            return s.getsockname()[0]
        except OSError:
            return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", required=True, help="the folder served (build/web)")
    parser.add_argument("--port", type=int, default=8023, help="0 picks a free port")
    parser.add_argument("--host", default="127.0.0.1",
                        help="the address listened on; 0.0.0.0 opens it to the local network")
    parser.add_argument("--out", help="where posts are written (default: a new temporary folder)")
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    if not os.path.isdir(root):
        print("web_serve: no folder %s to serve" % root, file=sys.stderr)
        return 2
    out_dir = os.path.abspath(args.out) if args.out else tempfile.mkdtemp(prefix="kolvaran-web-posts-")
    os.makedirs(out_dir, exist_ok=True)
    try:
        server = Server((args.host, args.port), make_handler(root, out_dir))
    except OSError as e:
        print("web_serve: cannot listen on %s:%d (%s)" % (args.host, args.port, e.strerror),
              file=sys.stderr)
        return 1
    port = server.server_address[1]
    shown = "127.0.0.1" if args.host in ("127.0.0.1", "localhost") else args.host
    if shown in ("0.0.0.0", ""):
        shown = network_address() or "0.0.0.0"
        print("web_serve: open to the local network: a phone on it plays at http://%s:%d/" %
              (shown, port))
    print("web_serve: serving %s on http://%s:%d/" % (root, shown, port))
    print("web_serve: posts go to %s" % out_dir)
    sys.stdout.flush()
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
