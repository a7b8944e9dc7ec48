#!/usr/bin/env python3
"""Compares two PNG pictures of the same size (8-bit RGB or RGBA, as the game writes them).

Prints the mean difference per channel (0-255) and the share of pixels whose largest channel
difference is over a threshold; exits 1 when that share is over the allowed one."""
import argparse
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    pos, idat, header = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos : pos + 8])
        body = data[pos + 8 : pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError(f"{path}: only 8-bit RGB or RGBA without interlacing is read")
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(b"".join(idat))
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1 : (y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - channels] if x >= channels else 0
            up = previous[x]
            corner = previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                line[x] = (line[x] + pred) & 255
        rows.append(line)
        previous = line
    return width, height, channels, rows


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("first")
    parser.add_argument("second")
    parser.add_argument("--threshold", type=int, default=48, help="a pixel differs above this")
    parser.add_argument("--allowed", type=float, default=0.05, help="share of differing pixels")
    args = parser.parse_args()
    w1, h1, c1, a = read_png(args.first)
    w2, h2, c2, b = read_png(args.second)
    if (w1, h1) != (w2, h2):
        print(f"sizes differ: {w1}x{h1} and {w2}x{h2}")
        return 1
    total, differing = 0, 0
    for y in range(h1):
        ra, rb = a[y], b[y]
        for x in range(w1):
            worst = 0
            for ch in range(3):
                d = abs(ra[x * c1 + ch] - rb[x * c2 + ch])
                total += d
                worst = max(worst, d)
            if worst > args.threshold:
                differing += 1
    mean = total / (w1 * h1 * 3)
    share = differing / (w1 * h1)
    print(f"mean difference {mean:.2f}, {share * 100:.2f}% of pixels differ by more than "
          f"{args.threshold}")
    return 0 if share <= args.allowed else 1


if __name__ == "__main__":
    sys.exit(main())
