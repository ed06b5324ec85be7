#!/usr/bin/env python3
"""Draws each level file as a small PNG picture, to look the levels over.

Every cell becomes a square of 8 pixels: open floor and the six barrier tiles are the game's own
pictures (game/resources/pictures: 154 floor, 164 165 166 193 191 190 tiles 1..6), shrunk to
half size, or flat colours where a picture is missing or --flat is given; the wall of the normal
arena is grey, the rows of the large arena that are never played are dimmed, and the start lanes
of the worms are tinted in their colours (green, orange, blue, red).

Usage: preview_levels.py [--flat] [LEVEL_DIR [OUTPUT_DIR]]
       (defaults: data/levels beside this tools folder, and /tmp/gv-level-previews)
Writes NAME.png for every NAME.gor and all.png with every level on one sheet.
"""

import os
import struct
import sys
import zlib

CELL = 8
FLOOR = (28, 52, 28)
WALL = (120, 120, 128)
UNPLAYED = (14, 22, 14)
TILES = {
    1: (150, 150, 150),  # stone grey
    2: (176, 96, 48),    # brick
    3: (210, 180, 60),   # sand
    4: (70, 120, 200),   # ice blue
    5: (160, 70, 170),   # violet
    6: (200, 60, 60),    # red
}
OTHER = (255, 255, 255)
WORMS = [(80, 230, 80), (250, 150, 40), (70, 150, 250), (240, 70, 70)]
NORMAL_LANES = [[(c, 14) for c in range(18, 26)], [(c, 15) for c in range(13, 21)]]
LARGE_LANES = [[(c, 17) for c in range(23, 31)], [(c, 18) for c in range(18, 26)],
               [(22, r) for r in range(10, 18)], [(26, r) for r in range(18, 26)]]


FLOOR_PICTURE = 154
TILE_PICTURES = {1: 164, 2: 165, 3: 166, 4: 193, 5: 191, 6: 190}


def read_png(path):
    """Rows of RGB tuples of an 8-bit, non-interlaced grey, RGB or RGBA PNG file; None otherwise."""
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError:
        return None
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    pos, idat, header = 8, b"", None
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    if header is None:
        return None
    width, height, depth, colour, _, _, interlace = header
    channels = {0: 1, 2: 3, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace:
        return None
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev, pos = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[pos], bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else b if pb <= pc else c
                line[i] = (line[i] + pred) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) if channels >= 3
                     else (line[x],) * 3 for x in range(width)])
        prev = line
    return rows


def shrink(picture):
    """A 16 x 16 picture as CELL x CELL, each pixel the mean of the block it covers."""
    if picture is None or len(picture) < 16 or len(picture[0]) < 16:
        return None
    step = 16 // CELL
    out = []
    for y in range(CELL):
        row = []
        for x in range(CELL):
            block = [picture[y * step + j][x * step + i] for j in range(step) for i in range(step)]
            row.append(tuple(sum(px[k] for px in block) // len(block) for k in range(3)))
        out.append(row)
    return out


def load_pictures(picture_dir):
    """{0: floor, 1..6: tiles} as CELL x CELL pictures, for those that can be read."""
    found = {}
    for value, ident in [(0, FLOOR_PICTURE)] + sorted(TILE_PICTURES.items()):
        small = shrink(read_png(os.path.join(picture_dir, f"{ident}.png")))
        if small is not None:
            found[value] = small
    return found


def read_level(path):
    """(arena word, {(column, row): value}) of a level file."""
    with open(path, "rb") as f:
        text = f.read().decode("ascii")
    first, _, rest = text.partition("\n")
    arena = first.rstrip("\r")
    numbers = [int(v) for v in rest.split()]
    if arena == "normal":
        cells = [(c, r) for c in range(1, 40) for r in range(1, 30)]
    else:
        cells = [(c, r) for c in range(0, 50) for r in range(0, 37)]
    return arena, dict(zip(cells, numbers))


def shade(rgb, f):
    return tuple(max(0, min(255, int(v * f))) for v in rgb)


def render(arena, grid, pictures=None):
    """Rows of RGB pixel tuples."""
    pictures = pictures or {}
    cols, rows = (40, 30) if arena == "normal" else (50, 37)
    lanes = NORMAL_LANES if arena == "normal" else LARGE_LANES
    lane_colour = {p: WORMS[i] for i, lane in enumerate(lanes) for p in lane}
    pixels = [[FLOOR] * (cols * CELL) for _ in range(rows * CELL)]
    for c in range(cols):
        for r in range(rows):
            v = grid.get((c, r), 0)
            wall = arena == "normal" and (c in (0, 39) or r >= 28 or r == 0)
            if wall:
                base = WALL if r <= 28 else UNPLAYED
            elif arena == "large" and r >= 35:
                base = shade(TILES.get(v, OTHER), 0.4) if v else UNPLAYED
            elif v:
                base = TILES.get(v, OTHER)
            else:
                base = lane_colour.get((c, r), FLOOR)
                if (c, r) in lane_colour:
                    base = shade(base, 0.55)
            picture = None if wall or (arena == "large" and r >= 35) else pictures.get(v)
            for y in range(CELL):
                for x in range(CELL):
                    colour = base
                    if picture is not None:
                        colour = picture[y][x]
                        if not v and (c, r) in lane_colour:
                            colour = tuple((a + b) // 2 for a, b in zip(colour, base))
                    elif v and not wall:  # a bevel makes each tile stand out
                        if x == 0 or y == 0:
                            colour = shade(base, 1.3)
                        elif x == CELL - 1 or y == CELL - 1:
                            colour = shade(base, 0.6)
                    pixels[r * CELL + y][c * CELL + x] = colour
    for lane in lanes:  # mark each start cell brightly
        c, r = lane[0]
        colour = lane_colour[(c, r)]
        for y in range(2, CELL - 2):
            for x in range(2, CELL - 2):
                pixels[r * CELL + y][c * CELL + x] = colour
    return pixels


def write_png(path, pixels):
    height, width = len(pixels), len(pixels[0])
    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    png = (b"\x89PNG\r\n\x1a\n"
           + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
           + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(png)


def sheet(pictures, per_row=4, gap=8):
    """All pictures on one sheet, left to right, top to bottom."""
    cell_w = max(len(p[0]) for p in pictures) + gap
    cell_h = max(len(p) for p in pictures) + gap
    lines = (len(pictures) + per_row - 1) // per_row
    out = [[(0, 0, 0)] * (cell_w * per_row) for _ in range(cell_h * lines)]
    for i, p in enumerate(pictures):
        ox, oy = (i % per_row) * cell_w, (i // per_row) * cell_h
        for y, row in enumerate(p):
            out[oy + y][ox:ox + len(row)] = row
    return out


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    flat = "--flat" in argv[1:]
    args = [a for a in argv[1:] if a != "--flat"]
    level_dir = args[0] if args else os.path.join(here, "..", "data", "levels")
    out_dir = args[1] if len(args) > 1 else "/tmp/gv-level-previews"
    tiles = {} if flat else load_pictures(
        os.path.join(here, "..", "game", "resources", "pictures"))
    os.makedirs(out_dir, exist_ok=True)

    def order(name):  # lev1..lev9 first, then dm1..dm4, then the rest
        stem = name[:-4]
        digits = "".join(ch for ch in stem if ch.isdigit())
        group = {"lev": 0, "dm": 1}.get(stem.rstrip("0123456789"), 2)
        return (group, int(digits) if digits else 0, stem)

    names = sorted((n for n in os.listdir(level_dir) if n.endswith(".gor")), key=order)
    pictures = []
    for name in names:
        pixels = render(*read_level(os.path.join(level_dir, name)), tiles)
        write_png(os.path.join(out_dir, name[:-4] + ".png"), pixels)
        pictures.append(pixels)
    if pictures:
        write_png(os.path.join(out_dir, "all.png"), sheet(pictures))
    print(f"{len(pictures)} pictures in {out_dir}"
          + ("" if flat else f", drawn with {len(tiles)} of the game's 7 floor and tile pictures"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
