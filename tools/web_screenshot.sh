#!/usr/bin/env bash
# Takes a screenshot of the page at URL in Debian's headless Chromium (WebGL 2 on SwiftShader)
# and fails when it is blank: one colour everywhere.
#
#   tools/web_screenshot.sh URL OUT.png [MILLISECONDS]
set -euo pipefail
url="$1"
out="$2"
budget="${3:-20000}"
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
# The virtual time budget lets the page load and play that long before the picture is taken.
timeout 300 chromium --headless=new --no-sandbox --use-angle=swiftshader --enable-unsafe-swiftshader \
  --user-data-dir="$profile" --window-size=960,540 --hide-scrollbars \
  --virtual-time-budget="$budget" --screenshot="$out" "$url" >/dev/null 2>&1
python3 - "$out" <<'PY'
import struct, sys, zlib

# The PNG's pixels without a decoder library: 8-bit RGB or RGBA, its rows unfiltered.
data = open(sys.argv[1], "rb").read()
pos, idat = 8, b""
while pos < len(data):
    length, kind = struct.unpack(">I4s", data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + length]
    if kind == b"IHDR":
        width, height, depth, colour = struct.unpack(">IIBB", body[:10])
    elif kind == b"IDAT":
        idat += body
    pos += 12 + length
channels = {2: 3, 6: 4}[colour]
stride = width * channels
raw = zlib.decompress(idat)
previous = bytearray(stride)
colours = set()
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
        colours.update(bytes(row[i:i + 3]) for i in range(0, stride, channels * 4))
if len(colours) < 16:
    sys.exit(f"web: the page's screenshot {sys.argv[1]} is blank ({len(colours)} colours)")
print(f"web: screenshot {sys.argv[1]} ({width}x{height}, {len(colours)} colours) is not blank")
PY
