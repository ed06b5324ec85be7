#!/usr/bin/python3
"""Draws the pictures of GVedit, the level editor.

    /usr/bin/python3 tools/make_editor_pictures.py            # writes editor/resources/*.png
    /usr/bin/python3 tools/make_editor_pictures.py --preview /tmp/editor-pictures
                                                  # also a mock arena and the pictures at 4x

The floor, the six barrier tiles and the borders are drawn by the game's own picture code
(tools/make_pictures.py), so a level looks the same in the editor and in the game; the start
markers, the title picture, the odd-value tile and the tile of the cells outside the game's view
are the editor's own; the icon is the editor's
desktop icon (tools/make_desktop_icons.py). Needs Pillow
(Debian package python3-pil).
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_desktop_icons as icons  # noqa: E402
import make_pictures as mp  # noqa: E402
from PIL import Image, ImageDraw  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT_DIR = os.path.join(ROOT, "editor", "resources")

# Editor picture id of each cell value 1..6, and the game's picture for the same value.
BARRIERS = [(146, 164, mp.make_brick), (142, 165, mp.make_stone), (143, 166, mp.make_metal_crate),
            (144, 193, mp.make_crystal), (145, 191, mp.make_wood), (141, 190, mp.make_lava_rock)]

# The start markers: worm colour, heading, vertical, head slot of the worm pieces.
MARKERS = {
    133: ("green", "right"),
    134: ("orange", "left"),
    132: ("blue", "up"),
    135: ("red", "down"),
}
HEAD_SLOT = {"right": 0, "left": 1, "up": 2, "down": 3}


def chevron(direction, colour):
    """A 16 x 16 arrow head pointing `direction`, shaded from the top left, on transparency."""
    base = mp.ramp(mp.WORM_COLOURS[colour])
    img = Image.new("RGBA", (16, 16), (0, 0, 0, 0))
    px = img.load()

    def inside(x, y):
        # drawn pointing right: two arms meeting at the tip (11, 7.5), 3 pixels thick
        u, v = x + 0.5, abs(y + 0.5 - 8.0)
        return v <= 5.0 and 0 <= (u - 4.0) - (5.0 - v) * 0.0 and abs((u - 5.0) - (5.5 - v)) <= 1.6

    mask = [[inside(*mp.transform_dir(direction, X, Y)) for X in range(16)] for Y in range(16)]
    for Y in range(16):
        for X in range(16):
            if mask[Y][X]:
                lit = (X == 0 or not mask[Y][X - 1]) or (Y == 0 or not mask[Y - 1][X])
                dark = (X == 15 or not mask[Y][X + 1]) or (Y == 15 or not mask[Y + 1][X])
                c = base["light"] if lit else base["dark"] if dark else base["mid"]
                px[X, Y] = c + (255,)
            else:
                near = any(0 <= X + dx < 16 and 0 <= Y + dy < 16 and mask[Y + dy][X + dx]
                           for dx in (-1, 0, 1) for dy in (-1, 0, 1))
                if near:
                    px[X, Y] = base["outline"] + (230,)
    return img


def make_marker(colour, direction):
    """Six cells of a start lane: the worm's head on its start cell, arrows where it runs first."""
    vertical = direction in ("up", "down")
    w, h = (16, 96) if vertical else (96, 16)
    tint = mp.WORM_COLOURS[colour]
    img = mp.floor_canvas(w, h)
    px = img.load()
    for y in range(h):
        for x in range(w):
            px[x, y] = mp.mix(px[x, y], tint, 0.22)
    # the lane's edge in the worm's colour, a dotted line
    edge = mp.ramp(tint)["mid"]
    for i in range(0, max(w, h), 2):
        for (x, y) in ((i, 0), (i, h - 1)) if not vertical else ((0, i), (w - 1, i)):
            if 0 <= x < w and 0 <= y < h:
                px[x, y] = edge
    # the start cell: at the lane's back end, the head facing the way the worm sets out
    start = {"right": 0, "left": 5, "up": 5, "down": 0}[direction]
    cells = [start] + [start + k * (1 if start == 0 else -1) for k in range(1, 6)]
    sx, sy = (0, start * 16) if vertical else (start * 16, 0)
    ground = img.crop((sx, sy, sx + 16, sy + 16))
    head = mp.worm_piece(colour, HEAD_SLOT[direction], background=ground)
    img.paste(head.convert("RGB"), (sx, sy))
    arrow = chevron(direction, colour)
    for k, cell in enumerate(cells[1:], start=1):
        x, y = (0, cell * 16) if vertical else (cell * 16, 0)
        faded = arrow.copy()
        alpha = faded.getchannel("A").point(lambda a, k=k: int(a * (1.0 - 0.12 * (k - 1))))
        faded.putalpha(alpha)
        img.paste(faded, (x, y), faded)
    return img


def make_odd_value():
    """A cell value no barrier picture belongs to: black and magenta stripes with a question mark."""
    img = mp.new_rgb(16, 16)
    px = img.load()
    for y in range(16):
        for x in range(16):
            px[x, y] = (230, 0, 200) if (x + y) // 3 % 2 == 0 else (20, 0, 20)
    glyph = mp.GLYPHS["?"]
    ox, oy = 5, 4
    for gy, row in enumerate(glyph):
        for gx, v in enumerate(row):
            if v == "#":
                for dx in (-1, 0, 1):
                    for dy in (-1, 0, 1):
                        x, y = ox + gx + dx, oy + gy + dy
                        if glyph_at(glyph, gx + dx, gy + dy) is False:
                            px[x, y] = (0, 0, 0)
    for gy, row in enumerate(glyph):
        for gx, v in enumerate(row):
            if v == "#":
                px[ox + gx, oy + gy] = (255, 255, 255)
    return img


def make_outside():
    """A cell of the large arena below the game's view (rows 35 and 36): the floor, dimmed and
    crossed by thin diagonal lines, so it reads as out of play."""
    img = mp.FLOOR.convert("RGB").copy()
    px = img.load()
    for y in range(16):
        for x in range(16):
            r, g, b = px[x, y]
            if (x + y) % 8 == 0:
                px[x, y] = (70, 70, 78)
            else:
                px[x, y] = (r * 30 // 100, g * 30 // 100, b * 30 // 100)
    return img


def glyph_at(glyph, gx, gy):
    if 0 <= gy < len(glyph) and 0 <= gx < len(glyph[0]):
        return glyph[gy][gx] == "#"
    return False


def mini_arena(cols, rows, barriers, worm, pointer_cell):
    """A small piece of arena in the game's pictures: wall round it, a few barriers, a worm."""
    img = mp.floor_canvas(cols * 16, rows * 16)
    tiles = {v: maker() for v, (_, _, maker) in enumerate(BARRIERS, start=1)}
    hwall, vwall = mp.wall_panel(False), mp.wall_panel(True)
    for c in range(cols):
        img.paste(hwall, (c * 16, 0))
        img.paste(hwall, (c * 16, (rows - 1) * 16))
    for r in range(rows):
        img.paste(vwall, (0, r * 16))
        img.paste(vwall, ((cols - 1) * 16, r * 16))
    for (c, r), v in barriers.items():
        img.paste(tiles[v], (c * 16, r * 16))
    mp.draw_worm_path(img, "green", worm, ground=img.copy())
    # the cell under the pointer lights up: the next barrier goes there
    c, r = pointer_cell
    d = ImageDraw.Draw(img)
    d.rectangle((c * 16, r * 16, c * 16 + 15, r * 16 + 15), outline=(255, 240, 120))
    d.rectangle((c * 16 + 1, r * 16 + 1, c * 16 + 14, r * 16 + 14), outline=(150, 120, 30))
    return img


def draw_pointer(img, x, y):
    """The mouse pointer, an arrow with its tip at (x, y)."""
    shape = [(0, 0), (0, 13), (3, 10), (6, 16), (8, 15), (5, 9), (10, 9)]
    d = ImageDraw.Draw(img)
    d.polygon([(x + a + 1, y + b + 1) for a, b in shape], fill=(0, 0, 0))
    d.polygon([(x + a, y + b) for a, b in shape], fill=(250, 250, 250), outline=(0, 0, 0))


def make_title():
    w, h = 175, 200
    img = mp.dark_backdrop(w, h, (6, 14, 24), (18, 30, 20), 140, stars=40)
    mp.draw_block_text(img, "GORLIDS", w // 2, 8, 2, (190, 255, 120), (30, 170, 50), (4, 40, 10))
    mp.draw_block_text(img, "VRAKKA", w // 2, 28, 2, (255, 220, 100), (225, 70, 20), (50, 12, 4))
    mp.draw_block_text(img, "LEVEDIT", w // 2, 52, 3, (255, 250, 200), (230, 190, 40),
                       (60, 40, 0))
    barriers = {(2, 1): 1, (3, 1): 1, (4, 1): 1, (2, 2): 1, (8, 2): 4, (8, 3): 4, (7, 4): 3,
                (2, 4): 6}
    worm = mp.path((6, 1), "DDLLL")
    arena = mini_arena(10, 6, barriers, worm, (5, 1))
    img.paste(arena, ((w - 160) // 2, 82))
    draw_pointer(img, (w - 160) // 2 + 5 * 16 + 9, 82 + 16 + 8)
    # A click here only rings the bell: the picture says where a level begins.
    mp.small_text(img, "Start: File > New Level", w // 2, 184, 9, (200, 225, 200))
    return img


def build():
    pics = {}
    for pid, game_id, maker in BARRIERS:
        pics[str(pid)] = maker()
    pics["136"] = mp.FLOOR
    pics["149"] = mp.make_wall_strip(True, 480)
    pics["147"] = mp.make_wall_strip(False, 640)
    for pid, (colour, direction) in MARKERS.items():
        pics[str(pid)] = make_marker(colour, direction)
    pics["140"] = make_title()
    pics["150"] = make_odd_value()
    pics["151"] = make_outside()
    # the window's icon is the editor's desktop icon, each size drawn at its own size
    pics["128"] = icons.editor_icon(48)
    pics["128-32"] = icons.editor_icon(32)
    pics["128-16"] = icons.editor_icon(16)
    return pics


def check_against_game(pics):
    """The barriers, floor and borders must be the game's pixel for pixel."""
    same = [(str(pid), str(game_id)) for pid, game_id, _ in BARRIERS]
    same += [("136", "154"), ("149", "213"), ("147", "214")]
    for mine, theirs in same:
        path = os.path.join(mp.GAME_DIR, theirs + ".png")
        if not os.path.exists(path):
            continue
        game = Image.open(path).convert("RGB")
        if list(game.getdata()) != list(pics[mine].convert("RGB").getdata()):
            sys.exit("picture %s differs from the game's %s" % (mine, theirs))


def preview(pics, outdir):
    os.makedirs(outdir, exist_ok=True)
    for k, img in pics.items():
        img.resize((img.size[0] * 4, img.size[1] * 4), Image.NEAREST).save(
            os.path.join(outdir, "x4_%s.png" % k))
    scr = mp.new_rgb(640, 480)
    for c in range(1, 40):
        for r in range(1, 30):
            scr.paste(pics["136"], (c * 16, r * 16))
    for i, (pid, _, _) in enumerate(BARRIERS):
        scr.paste(pics[str(pid)], ((3 + i) * 16, 3 * 16))
    scr.paste(pics["150"], (10 * 16, 3 * 16))
    scr.paste(pics["149"], (0, 0))
    scr.paste(pics["149"], (624, 0))
    scr.paste(pics["147"], (0, 0))
    scr.paste(pics["147"], (0, 448))
    scr.paste(pics["133"], (288, 224))
    scr.paste(pics["134"], (240, 240))
    scr.resize((1280, 960), Image.NEAREST).save(os.path.join(outdir, "arena.png"))
    big = mp.new_rgb(800, 592)
    for c in range(50):
        for r in range(37):
            big.paste(pics["136" if r < 35 else "151"], (c * 16, r * 16))
    for pid, (x, y) in ((133, (368, 272)), (134, (320, 288)), (132, (352, 192)),
                        (135, (416, 288))):
        big.paste(pics[str(pid)], (x, y))
    big.save(os.path.join(outdir, "large.png"))


def main(argv):
    pics = build()
    check_against_game(pics)
    os.makedirs(OUT_DIR, exist_ok=True)
    for k, img in pics.items():
        mp.save(img, os.path.join(OUT_DIR, k + ".png"))
    print("wrote %d editor pictures to %s" % (len(pics), OUT_DIR))
    if len(argv) > 2 and argv[1] == "--preview":
        preview(pics, argv[2])
        print("preview in", argv[2])


if __name__ == "__main__":
    main(sys.argv)
