#!/usr/bin/env python3
"""Draws resources/logo.png: the vendor wordmark in white capitals with a small
emblem between the words, on a transparent background (625 x 51, 8-bit RGBA).

The letters are polylines on a small grid, stroked with an anti-aliased pen,
so the artwork needs nothing beyond the standard library and is reproducible.
"""

import math
import pathlib
import struct
import zlib

WIDTH, HEIGHT = 625, 51
CAP_HEIGHT = 30.0
LETTER_WIDTH = 20.0
STROKE = 4.2
TRACKING = 9.0

# Glyphs on a grid 0..4 wide, 0..6 high (y down). Each is a list of strokes.
GLYPHS = {
    "F": [[(4, 0), (0, 0), (0, 6)], [(0, 3), (3, 3)]],
    "A": [[(0, 6), (2, 0), (4, 6)], [(0.7, 4), (3.3, 4)]],
    "R": [[(0, 6), (0, 0), (3, 0), (4, 0.8), (4, 2.2), (3, 3), (0, 3)], [(2, 3), (4, 6)]],
    "O": [[(1, 0), (3, 0), (4, 1), (4, 5), (3, 6), (1, 6), (0, 5), (0, 1), (1, 0)]],
    "W": [[(0, 0), (1, 6), (2, 2.5), (3, 6), (4, 0)]],
    "G": [[(4, 1), (3, 0), (1, 0), (0, 1), (0, 5), (1, 6), (3, 6), (4, 5), (4, 3.2), (2.3, 3.2)]],
    "T": [[(0, 0), (4, 0)], [(2, 0), (2, 6)]],
    "E": [[(4, 0), (0, 0), (0, 6), (4, 6)], [(0, 3), (3, 3)]],
    "P": [[(0, 6), (0, 0), (3, 0), (4, 0.8), (4, 2.4), (3, 3.2), (0, 3.2)]],
    "L": [[(0, 0), (0, 6), (4, 6)]],
    "U": [[(0, 0), (0, 5), (1, 6), (3, 6), (4, 5), (4, 0)]],
    "I": [[(2, 0), (2, 6)]],
    "N": [[(0, 6), (0, 0), (4, 6), (4, 0)]],
    "S": [[(4, 0.8), (3, 0), (1, 0), (0, 0.8), (0, 2.2), (1, 3), (3, 3), (4, 3.8), (4, 5.2), (3, 6), (1, 6), (0, 5.2)]],
}


def segments_of_word(word, x0, y0):
    scale_x = LETTER_WIDTH / 4.0
    scale_y = CAP_HEIGHT / 6.0
    segs = []
    x = x0
    for ch in word:
        for stroke in GLYPHS[ch]:
            pts = [(x + px * scale_x, y0 + py * scale_y) for px, py in stroke]
            segs.extend(zip(pts, pts[1:]))
        x += LETTER_WIDTH + TRACKING
    return segs, x - TRACKING


def word_width(word):
    return len(word) * LETTER_WIDTH + (len(word) - 1) * TRACKING


def emblem_segments(cx, cy, r):
    # A diamond gate: an outlined rhombus with a vertical bar through it.
    top, right, bottom, left = (cx, cy - r), (cx + r, cy), (cx, cy + r), (cx - r, cy)
    outline = [top, right, bottom, left, top]
    segs = list(zip(outline, outline[1:]))
    segs.append(((cx, cy - r * 0.45), (cx, cy + r * 0.45)))
    return segs


def distance_to_segment(px, py, a, b):
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length2))
    qx, qy = ax + t * dx, ay + t * dy
    return math.hypot(px - qx, py - qy)


def render(segments):
    alpha = bytearray(WIDTH * HEIGHT)
    half = STROKE / 2.0
    for a, b in segments:
        x_min = max(0, int(min(a[0], b[0]) - half - 2))
        x_max = min(WIDTH - 1, int(max(a[0], b[0]) + half + 2))
        y_min = max(0, int(min(a[1], b[1]) - half - 2))
        y_max = min(HEIGHT - 1, int(max(a[1], b[1]) + half + 2))
        for y in range(y_min, y_max + 1):
            for x in range(x_min, x_max + 1):
                d = distance_to_segment(x + 0.5, y + 0.5, a, b)
                coverage = max(0.0, min(1.0, half + 0.5 - d))
                value = int(round(coverage * 255))
                index = y * WIDTH + x
                if value > alpha[index]:
                    alpha[index] = value
    return alpha


def png_bytes(alpha):
    rows = bytearray()
    for y in range(HEIGHT):
        rows.append(0)
        for x in range(WIDTH):
            rows.extend((255, 255, 255, alpha[y * WIDTH + x]))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def main():
    first, second = "FARROWGATE", "PLUGINS"
    gap = 56.0
    total = word_width(first) + gap + word_width(second)
    x0 = (WIDTH - total) / 2.0
    y0 = (HEIGHT - CAP_HEIGHT) / 2.0
    segs, end_first = segments_of_word(first, x0, y0)
    segs += emblem_segments(end_first + gap / 2.0, HEIGHT / 2.0, 11.0)
    more, _ = segments_of_word(second, end_first + gap, y0)
    segs += more
    out = pathlib.Path(__file__).resolve().parents[2] / "resources" / "logo.png"
    out.write_bytes(png_bytes(render(segs)))
    print(f"{out.name}: {out.stat().st_size} bytes")


if __name__ == "__main__":
    main()
