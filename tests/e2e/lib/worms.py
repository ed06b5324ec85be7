"""Which worms a screenshot shows: worms.py SHOT ORIGIN_X ORIGIN_Y COLS ROWS NAME=PIC[,PIC...] ...

Prints the NAME of every group one of whose pictures fills some cell of the COLS x ROWS arena
raster at the origin (only the right half of a cell is compared: a lives figure may cover the
left half of a head).
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pixels import load, region  # noqa: E402  (one reader of pictures for every helper)


def main(argv):
    shot = load(argv[1])
    ox, oy, cols, rows = (int(v) for v in argv[2:6])
    groups = []
    for arg in argv[6:]:
        name, pics = arg.split("=", 1)
        groups.append((name, [region(load(p), 8, 0, 8, 16) for p in pics.split(",")]))
    found = set()
    for c in range(cols):
        for r in range(rows):
            cell = region(shot, ox + c * 16 + 8, oy + r * 16, 8, 16)
            for name, wanted in groups:
                if cell in wanted:
                    found.add(name)
    for name, _ in groups:
        if name in found:
            print(name)


if __name__ == "__main__":
    main(sys.argv)
