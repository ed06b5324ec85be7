"""Films two arenas of the screen: net_film.py SECONDS X1 Y1 X2 Y2 W H PIC[,PIC...]

Grabs the W x H arenas at (X1, Y1) and (X2, Y2) from the display of $DISPLAY as often as it can
for SECONDS, and compares what the two showed, step by step. Each machine draws one picture per
step, and one of the two can run up to a step ahead of the other, so two looks at one moment need
not agree; the order of pictures must. Prints

    HOST CLIENT MATCHED ORDERED TOP_HOST TOP_CLIENT

HOST and CLIENT: the different pictures each arena showed, in the order they came; MATCHED: how
many of the first arena's (but its first and last, which the film may have caught only in part)
the second also showed; ORDERED: "yes" when the second showed those in the same order; TOP_HOST
and TOP_CLIENT: the highest raster row where, in any of its pictures, one of the PICs fills a
cell's right half (-1 for none; the lives figure is drawn over a head's left half): how high the
worm drawn with those pictures got.
"""
import hashlib
import os
import sys
import time

from PIL import ImageGrab

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pixels import load, region  # noqa: E402

CELL = 16


def film(seconds, boxes):
    """The different pictures of each box, in order, as (digest, image) pairs."""
    seen = [[] for _ in boxes]
    left, top = min(b[0] for b in boxes), min(b[1] for b in boxes)
    right, bottom = max(b[2] for b in boxes), max(b[3] for b in boxes)
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        shot = ImageGrab.grab(bbox=(left, top, right, bottom))
        for i, (x1, y1, x2, y2) in enumerate(boxes):
            picture = shot.crop((x1 - left, y1 - top, x2 - left, y2 - top))
            key = hashlib.sha1(picture.tobytes()).digest()
            if not seen[i] or seen[i][-1][0] != key:
                seen[i].append((key, picture))
    return seen


def top_row(pictures, wanted):
    best = -1
    for _, picture in pictures:
        for r in range(picture.height // CELL if best < 0 else best):
            if any(picture.crop((c * CELL + CELL // 2, r * CELL, (c + 1) * CELL, (r + 1) * CELL))
                   .tobytes() in wanted for c in range(picture.width // CELL)):
                best = r
                break
    return best


def main(argv):
    seconds = float(argv[1])
    x1, y1, x2, y2, w, h = (int(v) for v in argv[2:8])
    wanted = {region(load(p), CELL // 2, 0, CELL // 2, CELL) for p in argv[8].split(",")}
    host, client = film(seconds, [(x1, y1, x1 + w, y1 + h), (x2, y2, x2 + w, y2 + h)])
    where = {}
    for i, (key, _) in enumerate(client):
        where.setdefault(key, i)
    places = [where[key] for key, _ in host[1:-1] if key in where]
    ordered = all(a <= b for a, b in zip(places, places[1:]))
    print(len(host), len(client), len(places), "yes" if ordered else "no", top_row(host, wanted),
          top_row(client, wanted))


if __name__ == "__main__":
    main(sys.argv)
