"""Whether the four worms of a screenshot stay apart for eyes without red or green cones:
colour_blind.py SHOT ORIGIN_X ORIGIN_Y COLS ROWS PICTURES_DIR OFFSET

Finds a body cell of each worm in the COLS x ROWS arena raster at the origin: one that shows the
worm's horizontal body picture, or its vertical one (turned to lie the same way), under the ids of
the plain pictures plus OFFSET. Each cell is seen through the colour matrices that simulate
deuteranopia and protanopia (Machado, Oliveira and Fernandes, 2009, severity 1, on linear RGB).
Two worms are apart when their cells differ in colour (a mean difference of 45 of 255 per
channel) or in pattern (the cells' lightness, each scaled to its own mean and spread, differing
by 0.3 on average). Prints each pair's figures; status 1 when a worm is not found or two are not
apart.
"""
import itertools
import os
import statistics
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pixels import load, region  # noqa: E402

MATRICES = {
    "deuteranopia": [[0.367322, 0.860646, -0.227968], [0.280085, 0.672501, 0.047413],
                     [-0.011820, 0.042940, 0.968881]],
    "protanopia": [[0.152286, 1.052583, -0.204868], [0.114503, 0.786281, 0.099216],
                   [-0.003882, -0.048116, 1.051998]],
}
# Body horizontal, body vertical.
BODIES = {"green": (149, 148), "orange": (201, 200), "blue": (222, 221), "red": (234, 233)}
COLOUR_APART, PATTERN_APART = 45.0, 0.3


def linear(v):
    v /= 255.0
    return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4


def encoded(v):
    v = min(1.0, max(0.0, v))
    return 255.0 * (v * 12.92 if v <= 0.0031308 else 1.055 * v ** (1 / 2.4) - 0.055)


def seen(cell, matrix):
    out = []
    for p in cell:
        rgb = [linear(c) for c in p[:3]]
        out.append(tuple(encoded(sum(matrix[i][j] * rgb[j] for j in range(3))) for i in range(3)))
    return out


def colour_difference(a, b):
    return sum(abs(x - y) for p, q in zip(a, b) for x, y in zip(p, q)) / (len(a) * 3)


def pattern(cell):
    light = [0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2] for p in cell]
    mean, spread = statistics.mean(light), statistics.pstdev(light) or 1.0
    return [(v - mean) / spread for v in light]


def pattern_difference(a, b):
    return sum(abs(x - y) for x, y in zip(pattern(a), pattern(b))) / len(a)


def pixels_of(cell):
    return [tuple(cell[i:i + 3]) for i in range(0, len(cell), 3)]


def transposed(cell):
    return [cell[(i % 16) * 16 + i // 16] for i in range(256)]


def main(argv):
    shot = load(argv[1])
    ox, oy, cols, rows = (int(v) for v in argv[2:6])
    folder, offset = argv[6], int(argv[7])
    pictures = {name: [region(load(os.path.join(folder, "%d.png" % (pid + offset))), 0, 0, 16, 16)
                       for pid in ids] for name, ids in BODIES.items()}
    cells = {}
    for c in range(cols):
        for r in range(rows):
            cell = region(shot, ox + c * 16, oy + r * 16, 16, 16)
            for name, (across, down) in pictures.items():
                if name not in cells and cell == across:
                    cells[name] = pixels_of(cell)
                elif name not in cells and cell == down:
                    cells[name] = transposed(pixels_of(cell))
    missing = [name for name in BODIES if name not in cells]
    if missing:
        print("no body cell of the %s worm in the screenshot" % ", ".join(missing))
        return 1
    apart = True
    for eye, matrix in MATRICES.items():
        looks = {name: seen(cell, matrix) for name, cell in cells.items()}
        for a, b in itertools.combinations(BODIES, 2):
            colour = colour_difference(looks[a], looks[b])
            shape = pattern_difference(looks[a], looks[b])
            ok = colour >= COLOUR_APART or shape >= PATTERN_APART
            apart = apart and ok
            print("%s %s-%s colour %.1f pattern %.2f%s" % (eye, a, b, colour, shape,
                                                           "" if ok else " TOO ALIKE"))
    return 0 if apart else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
