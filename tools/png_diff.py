#!/usr/bin/env python3
"""Compares two PNG pictures of the same size (8-bit RGB or RGBA, as the game writes them).

Prints the mean difference per channel (0-255) and the share of pixels whose largest channel
difference is over a threshold; exits 1 when that share is over the allowed one."""
import argparse
import sys

from png_pixels import decode_png


def read_png(path):
    with open(path, "rb") as f:
        return decode_png(f.read(), path)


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
