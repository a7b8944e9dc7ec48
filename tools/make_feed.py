#!/usr/bin/env python3
"""Makes the promotion feed bundled with the game: assets/feed/games.json (the strip's
"buttons" and the interstitial panel's "interstitial"), assets/feed/exit.json (the exit panel's
games) and a 256 x 256 PNG picture for each of the maker's other games, drawn from shapes with
a fixed look per game. Standard library only; run it from anywhere, then commit the output."""

import json
import math
import pathlib
import struct
import zlib

ROOT = pathlib.Path(__file__).resolve().parent.parent / "assets" / "feed"
SIZE = 256
STORE = "market://details?id=com.velmoraworks."

# name, picture file, store id, two background colours, emblem colour, emblem
GAMES = [
    ("Sky Courier", "skycourier", (40, 110, 200), (150, 210, 250), (250, 250, 250), "rotor"),
    ("Harbor Tanks", "harbortanks", (30, 60, 70), (70, 140, 150), (240, 200, 60), "tank"),
    ("Night Drift", "nightdrift", (20, 10, 40), (120, 30, 120), (255, 90, 160), "road"),
    ("Mech Arena", "mecharena", (70, 20, 20), (200, 80, 40), (250, 230, 200), "mech"),
    ("Reef Diver", "reefdiver", (0, 50, 90), (0, 160, 170), (255, 220, 120), "bubbles"),
    ("Orchard Rescue", "orchardrescue", (40, 90, 30), (160, 210, 90), (220, 40, 40), "apple"),
]

# 5 x 7 capitals for the title line.
FONT = {
    "A": "01110100011000111111100011000110001", "B": "11110100011111010001100011000111110",
    "C": "01110100011000010000100001000101110", "D": "11110100011000110001100011000111110",
    "E": "11111100001111010000100001000011111", "F": "11111100001111010000100001000010000",
    "G": "01110100011000010111100011000101111", "H": "10001100011111110001100011000110001",
    "I": "01110001000010000100001000010001110", "K": "10001100101110010010100101000110001",
    "L": "10000100001000010000100001000011111", "M": "10001110111010110001100011000110001",
    "N": "10001110011010110011100011000110001", "O": "01110100011000110001100011000101110",
    "P": "11110100011111010000100001000010000", "R": "11110100011111010100100101000110001",
    "S": "01111100000111000001000011000111110", "T": "11111001000010000100001000010000100",
    "U": "10001100011000110001100011000101110", "V": "10001100011000110001100010101000100",
    "Y": "10001100010101000100001000010000100", " ": "0" * 35,
}


def png(pixels):
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def emblem_hit(kind, x, y):
    cx, cy = x - 128, y - 110
    r = math.hypot(cx, cy)
    if kind == "rotor":
        return (abs(cy) < 8 and abs(cx) < 90) or r < 22 or (abs(cx) < 6 and 0 < cy < 60)
    if kind == "tank":
        return (abs(cx) < 60 and 0 < cy < 40) or (abs(cx) < 30 and -20 < cy <= 0) or (
            abs(cy + 10) < 6 and 0 < cx < 90)
    if kind == "road":
        return abs(cx - cy * 0.4) < 40 - cy * 0.2 and abs(cy) < 70 and not (
            abs(cx - cy * 0.4) < 4 and (cy // 12) % 2 == 0)
    if kind == "mech":
        return (abs(cx) < 26 and -60 < cy < -20) or (abs(cx) < 44 and -20 <= cy < 30) or (
            22 < abs(cx) < 40 and 30 <= cy < 75)
    if kind == "bubbles":
        return any(abs(math.hypot(x - bx, y - by) - br) < 4 for bx, by, br in
                   ((100, 140, 30), (160, 90, 22), (130, 60, 12), (175, 150, 10)))
    if kind == "apple":
        return r < 55 or (abs(cx - 6) < 5 and -80 < cy < -50)
    return False


def title_hit(title, x, y):
    scale, top = min(4, (SIZE - 16) // (len(title) * 6)), 200
    width = len(title) * 6 * scale
    left = (SIZE - width) // 2
    if not (top <= y < top + 7 * scale) or not (left <= x < left + width):
        return False
    col, row = (x - left) // scale, (y - top) // scale
    letter, bit = title[col // 6], col % 6
    return bit < 5 and FONT.get(letter, FONT[" "])[row * 5 + bit] == "1"


def picture(title, low, high, ink, kind):
    rows = []
    for y in range(SIZE):
        t = y / (SIZE - 1)
        base = [round(low[i] * (1 - t) + high[i] * t) for i in range(3)]
        row = []
        for x in range(SIZE):
            colour = base
            if emblem_hit(kind, x, y):
                colour = ink
            if title_hit(title.upper(), x, y):
                colour = (255, 255, 255)
            if x < 4 or y < 4 or x >= SIZE - 4 or y >= SIZE - 4:
                colour = ink
            row.extend(colour)
        rows.append(row)
    return png(rows)


def entry(game):
    _, key = game[0], game[1]
    return {"image": "pictures/" + key + ".png", "filename": "/velmora_" + key + ".jpg",
            "link": STORE + key}


def main():
    (ROOT / "pictures").mkdir(parents=True, exist_ok=True)
    for title, key, low, high, ink, kind in GAMES:
        (ROOT / "pictures" / (key + ".png")).write_bytes(picture(title, low, high, ink, kind))
    games = {"buttons": [entry(g) for g in GAMES],
             "interstitial": [entry(g) for g in GAMES[1:5]]}
    exits = {"interstitial": [entry(g) for g in (GAMES[0], GAMES[3], GAMES[5])]}
    (ROOT / "games.json").write_text(json.dumps(games, indent=2) + "\n")
    (ROOT / "exit.json").write_text(json.dumps(exits, indent=2) + "\n")


if __name__ == "__main__":
    main()
