"""Two arenas of one screenshot side by side: net_arenas.py SHOT X1 Y1 X2 Y2 W H PIC[,PIC...]

Prints "same" or "differ" (the W x H arenas at (X1, Y1) and (X2, Y2) pixel for pixel), then for
each arena the topmost raster row where one of the pictures fills a cell's right half (-1 for
none): where the orange worm has got to.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pixels import load, region  # noqa: E402


def top_row(shot, ox, oy, w, h, wanted):
    for r in range(h // 16):
        for c in range(w // 16):
            if region(shot, ox + c * 16 + 8, oy + r * 16, 8, 16) in wanted:
                return r
    return -1


def main(argv):
    shot = load(argv[1])
    x1, y1, x2, y2, w, h = (int(v) for v in argv[2:8])
    wanted = [region(load(p), 8, 0, 8, 16) for p in argv[8].split(",")]
    same = region(shot, x1, y1, w, h) == region(shot, x2, y2, w, h)
    print("same" if same else "differ", top_row(shot, x1, y1, w, h, wanted),
          top_row(shot, x2, y2, w, h, wanted))


if __name__ == "__main__":
    main(sys.argv)
