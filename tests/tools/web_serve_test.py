#!/usr/bin/env python3
"""tools/web_serve.py: what it serves, with which headers, and what it keeps of posts."""

import base64
import http.client
import os
import subprocess
import sys
import tempfile
import time
import unittest

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "web_serve.py")
PNG = b"\x89PNG\r\n\x1a\n" + b"\0" * 32


class WebServeTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.root = os.path.join(cls.tmp.name, "root")
        cls.out = os.path.join(cls.tmp.name, "posts")
        os.makedirs(os.path.join(cls.root, "sub"))
        for name, data in [("index.html", b"<html></html>"), ("index.wasm", b"\0asm"),
                           ("index.data", b"xx"), ("index.js", b"1;")]:
            with open(os.path.join(cls.root, name), "wb") as f:
                f.write(data)
        with open(os.path.join(cls.tmp.name, "secret.txt"), "wb") as f:
            f.write(b"not served")
        cls.server = subprocess.Popen(
            [sys.executable, TOOL, "--root", cls.root, "--port", "0", "--out", cls.out],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        first = cls.server.stdout.readline()
        cls.port = int(first.rsplit(":", 1)[1].strip().strip("/"))
        cls.server.stdout.readline()  # where posts go

    @classmethod
    def tearDownClass(cls):
        cls.server.terminate()
        cls.server.wait()
        cls.tmp.cleanup()

    def request(self, method, path, body=None, headers=None):
        conn = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        conn.request(method, path, body=body, headers=headers or {})
        response = conn.getresponse()
        data = response.read()
        conn.close()
        return response, data

    def posts(self):
        return sorted(os.listdir(self.out))

    def test_files_go_out_with_their_types_and_are_never_cached(self):
        for path, mime in [("/", "text/html"), ("/index.wasm", "application/wasm"),
                           ("/index.js", "text/javascript"), ("/index.data", "application/octet-stream")]:
            with self.subTest(path=path):
                response, _ = self.request("GET", path)
                self.assertEqual(response.status, 200)
                self.assertTrue(response.getheader("Content-Type").startswith(mime),
                                response.getheader("Content-Type"))
                self.assertIn("no-store", response.getheader("Cache-Control"))

    def test_nothing_outside_the_root_and_no_listing(self):
        for path in ["/../secret.txt", "/%2e%2e/secret.txt", "/sub/", "/sub/../../secret.txt"]:
            with self.subTest(path=path):
                response, data = self.request("GET", path)
                self.assertNotIn(b"not served", data)
                self.assertEqual(response.status, 404)

    def test_posts_are_kept_under_names_of_the_servers_own(self):
        before = set(self.posts())
        response, name = self.request("POST", "/dump?file=../../evil.json", b'{"frame": 3}',
                                      {"Content-Type": "application/json"})
        self.assertEqual(response.status, 200)
        url = b"data:image/png;base64," + base64.b64encode(PNG)
        response, shot = self.request("POST", "/screenshot", url)
        self.assertEqual(response.status, 200)
        added = set(self.posts()) - before
        self.assertEqual(added, {name.decode().strip(), shot.decode().strip()})
        with open(os.path.join(self.out, name.decode().strip()), "rb") as f:
            self.assertEqual(f.read(), b'{"frame": 3}')
        with open(os.path.join(self.out, shot.decode().strip()), "rb") as f:
            self.assertEqual(f.read(), PNG)
        self.assertFalse(os.path.exists(os.path.join(self.tmp.name, "evil.json")))

    def test_refused_posts_leave_nothing(self):
        before = self.posts()
        cases = [
            ("/dump/../../x", b"{}", {}, 404),
            ("/other", b"{}", {}, 404),
            ("/screenshot", b"data:image/png;base64,!!!", {}, 400),
            ("/screenshot", b"data:image/png;base64," + base64.b64encode(b"GIF89a"), {}, 400),
            ("/dump", b"", {"Content-Length": str(65 << 20)}, 413),
        ]
        for path, body, headers, status in cases:
            with self.subTest(path=path, status=status):
                response, _ = self.request("POST", path, body, headers)
                self.assertEqual(response.status, status)
        self.assertEqual(self.posts(), before)

    def test_listens_on_this_machine_alone_by_default(self):
        import socket
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
            try:
                s.connect(("192.0.2.1", 9))
                address = s.getsockname()[0]
            except OSError:
                self.skipTest("no network address besides the loopback")
        if address.startswith("127."):
            self.skipTest("no network address besides the loopback")
        with self.assertRaises(OSError):
            socket.create_connection((address, self.port), timeout=2).close()


if __name__ == "__main__":
    unittest.main()
