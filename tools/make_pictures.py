#!/usr/bin/python3
"""Draws every picture of Gorlids Vrakka and of Nuke.

    /usr/bin/python3 tools/make_pictures.py            # writes the PNGs
    /usr/bin/python3 tools/make_pictures.py --preview /tmp
                                                   # also a contact sheet and a mock arena

Writes game/resources/pictures/<id>.png and nuke/resources/<id>.png, relative to the
repository root. Everything is drawn here from code (pixel grids, vector shapes and a
small block font); the random generators have fixed seeds, so every run gives the same
files. Needs Pillow (Debian package python3-pil).

Light comes from the top left in every picture.
"""

import math
import os
import random
import sys

import pictures_frontend

try:
    from PIL import Image, ImageDraw, ImageFont
except ImportError:
    sys.exit("make_pictures.py needs Pillow: apt-get install python3-pil, then run it "
             "with /usr/bin/python3")

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GAME_DIR = os.path.join(ROOT, "game", "resources", "pictures")
NUKE_DIR = os.path.join(ROOT, "nuke", "resources")
FONT_DIR = "/usr/share/fonts/truetype/dejavu"


# ----------------------------------------------------------------------------------------
# Colour helpers

def clamp(v, lo=0, hi=255):
    return max(lo, min(hi, int(round(v))))


def mix(a, b, t):
    return tuple(clamp(a[i] + (b[i] - a[i]) * t) for i in range(3))


def scale(c, f):
    return tuple(clamp(v * f) for v in c[:3])


def add(c, d):
    return tuple(clamp(v + d) for v in c[:3])


WHITE = (255, 255, 255)
BLACK = (0, 0, 0)


def ramp(base, outline=None):
    """Five tones of one material: outline, dark, mid, light, highlight."""
    return {
        "outline": outline if outline else scale(base, 0.28),
        "dark": scale(base, 0.62),
        "mid": tuple(base),
        "light": mix(base, WHITE, 0.35),
        "hi": mix(base, WHITE, 0.72),
    }


def new_rgb(w, h, colour=BLACK):
    return Image.new("RGB", (w, h), colour)


# ----------------------------------------------------------------------------------------
# Floor: a dark earthy stone tile, low in contrast so that 40 x 30 copies show no grid.

FLOOR_BASE = (64, 54, 45)


def periodic_noise(rng, size, lattice):
    """Smooth value noise that wraps around at the tile's edges."""
    grid = [[rng.random() for _ in range(lattice)] for _ in range(lattice)]
    out = [[0.0] * size for _ in range(size)]
    for y in range(size):
        for x in range(size):
            fx = x * lattice / size
            fy = y * lattice / size
            x0, y0 = int(fx), int(fy)
            tx, ty = fx - x0, fy - y0
            tx = tx * tx * (3 - 2 * tx)
            ty = ty * ty * (3 - 2 * ty)
            a = grid[y0 % lattice][x0 % lattice]
            b = grid[y0 % lattice][(x0 + 1) % lattice]
            c = grid[(y0 + 1) % lattice][x0 % lattice]
            d = grid[(y0 + 1) % lattice][(x0 + 1) % lattice]
            out[y][x] = (a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty
    return out


def make_floor():
    rng = random.Random(154)
    n1 = periodic_noise(rng, 16, 4)
    n2 = periodic_noise(rng, 16, 8)
    img = new_rgb(16, 16)
    px = img.load()
    for y in range(16):
        for x in range(16):
            v = (n1[y][x] - 0.5) * 8 + (n2[y][x] - 0.5) * 5 + rng.uniform(-2.0, 2.0)
            c = (FLOOR_BASE[0] + v, FLOOR_BASE[1] + v * 0.92, FLOOR_BASE[2] + v * 0.8)
            px[x, y] = tuple(clamp(t) for t in c)
    # two small, flat pebbles: lit at the top left, shaded at the bottom right
    for (x, y, w, h) in [(2, 3, 2, 1), (11, 10, 2, 2)]:
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                px[xx % 16, yy % 16] = add(px[xx % 16, yy % 16], 4)
        px[(x + w) % 16, (y + h) % 16] = add(px[(x + w) % 16, (y + h) % 16], -5)
        px[(x + w - 1) % 16, (y + h) % 16] = add(px[(x + w - 1) % 16, (y + h) % 16], -4)
    return img


FLOOR = make_floor()


def floor_canvas(w, h):
    """The floor tile repeated over w x h pixels (from the tile's top-left corner)."""
    img = new_rgb(w, h)
    for y in range(0, h, 16):
        for x in range(0, w, 16):
            img.paste(FLOOR, (x, y))
    return img


# ----------------------------------------------------------------------------------------
# Mask shading: a mask on an extended canvas gets rim light at the top left, shade at the
# bottom right and a dark outline; the canvas reaches past the cell so that pieces that
# continue into the next cell are shaded as if they went on.

PAD = 6


def blur_mask(mask, n, r=2):
    out = [[0.0] * n for _ in range(n)]
    for y in range(n):
        for x in range(n):
            s = 0
            cnt = 0
            for dy in range(-r, r + 1):
                for dx in range(-r, r + 1):
                    yy, xx = y + dy, x + dx
                    if 0 <= yy < n and 0 <= xx < n:
                        s += mask[yy][xx]
                    else:
                        s += mask[min(max(yy, 0), n - 1)][min(max(xx, 0), n - 1)]
                    cnt += 1
            out[y][x] = s / cnt
    return out


def shade_mask(mask, n):
    """Tone names for every pixel of an n x n canvas mask (None outside)."""
    b = blur_mask(mask, n)
    tones = [[None] * n for _ in range(n)]
    for y in range(n):
        for x in range(n):
            if not mask[y][x]:
                continue
            edge = False
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                xx, yy = x + dx, y + dy
                if 0 <= xx < n and 0 <= yy < n and not mask[yy][xx]:
                    edge = True
            if edge:
                tones[y][x] = "outline"
                continue
            gx = b[y][min(x + 1, n - 1)] - b[y][max(x - 1, 0)]
            gy = b[min(y + 1, n - 1)][x] - b[max(y - 1, 0)][x]
            s = (gx + gy) * 0.7071
            if s > 0.30:
                tones[y][x] = "hi"
            elif s > 0.10:
                tones[y][x] = "light"
            elif s < -0.24:
                tones[y][x] = "dark"
            else:
                tones[y][x] = "mid"
    return tones


def transform_dir(direction, X, Y):
    """Maps a screen pixel of a piece facing `direction` to the piece drawn facing right."""
    if direction == "right":
        return X, Y
    if direction == "left":
        return 15 - X, 15 - Y
    if direction == "up":
        return 15 - Y, X
    return Y, 15 - X  # down


# ----------------------------------------------------------------------------------------
# Worms. Every piece is described facing right (moving right, the band running along x)
# as a function of the canonical pixel; the other directions are rotations of it.

WORM_COLOURS = {
    "green": (40, 215, 40),
    "orange": (255, 112, 40),
    "blue": (48, 88, 240),
    "red": (225, 28, 28),
    "grey": (200, 200, 204),
    "yellow": (250, 214, 30),
}
# marking band of the middle segment (a clitellum in a lighter, warmer tone)
WORM_BAND = {
    "green": (170, 250, 90),
    "orange": (255, 190, 120),
    "blue": (130, 170, 255),
    "red": (255, 130, 110),
    "grey": (238, 238, 240),
    "yellow": (255, 250, 170),
}

BAND_LO, BAND_HI = 1, 14  # rows of the 14 pixel thick body band


def in_band(x, y):
    return BAND_LO <= y <= BAND_HI


def head_shape(x, y):
    if x < 6:
        return in_band(x, y)
    dx = (x + 0.5 - 6.5) / 9.0
    dy = (y + 0.5 - 8.0) / 7.7
    return dx * dx + dy * dy <= 1.0 or (x < 9 and in_band(x, y))


def tail_shape(x, y):
    # moving right: the worm goes on to the right, the tail tapers to a point on the left
    if x >= 11:
        return in_band(x, y)
    t = (x + 0.5 - 0.3) / 11.0
    if t <= 0:
        return False
    h = 7.0 * (t ** 0.55)
    return abs(y + 0.5 - 8.0) < h


def piece_pixels(kind, direction, colour, background, transparent=False, figure_face=False):
    """One 16 x 16 worm piece. `kind`: head, middle, tail, body. `figure_face`: a head of the
    arena, where the game writes the worm's lives (see FIGURE_FACE)."""
    n = 16 + 2 * PAD
    shape = {"head": head_shape, "tail": tail_shape}.get(kind, in_band)
    mask = [[False] * n for _ in range(n)]
    canon = [[None] * n for _ in range(n)]
    for Y in range(n):
        for X in range(n):
            x, y = transform_dir(direction, X - PAD, Y - PAD)
            canon[Y][X] = (x, y)
            mask[Y][X] = shape(x, y)
    tones = shade_mask(mask, n)
    base = ramp(WORM_COLOURS[colour])
    band = ramp(WORM_BAND[colour], outline=base["outline"])
    img = Image.new("RGBA", (16, 16), (0, 0, 0, 0))
    px = img.load()
    bg = background.load() if background is not None else None
    for Y in range(16):
        for X in range(16):
            cy, cx = Y + PAD, X + PAD
            x, y = canon[cy][cx]
            t = tones[cy][cx]
            if t is None:
                if transparent:
                    # a soft shadow on whatever lies below
                    if mask[cy - 1][cx - 1]:
                        px[X, Y] = (0, 0, 0, 90)
                    continue
                c = bg[X, Y]
                if mask[cy - 1][cx - 1] or mask[cy - 1][cx] and mask[cy][cx - 1]:
                    c = scale(c, 0.58)
                px[X, Y] = c + (255,)
                continue
            pal = base
            if kind == "middle" and 3 <= x <= 12 and t != "outline":
                pal = band
            c = pal[t]
            if t != "outline":
                # segment rings: a crease at the right (or bottom) end of a cell wherever
                # the worm goes on into the next cell, so every joint has exactly one
                horizontal = direction in ("left", "right")
                if horizontal and X == 15 and mask[cy][cx + 1] and 3 <= Y <= 12:
                    c = pal["dark"]
                if not horizontal and Y == 15 and mask[cy + 1][cx] and 3 <= X <= 12:
                    c = pal["dark"]
                if kind == "middle" and x in (3, 12) and 3 <= y <= 12:
                    c = base["dark"]
            px[X, Y] = c + (255,)
    if kind == "head":
        draw_face(px, direction, colour)
        if figure_face and colour in FIGURE_FACE:
            darken_figure_face(px, lambda X, Y: tones[Y + PAD][X + PAD] is not None, colour)
    return img


# The game writes a worm's lives at the top left of its head (a bold digit of about 7 x 11
# pixels from (1, 3)), in the worm's own lives colour: bright green for the green worm, a burnt
# orange for the orange one, a light grey for a bonus worm on its grey head. On those heads the
# skin behind the figure is a darker face, whichever way the head looks, so that the figure
# stands out; the blue and red worms' figures are dark and read on their bright heads as they are.
FIGURE_FACE = {"green": 0.30, "orange": 0.24, "grey": 0.34}
FIGURE_BOX = (0, 2, 8, 14)  # columns and rows of the face, inclusive


def darken_figure_face(px, on_worm, colour):
    x0, y0, x1, y1 = FIGURE_BOX
    f = FIGURE_FACE[colour]
    for Y in range(y0, y1 + 1):
        for X in range(x0, x1 + 1):
            if not on_worm(X, Y):
                continue
            # a rounded patch: its corners and its rim only half as dark
            corner = (X in (x0, x1)) + (Y in (y0, y1))
            t = f if corner == 0 else (f + 1) / 2 if corner == 1 else 0.82
            px[X, Y] = scale(px[X, Y], t) + (255,)


def draw_face(px, direction, colour):
    """Eyes looking ahead and a mouth at the front of a head facing `direction`."""
    base = ramp(WORM_COLOURS[colour])

    def put(x, y, c):
        # (x, y) in the canonical head (facing right) -> screen pixel
        if direction == "right":
            X, Y = x, y
        elif direction == "left":
            X, Y = 15 - x, 15 - y
        elif direction == "up":
            X, Y = y, 15 - x
        else:
            X, Y = 15 - y, x
        px[X, Y] = c + (255,)

    eye_white = (250, 250, 245)
    pupil = (10, 10, 20)
    for ey in (4, 10):
        for ex in (8, 9, 10):
            for dy in (0, 1):
                put(ex, ey + dy, eye_white)
        put(11, ey, pupil)
        put(11, ey + 1, pupil)
        put(10, ey + (1 if ey == 4 else 0), pupil)
        put(7, ey, base["dark"])
        put(7, ey + 1, base["dark"])
    # mouth: a dark slit at the nose with corners turned back
    mouth = scale(base["outline"], 0.7)
    put(14, 7, mouth)
    put(14, 8, mouth)
    put(13, 6, mouth)
    put(13, 9, mouth)
    put(15, 7, (150, 20, 30))
    put(15, 8, (150, 20, 30))


SLOTS = [("head", "right"), ("head", "left"), ("head", "up"), ("head", "down"),
         ("middle", "up"), ("middle", "right"),
         ("tail", "right"), ("tail", "left"), ("tail", "up"), ("tail", "down"),
         ("body", "up"), ("body", "right")]

WORM_SETS = {
    "green": [144, 143, 145, 142, 146, 147, 152, 151, 153, 150, 148, 149],
    "orange": [196, 195, 197, 205, 198, 199, 204, 203, 194, 202, 200, 201],
    "blue": [217, 216, 218, 226, 219, 220, 225, 224, 215, 223, 221, 222],
    "red": [229, 228, 230, 238, 231, 232, 237, 236, 227, 235, 233, 234],
    "grey": [241, 240, 242, 250, 243, 244, 249, 248, 239, 247, 245, 246],
    "yellow": [179, 178, 180, 188, 181, 182, 187, 186, 177, 185, 183, 184],
}


def worm_piece(colour, slot, background=FLOOR, transparent=False, figure_face=False):
    kind, direction = SLOTS[slot]
    return piece_pixels(kind, direction, colour, background, transparent, figure_face)


# Worm markings, for players who tell the worms' colours apart badly: each worm's body carries a
# pattern of its own in a dark shade of its colour (stripes green, dots orange, rings blue, red
# plain), so that the worms differ in light and dark as well as in hue. The heads stay clear for
# the lives figure; the gate tiles take their worm's pattern. The marked pictures have the ids of
# the plain ones plus MARKED_OFFSET.
MARKED_OFFSET = 1000
MARK_WORMS = False  # the pictures with worms in them (title, splash, menus) drawn marked
MARKINGS = {"green": "stripes", "orange": "dots", "blue": "rings", "red": "plain"}
GATE_COLOURS = {"green": 311, "orange": 312, "blue": 313, "red": 310}


def marked_at(pattern, x, y):
    if pattern == "stripes":
        return (x + y) % 6 in (0, 1)
    if pattern == "dots":
        return x % 5 in (1, 2) and y % 5 in (1, 2)
    if pattern == "rings":
        return 2.4 <= math.hypot(x - 7.5, y - 7.5) <= 4.0
    return False


def mark(img, inside, pattern):
    out = img.copy()
    px = out.load()
    for y in range(16):
        for x in range(16):
            if inside(x, y) and marked_at(pattern, x, y):
                px[x, y] = scale(px[x, y][:3], 0.38) + px[x, y][3:]
    return out


def marked_worm_piece(colour, slot, piece, pattern=None):
    if slot < 4:  # a head
        return piece
    shape = worm_piece(colour, slot, background=None, transparent=True).load()
    return mark(piece, lambda x, y: shape[x, y][3] == 255, pattern or MARKINGS[colour])


# ----------------------------------------------------------------------------------------
# Food: a red apple with a leaf

def make_food():
    s = 8
    big = Image.new("RGBA", (16 * s, 16 * s), (0, 0, 0, 0))
    d = ImageDraw.Draw(big)
    body = (206, 24, 30)
    d.ellipse((2.2 * s, 3.6 * s, 8.6 * s, 14.2 * s), fill=body)
    d.ellipse((7.2 * s, 3.6 * s, 13.8 * s, 14.2 * s), fill=body)
    d.ellipse((4.5 * s, 5.0 * s, 11.5 * s, 14.6 * s), fill=body)
    img = downsample_rgba(big, s)
    shaded = shade_sprite(img, ramp(body), highlight=[(5, 6), (5, 7), (6, 6)])
    px = shaded.load()
    stem = (92, 56, 24)
    px[8, 2] = stem + (255,)
    px[8, 3] = stem + (255,)
    px[7, 4] = scale(body, 0.3) + (255,)
    leaf = ramp((60, 170, 40))
    for (x, y, t) in [(9, 2, "light"), (10, 1, "light"), (11, 1, "mid"), (10, 2, "mid"),
                      (11, 2, "mid"), (12, 1, "dark"), (12, 2, "dark"), (9, 3, "outline"),
                      (10, 3, "dark"), (11, 3, "outline"), (13, 1, "outline"),
                      (10, 0, "outline"), (11, 0, "outline")]:
        px[x, y] = leaf[t] + (255,)
    return on_floor(shaded, 16)


def downsample_rgba(big, s):
    w, h = big.size[0] // s, big.size[1] // s
    out = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    bp = big.load()
    op = out.load()
    for y in range(h):
        for x in range(w):
            counts = {}
            filled = 0
            for yy in range(y * s, y * s + s):
                for xx in range(x * s, x * s + s):
                    p = bp[xx, yy]
                    if p[3] > 0:
                        filled += 1
                        counts[p] = counts.get(p, 0) + 1
            if filled * 2 >= s * s:
                op[x, y] = max(counts.items(), key=lambda kv: kv[1])[0]
    return out


def shade_sprite(img, pal, highlight=(), outline=True):
    """Flat sprite -> rim light at the top left, shade at the bottom right, outline."""
    w, h = img.size
    src = img.load()
    out = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    dst = out.load()

    def filled(x, y):
        return 0 <= x < w and 0 <= y < h and src[x, y][3] > 0

    for y in range(h):
        for x in range(w):
            if not filled(x, y):
                continue
            if not filled(x - 1, y) or not filled(x, y - 1):
                dst[x, y] = pal["light"] + (255,)
            elif not filled(x + 1, y) or not filled(x, y + 1) or not filled(x + 1, y + 1):
                dst[x, y] = pal["dark"] + (255,)
            else:
                dst[x, y] = pal["mid"] + (255,)
    for (x, y) in highlight:
        dst[x, y] = pal["hi"] + (255,)
    if outline:
        for y in range(h):
            for x in range(w):
                if filled(x, y):
                    continue
                if filled(x - 1, y) or filled(x + 1, y) or filled(x, y - 1) or filled(x, y + 1):
                    dst[x, y] = pal["outline"] + (255,)
    return out


def on_floor(sprite, size, shadow=True, ground=None):
    """Composes an RGBA sprite on the floor tile, with a drop shadow to the bottom right."""
    bg = ground.copy() if ground is not None else floor_canvas(size, size)
    px = bg.load()
    sp = sprite.load()
    w, h = sprite.size
    if shadow:
        for y in range(size):
            for x in range(size):
                sx, sy = x - 1, y - 1
                if 0 <= sx < w and 0 <= sy < h and sp[sx, sy][3] > 0:
                    if not (x < w and y < h and sp[x, y][3] > 0):
                        px[x, y] = scale(px[x, y], 0.55)
    for y in range(min(h, size)):
        for x in range(min(w, size)):
            p = sp[x, y]
            if p[3] == 255:
                px[x, y] = p[:3]
            elif p[3] > 0:
                px[x, y] = mix(px[x, y], p[:3], p[3] / 255)
    return bg


# ----------------------------------------------------------------------------------------
# Barrier tiles: six materials that tile seamlessly when barriers stand side by side

def make_brick():
    rng = random.Random(164)
    img = new_rgb(16, 16)
    px = img.load()
    mortar = (96, 84, 74)
    mortar_dark = (66, 56, 50)
    for row in range(4):
        y0 = row * 4
        offset = 0 if row % 2 == 0 else 4
        for b in range(3):
            bx = (b * 8 + offset) % 16
            tint = rng.uniform(-14, 14)
            base = (156 + tint, 62 + tint * 0.5, 42 + tint * 0.3)
            for yy in range(3):
                for xx in range(7):
                    x = (bx + xx) % 16
                    y = y0 + yy
                    c = base
                    if yy == 0 or xx == 0:
                        c = mix(base, (240, 160, 120), 0.32)
                    if yy == 2 or xx == 6:
                        c = scale(base, 0.72)
                    c = add(c, rng.uniform(-6, 6))
                    px[x, y] = tuple(clamp(t) for t in c)
                px[(bx + 7) % 16, y0 + yy] = mortar_dark if yy > 0 else mortar
            for xx in range(8):
                px[(bx + xx) % 16, y0 + 3] = mortar if xx < 7 else mortar_dark
    return img


def make_stone():
    rng = random.Random(165)
    img = new_rgb(16, 16)
    px = img.load()
    base = (132, 134, 142)
    for y in range(16):
        for x in range(16):
            c = add(base, rng.uniform(-9, 9))
            if x <= 1 or y <= 1:
                c = add(c, 40 if (x == 0 or y == 0) else 24)
            if x >= 14 or y >= 14:
                c = scale(c, 0.55 if (x == 15 or y == 15) else 0.74)
            px[x, y] = c
    px[0, 15] = scale(base, 0.7)
    px[15, 0] = scale(base, 0.85)
    # a hairline crack
    for (x, y) in [(5, 4), (6, 5), (6, 6), (7, 7), (8, 7), (9, 8), (9, 9), (10, 10)]:
        px[x, y] = scale(base, 0.5)
        px[x + 1, y] = add(base, 22)
    return img


def make_metal_crate():
    img = new_rgb(16, 16)
    px = img.load()
    plate = (118, 130, 146)
    frame_l = (200, 210, 222)
    for y in range(16):
        for x in range(16):
            c = plate
            # brushed plate
            c = add(c, ((x * 7 + y * 3) % 5) - 2)
            px[x, y] = c
    # diagonal braces
    for i in range(2, 14):
        for (x, y) in ((i, i), (i, 15 - i)):
            px[x, y] = (168, 178, 192)
            if y + 1 < 14:
                px[x, y + 1] = (80, 88, 102)
    # frame
    for i in range(16):
        px[i, 0] = frame_l
        px[0, i] = frame_l
        px[i, 1] = (160, 170, 184)
        px[1, i] = (160, 170, 184)
        px[i, 15] = (40, 46, 56)
        px[15, i] = (40, 46, 56)
        px[i, 14] = (76, 84, 98)
        px[14, i] = (76, 84, 98)
    px[15, 0] = (120, 126, 140)
    px[0, 15] = (120, 126, 140)
    # rivets
    for (x, y) in ((3, 3), (12, 3), (3, 12), (12, 12)):
        px[x, y] = (235, 240, 248)
        px[x + 1, y] = (150, 158, 172)
        px[x, y + 1] = (150, 158, 172)
        px[x + 1, y + 1] = (50, 56, 66)
    return img


def make_crystal():
    img = new_rgb(16, 16)
    px = img.load()
    deep = (24, 40, 92)
    for y in range(16):
        for x in range(16):
            px[x, y] = deep
    # a cut gem: facets by the quadrant around the centre, lit from the top left
    facet = {
        "tl": (150, 240, 255), "tr": (70, 190, 235), "bl": (50, 150, 215),
        "br": (26, 96, 170), "top": (200, 250, 255), "left": (110, 220, 250),
        "right": (40, 130, 200), "bottom": (22, 80, 150), "table": (120, 225, 250),
    }
    for y in range(16):
        for x in range(16):
            cx, cy = x - 7.5, y - 7.5
            if abs(cx) + abs(cy) > 9.2:
                continue  # corners stay deep blue
            if abs(cx) <= 2.5 and abs(cy) <= 2.5:
                f = "table"
            elif abs(cy) <= abs(cx) - 0.01:
                f = "left" if cx < 0 else "right"
            else:
                f = "top" if cy < 0 else "bottom"
            if abs(cx) > 2.5 and abs(cy) > 2.5:
                f = ("t" if cy < 0 else "b") + ("l" if cx < 0 else "r")
            px[x, y] = facet[f]
    # facet edges
    for y in range(16):
        for x in range(16):
            cx, cy = x - 7.5, y - 7.5
            if abs(abs(cx) + abs(cy) - 9.0) < 0.6:
                px[x, y] = (12, 24, 60)
    for (x, y) in [(5, 5), (10, 5), (5, 10), (10, 10)]:
        px[x, y] = (230, 255, 255) if (x, y) == (5, 5) else (30, 110, 180)
    px[6, 6] = WHITE
    px[4, 3] = (250, 255, 255)
    px[3, 4] = (200, 250, 255)
    # the block's own bevel
    for i in range(16):
        px[i, 0] = (60, 80, 150)
        px[0, i] = (60, 80, 150)
        px[i, 15] = (10, 18, 46)
        px[15, i] = (10, 18, 46)
    return img


def make_wood():
    rng = random.Random(191)
    img = new_rgb(16, 16)
    px = img.load()
    for plank in range(4):
        y0 = plank * 4
        tint = rng.uniform(-12, 12)
        base = (164 + tint, 108 + tint * 0.8, 52 + tint * 0.5)
        phase = rng.uniform(0, 6.28)
        for yy in range(4):
            for x in range(16):
                g = math.sin(x * 0.9 + phase + yy * 1.7) * 8
                c = (base[0] + g, base[1] + g * 0.8, base[2] + g * 0.5)
                if yy == 0:
                    c = mix(c, (250, 210, 150), 0.3)
                if yy == 3:
                    c = scale(c, 0.5)
                px[x, y0 + yy] = tuple(clamp(t) for t in c)
        # a knot or a seam, and nails
        seam = (plank * 5 + 3) % 16
        for yy in range(3):
            px[seam, y0 + yy] = scale(base, 0.55)
        px[(seam + 1) % 16, y0] = mix(base, WHITE, 0.3)
        for nx in ((seam + 3) % 16, (seam + 11) % 16):
            px[nx, y0 + 1] = (60, 52, 48)
            px[nx, y0 + 2] = (40, 30, 26)
    return img


def make_lava_rock():
    rng = random.Random(190)
    img = new_rgb(16, 16)
    px = img.load()
    noise = periodic_noise(rng, 16, 4)
    for y in range(16):
        for x in range(16):
            v = noise[y][x]
            c = (44 + v * 26, 34 + v * 16, 34 + v * 12)
            px[x, y] = add(c, rng.uniform(-4, 4))
    # glowing cracks (wrapping, so that they run on into the next lava cell)
    cracks = [[(0, 9), (2, 9), (3, 8), (5, 8), (6, 7), (7, 6), (8, 6), (9, 5), (10, 5),
               (11, 4), (12, 4), (13, 3), (15, 3)],
              [(6, 7), (6, 9), (7, 10), (7, 11), (8, 12), (8, 13), (9, 14), (9, 15)],
              [(11, 4), (12, 6), (13, 7), (14, 9), (15, 10)],
              [(9, 0), (9, 1), (10, 2), (10, 3)]]
    for crack in cracks:
        pts = []
        for a, b in zip(crack, crack[1:]):
            steps = max(abs(b[0] - a[0]), abs(b[1] - a[1]))
            for i in range(steps + 1):
                pts.append((round(a[0] + (b[0] - a[0]) * i / steps),
                            round(a[1] + (b[1] - a[1]) * i / steps)))
        for (x, y) in pts:
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                q = ((x + dx) % 16, (y + dy) % 16)
                px[q] = mix(px[q], (190, 60, 10), 0.45)
        for (x, y) in pts:
            px[x % 16, y % 16] = (255, 150, 20)
    for (x, y) in [(6, 7), (11, 4), (3, 8), (8, 12)]:
        px[x, y] = (255, 236, 120)
    # rock lumps lit from the top left
    for (x, y) in [(2, 2), (3, 2), (2, 3), (12, 10), (13, 10), (4, 12), (13, 0)]:
        px[x, y] = add(px[x, y], 26)
    for (x, y) in [(4, 4), (3, 4), (14, 12), (5, 14), (14, 2)]:
        px[x, y] = scale(px[x, y], 0.6)
    return img


# ----------------------------------------------------------------------------------------
# Walls: green sound barrier panels, (11, 100, 69) the panels' face colour, the same
# colour as the background of the score text drawn on the top wall.

WALL = (11, 100, 69)


def wall_panel(vertical):
    """One 16 x 16 panel; ribs run along the wall."""
    img = new_rgb(16, 16, WALL)
    px = img.load()
    light = (44, 146, 106)
    lighter = (76, 176, 132)
    dark = (6, 64, 44)
    darker = (2, 36, 24)
    for a in range(16):
        for b in range(16):
            # a: position along the wall, b: across it
            x, y = (b, a) if vertical else (a, b)
            c = WALL
            if b in (5, 10):
                c = (8, 84, 58)
            elif b in (6, 11):
                c = (20, 116, 82)
            if a == 0:
                c = light
            if a == 15:
                c = dark
            if b == 0:
                c = lighter
            if b == 15:
                c = darker
            if b == 14 and 0 < a < 15:
                c = dark
            px[x, y] = c
    # panel bolts, lit from the top left
    for (x, y) in ((2, 2), (12, 12)) if vertical else ((2, 2), (12, 12)):
        px[x, y] = (120, 210, 170)
        px[x + 1, y + 1] = (4, 50, 34)
    return img


def make_wall_strip(vertical, length):
    tile = wall_panel(vertical)
    img = new_rgb(16, length) if vertical else new_rgb(length, 16)
    for i in range(0, length, 16):
        img.paste(tile, (0, i) if vertical else (i, 0))
    return img


# ----------------------------------------------------------------------------------------
# Gate tiles: glowing portal squares, and the black closed gate

def make_gate(colour):
    img = new_rgb(16, 16)
    px = img.load()
    for y in range(16):
        for x in range(16):
            cx, cy = x - 7.5, y - 7.5
            d = max(abs(cx), abs(cy))  # 0.5 .. 7.5
            r = math.hypot(cx, cy)
            ang = math.atan2(cy, cx)
            swirl = 0.5 + 0.5 * math.sin(ang * 2 + r * 1.1)
            t = 1 - d / 7.5
            glow = t ** 0.8
            c = mix(scale(colour, 0.25), colour, min(1, glow * 1.6))
            c = mix(c, WHITE, max(0, glow - 0.55) * 1.8 + swirl * 0.18 * glow)
            if d >= 7:
                c = scale(colour, 0.22)
            elif d >= 6:
                c = mix(scale(colour, 0.5), WHITE, 0.1)
            px[x, y] = c
    for i in range(1, 15):
        px[i, 1] = mix(colour, WHITE, 0.45)
        px[1, i] = mix(colour, WHITE, 0.45)
    return img


# ----------------------------------------------------------------------------------------
# Insects: vector shapes facing up around the cell centre, turned by multiples of 45
# degrees, rasterised 8 times larger and sampled down to crisp pixels; legs are one
# pixel lines; shading and outline are done afterwards, so light stays at the top left.

SS = 8


def ellipse_poly(cx, cy, rx, ry, rot=0.0, n=28):
    pts = []
    cr, sr = math.cos(rot), math.sin(rot)
    for i in range(n):
        a = 2 * math.pi * i / n
        x, y = rx * math.cos(a), ry * math.sin(a)
        pts.append((cx + x * cr - y * sr, cy + x * sr + y * cr))
    return pts


def rotate_pts(pts, angle, cx=8.0, cy=8.0):
    c, s = math.cos(angle), math.sin(angle)
    return [(cx + x * c - y * s, cy + x * s + y * c) for (x, y) in pts]


def render_insect(parts, legs, palette, angle, extra=None):
    """parts: [(role, polygon points relative to the centre)]; legs: [(p0, p1, ...)]."""
    roles = list(palette.keys())
    big = Image.new("L", (16 * SS, 16 * SS), 0)
    d = ImageDraw.Draw(big)
    for role, pts in parts:
        rp = rotate_pts(pts, angle)
        d.polygon([(x * SS, y * SS) for (x, y) in rp], fill=roles.index(role) + 1)
    bp = big.load()
    sprite = Image.new("RGBA", (16, 16), (0, 0, 0, 0))
    sp = sprite.load()
    label = [[0] * 16 for _ in range(16)]
    priority = {r: palette[r].get("weight", 1.0) for r in roles}
    for y in range(16):
        for x in range(16):
            counts = {}
            filled = 0
            for yy in range(y * SS, y * SS + SS):
                for xx in range(x * SS, x * SS + SS):
                    v = bp[xx, yy]
                    if v:
                        filled += 1
                        counts[v] = counts.get(v, 0) + 1
            if filled * 100 >= SS * SS * 42:
                best = max(counts.items(), key=lambda kv: kv[1] * priority[roles[kv[0] - 1]])
                label[y][x] = best[0]

    def lab(x, y):
        return label[y][x] if 0 <= x < 16 and 0 <= y < 16 else 0

    for y in range(16):
        for x in range(16):
            L = label[y][x]
            if not L:
                continue
            pal = palette[roles[L - 1]]
            if pal.get("flat"):
                c = pal["mid"]
            elif not lab(x - 1, y) or not lab(x, y - 1):
                c = pal["light"]
            elif not lab(x + 1, y) or not lab(x, y + 1):
                c = pal["dark"]
            else:
                c = pal["mid"]
            a = pal.get("alpha", 255)
            sp[x, y] = c + (a,)
    # outline around the whole body
    outline = palette[roles[0]]["outline"]
    body = [[label[y][x] != 0 for x in range(16)] for y in range(16)]
    solid = [[label[y][x] != 0 for x in range(16)] for y in range(16)]
    for y in range(16):
        for x in range(16):
            if solid[y][x]:
                continue
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                xx, yy = x + dx, y + dy
                if 0 <= xx < 16 and 0 <= yy < 16 and body[yy][xx]:
                    sp[x, y] = outline + (255,)
                    break
    # legs and feelers: one pixel lines under the body
    leg_img = Image.new("RGBA", (16, 16), (0, 0, 0, 0))
    ld = ImageDraw.Draw(leg_img)
    for leg in legs:
        colour = palette["legs"]["mid"] if "legs" in palette else outline
        rp = rotate_pts(leg, angle)
        ld.line([(math.floor(x), math.floor(y)) for (x, y) in rp], fill=colour + (255,))
    lp = leg_img.load()
    for y in range(16):
        for x in range(16):
            if sp[x, y][3] == 0 and lp[x, y][3]:
                sp[x, y] = lp[x, y]
    if extra:
        extra(sp, label, roles, angle)
    return sprite


def facing_angle(facing):
    # facing 5 is up; numbers grow clockwise, 45 degrees apart
    return ((facing - 5) % 8) * math.pi / 4


def insect_on_floor(sprite, size):
    return on_floor(sprite, size, shadow=True, ground=floor_canvas(size, size))


def mirror(pts):
    return [(-x, y) for (x, y) in pts]


def both_sides(leg):
    return [leg, mirror(leg)]


def ladybug(frame):
    pal = {
        "shell": dict(ramp((222, 34, 26), outline=(30, 10, 10))),
        "head": dict(ramp((58, 54, 64), outline=(30, 10, 10))),
        "spot": dict(ramp((30, 22, 26)), flat=True, weight=1.25),
        "seam": dict(ramp((120, 14, 14)), flat=True, weight=1.1),
        "eye": dict(ramp((240, 240, 230)), flat=True, weight=3.0),
        "legs": {"mid": (22, 16, 16)},
    }
    parts = [
        ("head", ellipse_poly(0, -5.2, 3.1, 2.3)),
        ("shell", ellipse_poly(0, 1.1, 5.6, 5.9)),
        ("seam", [(-0.5, -4.4), (0.5, -4.4), (0.5, 6.9), (-0.5, 6.9)]),
        ("spot", ellipse_poly(-2.9, -0.4, 1.05, 1.05)),
        ("spot", ellipse_poly(2.9, -0.4, 1.05, 1.05)),
        ("spot", ellipse_poly(-2.5, 3.9, 1.0, 1.0)),
        ("spot", ellipse_poly(2.5, 3.9, 1.0, 1.0)),
        ("eye", ellipse_poly(-1.8, -5.6, 0.62, 0.62)),
        ("eye", ellipse_poly(1.8, -5.6, 0.62, 0.62)),
    ]
    s = 1 if frame == 0 else -1
    legs = []
    for i, (y0, y1) in enumerate(((-2.5, -4.6), (0.6, 0.8), (3.6, 6.0))):
        k = s if i % 2 == 0 else -s
        legs.append([(-4.6, y0), (-7.4, y1 - 1.8 * k)])
        legs.append([(4.6, y0), (7.4, y1 + 1.8 * k)])
    legs += [[(-1.0, -6.6), (-2.2, -7.6)], [(1.0, -6.6), (2.2, -7.6)]]

    def shine(sp, label, roles, angle):
        # a glint on the shell at its top-left, fixed on screen
        cx, cy = rotate_pts([(0, 1.0)], angle)[0]
        x, y = int(cx - 3), int(cy - 3)
        for (xx, yy) in ((x, y), (x + 1, y), (x, y + 1)):
            if 0 <= xx < 16 and 0 <= yy < 16 and label[yy][xx] == roles.index("shell") + 1:
                sp[xx, yy] = pal["shell"]["hi"] + (255,)

    return parts, legs, pal, shine


def ant(frame):
    edge = (30, 8, 4)
    pal = {
        "body": dict(ramp((196, 62, 26), outline=edge)),
        "thorax": dict(ramp((104, 26, 12), outline=edge), flat=True),
        "head": dict(ramp((168, 48, 22), outline=edge)),
        "eye": dict(ramp((20, 12, 10)), flat=True, weight=3.0),
        "legs": {"mid": (26, 10, 6)},
    }
    parts = [
        ("body", ellipse_poly(0, 3.9, 2.6, 3.1)),
        ("thorax", ellipse_poly(0, -1.5, 1.45, 1.75)),
        ("head", ellipse_poly(0, -5.0, 2.2, 2.0)),
    ]
    s = 1 if frame == 0 else -1
    legs = []
    leg_joints = [((-1.0, -2.2), (-3.5, -3.6), (-5.0, -5.8)),
                  ((-1.2, -1.4), (-3.8, -1.2), (-6.0, -0.2)),
                  ((-1.0, -0.6), (-3.4, 1.2), (-5.4, 5.0))]
    for i, (a, b, c) in enumerate(leg_joints):
        k = (s if i % 2 == 0 else -s) * 1.7
        left = [a, (b[0], b[1] - k * 0.5), (c[0], c[1] - k)]
        right = [(-a[0], a[1]), (-b[0], b[1] + k * 0.5), (-c[0], c[1] + k)]
        legs += [left, right]
    w = 0.5 * s
    legs += [[(-0.8, -6.6), (-1.8, -7.4), (-3.0 - w, -7.6)],
             [(0.8, -6.6), (1.8, -7.4), (3.0 - w, -7.6)]]
    return parts, legs, pal, None


def fly(frame):
    edge = (12, 14, 18)
    pal = {
        "wing": dict(ramp((190, 214, 240), outline=edge), alpha=170),
        "body": dict(ramp((40, 150, 120), outline=edge)),
        "thorax": dict(ramp((70, 74, 84), outline=edge)),
        "head": dict(ramp((50, 50, 56), outline=edge), flat=True),
        "eye": dict(ramp((214, 40, 32), outline=edge), weight=1.6),
        "legs": {"mid": (14, 14, 18)},
    }
    if frame == 0:
        wings = [("wing", ellipse_poly(-2.3, 3.0, 1.9, 4.3, rot=0.38)),
                 ("wing", ellipse_poly(2.3, 3.0, 1.9, 4.3, rot=-0.38))]
    else:
        wings = [("wing", ellipse_poly(-4.5, 0.6, 1.7, 3.7, rot=1.05)),
                 ("wing", ellipse_poly(4.5, 0.6, 1.7, 3.7, rot=-1.05))]
    parts = wings + [
        ("body", ellipse_poly(0, 3.0, 2.1, 3.4)),
        ("thorax", ellipse_poly(0, -1.2, 2.3, 2.1)),
        ("head", ellipse_poly(0, -4.3, 1.5, 1.6)),
        ("eye", ellipse_poly(-1.8, -4.4, 1.3, 1.35)),
        ("eye", ellipse_poly(1.8, -4.4, 1.3, 1.35)),
    ]
    legs = []
    for leg in ([(-2.0, -1.4), (-4.2, -3.4)], [(-2.2, 0.0), (-4.6, 0.6)],
                [(-1.8, 1.2), (-3.8, 4.2)]):
        legs += both_sides(leg)
    f = 0.0 if frame == 0 else 0.5
    legs = [[(x, y + f) for (x, y) in leg] for leg in legs]

    def stripes(sp, label, roles, angle):
        # a pale band across the abdomen
        for t in (2.6, 4.6):
            pts = rotate_pts([(-1.0, t), (0.0, t), (1.0, t)], angle)
            for (x, y) in pts:
                xi, yi = int(x), int(y)
                if 0 <= xi < 16 and 0 <= yi < 16 and label[yi][xi] == roles.index("body") + 1:
                    sp[xi, yi] = (26, 96, 80, 255)

    return parts, legs, pal, stripes


INSECT_A = {
    1: [0, 275, 263, 267, 272, 270, 274, 308, 265],
    2: [0, 307, 278, 282, 288, 286, 290, 284, 280],
    3: [0, 306, 293, 297, 303, 301, 305, 299, 295],
}
INSECT_B = {
    1: [0, 262, 264, 268, 273, 271, 261, 269, 266],
    2: [0, 277, 279, 283, 289, 287, 276, 285, 281],
    3: [0, 292, 294, 298, 304, 302, 291, 300, 296],
}
BIG_ANTS = {276, 278, 279, 280, 281, 288, 289, 290}


def make_insect(kind, facing, frame):
    maker = {1: ladybug, 2: ant, 3: fly}[kind]
    parts, legs, pal, extra = maker(frame)
    sprite = render_insect(parts, legs, pal, facing_angle(facing), extra=extra)
    pid = (INSECT_A if frame == 0 else INSECT_B)[kind][facing]
    size = 21 if pid in BIG_ANTS else 16
    return pid, insect_on_floor(sprite, size)


# ----------------------------------------------------------------------------------------
# Block font for the big screens: 5 x 7 pixel letters

GLYPHS = {
    "A": [" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"],
    "B": ["#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "],
    "C": [" ####", "#    ", "#    ", "#    ", "#    ", "#    ", " ####"],
    "D": ["#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "],
    "E": ["#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"],
    "F": ["#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "],
    "G": [" ####", "#    ", "#    ", "#  ##", "#   #", "#   #", " ####"],
    "H": ["#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"],
    "I": ["#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "#####"],
    "J": ["  ###", "   # ", "   # ", "   # ", "   # ", "#  # ", "###  "],
    "K": ["#   #", "#  ##", "# ## ", "###  ", "# ## ", "#  ##", "#   #"],
    "L": ["#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"],
    "M": ["#   #", "## ##", "#####", "# # #", "#   #", "#   #", "#   #"],
    "N": ["#   #", "##  #", "### #", "# ###", "#  ##", "#   #", "#   #"],
    "O": [" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "],
    "P": ["#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "],
    "Q": [" ### ", "#   #", "#   #", "#   #", "# # #", "#  ##", " ####"],
    "R": ["#### ", "#   #", "#   #", "#### ", "#  # ", "#  ##", "#   #"],
    "S": [" ####", "#    ", "#    ", "#### ", "    #", "    #", "#### "],
    "T": ["#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "],
    "U": ["#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "],
    "V": ["#   #", "#   #", "#   #", "#   #", "## ##", " ### ", "  #  "],
    "W": ["#   #", "#   #", "#   #", "# # #", "#####", "## ##", "#   #"],
    "X": ["#   #", "## ##", " ### ", "  #  ", " ### ", "## ##", "#   #"],
    "Y": ["#   #", "#   #", "## ##", " ### ", "  #  ", "  #  ", "  #  "],
    "Z": ["#####", "    #", "   ##", "  ## ", " ##  ", "##   ", "#####"],
    "!": ["  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "     ", "  #  "],
    "?": [" ### ", "#   #", "    #", "  ###", "  #  ", "     ", "  #  "],
    ".": ["     ", "     ", "     ", "     ", "     ", "     ", "  #  "],
    "-": ["     ", "     ", "     ", "#####", "     ", "     ", "     "],
    " ": ["     "] * 7,
}


def text_mask(text, sc, gap=1, bold=0):
    """Set of pixel squares (x, y) of `text` in the block font, and its size."""
    pix = set()
    x = 0
    for ch in text:
        g = GLYPHS[ch]
        w = len(g[0])
        for gy, row in enumerate(g):
            for gx, v in enumerate(row):
                if v == "#":
                    for yy in range(sc):
                        for xx in range(sc):
                            pix.add((x + gx * sc + xx, gy * sc + yy))
        x += (w + gap) * sc
    if bold:
        pix = {(px + dx, py + dy) for (px, py) in pix for dx in range(bold + 1)
               for dy in range(bold + 1)}
    return pix, x - gap * sc + bold, 7 * sc + bold


def draw_block_text(img, text, cx, y, sc, top, bottom, edge, shadow=(0, 0, 0), gap=1,
                    bevel=True, bold=0):
    """Big letters centred on cx: gradient face, bevel, outline and a drop shadow."""
    pix, w, h = text_mask(text, sc, gap, bold)
    x0 = cx - w // 2
    px = img.load()
    W, H = img.size

    def put(x, y2, c):
        if 0 <= x < W and 0 <= y2 < H:
            px[x, y2] = c

    outline = set()
    for (x, yy) in pix:
        for dx in (-2, -1, 0, 1, 2):
            for dy in (-2, -1, 0, 1, 2):
                if abs(dx) + abs(dy) <= 3 and (x + dx, yy + dy) not in pix:
                    outline.add((x + dx, yy + dy))
    for (x, yy) in outline:
        put(x0 + x + 3, y + yy + 3, shadow)
    for (x, yy) in pix:
        put(x0 + x + 3, y + yy + 3, shadow)
    for (x, yy) in outline:
        put(x0 + x, y + yy, edge)
    for (x, yy) in pix:
        t = yy / max(1, h - 1)
        c = mix(top, bottom, t)
        if bevel == "top":
            if (x, yy - 1) not in pix:
                c = mix(c, WHITE, 0.4)
        elif bevel:
            if (x - 1, yy) not in pix or (x, yy - 1) not in pix:
                c = mix(c, WHITE, 0.45)
            elif (x + 1, yy) not in pix or (x, yy + 1) not in pix:
                c = scale(c, 0.6)
        put(x0 + x, y + yy, c)
    return x0, w, h


def font(size, bold=True):
    name = "DejaVuSans-Bold.ttf" if bold else "DejaVuSans.ttf"
    return ImageFont.truetype(os.path.join(FONT_DIR, name), size)


def small_text(img, text, cx, y, size, colour, shadow=(0, 0, 0)):
    d = ImageDraw.Draw(img)
    f = font(size)
    w = d.textlength(text, font=f)
    x = int(cx - w / 2)
    d.text((x + 1, y + 1), text, font=f, fill=shadow)
    d.text((x, y), text, font=f, fill=colour)


# ----------------------------------------------------------------------------------------
# Composed worms for the big screens: a path of cells, drawn with the worm pieces

def draw_worm_path(img, colour, cells, ground=None):
    """cells: list of (col, row) from head to tail, in pixels of 16; moves are orthogonal."""
    n = len(cells)
    dirs = []
    for i in range(n):
        # the direction the worm moved when segment i was laid
        if i + 1 < n:
            a, b = cells[i + 1], cells[i]
        else:
            a, b = cells[i], cells[i - 1]
        dx, dy = b[0] - a[0], b[1] - a[1]
        dirs.append("right" if dx > 0 else "left" if dx < 0 else "down" if dy > 0 else "up")
    for i in reversed(range(n)):
        d = dirs[i]
        horiz = d in ("left", "right")
        if i == 0:
            slot = {"right": 0, "left": 1, "up": 2, "down": 3}[d]
        elif i == n // 2:
            slot = 5 if horiz else 4
        elif i == n - 1:
            slot = {"right": 6, "left": 7, "up": 8, "down": 9}[d]
        else:
            slot = 11 if horiz else 10
        x, y = cells[i][0] * 16, cells[i][1] * 16
        if ground is not None:
            bg = ground.crop((x, y, x + 16, y + 16))
            piece = worm_piece(colour, slot, background=bg)
            if MARK_WORMS and colour in MARKINGS:
                piece = marked_worm_piece(colour, slot, piece)
            img.paste(piece.convert("RGB"), (x, y))
        else:
            piece = worm_piece(colour, slot, transparent=True)
            if MARK_WORMS and colour in MARKINGS:
                piece = marked_worm_piece(colour, slot, piece)
            if img.mode == "RGBA":
                img.alpha_composite(piece, (x, y))
            else:
                img.paste(piece, (x, y), piece)


def path(start, moves):
    """Cells from the head: start cell, then moves ('L','R','U','D') toward the tail."""
    cells = [start]
    c, r = start
    for m in moves:
        c += {"L": -1, "R": 1}.get(m, 0)
        r += {"U": -1, "D": 1}.get(m, 0)
        cells.append((c, r))
    return cells


def dark_backdrop(w, h, top, bottom, seed, stars=0):
    rng = random.Random(seed)
    img = new_rgb(w, h)
    px = img.load()
    for y in range(h):
        c = mix(top, bottom, y / (h - 1))
        for x in range(w):
            px[x, y] = add(c, rng.uniform(-2, 2))
    for _ in range(stars):
        x, y = rng.randrange(w), rng.randrange(h)
        px[x, y] = mix(px[x, y], (200, 220, 255), rng.uniform(0.2, 0.6))
    return img


# ----------------------------------------------------------------------------------------
# Picture screens

def make_title():
    w, h = 236, 136
    img = dark_backdrop(w, h, (6, 14, 24), (18, 30, 20), 171, stars=60)
    d = ImageDraw.Draw(img)
    # arena floor strip at the bottom, with the four worms squaring up
    img.paste(floor_canvas(w, 36), (0, 100))
    d.line((0, 99, w, 99), fill=(60, 150, 90))
    d.line((0, 98, w, 98), fill=(20, 70, 40))
    # 14 cells across, centred: every worm whole, from its head to the tip of its tail
    layer = Image.new("RGBA", (14 * 16, 32), (0, 0, 0, 0))
    draw_worm_path(layer, "green", path((5, 0), "LLLLL"))
    draw_worm_path(layer, "red", path((7, 0), "RRRRRR"))
    draw_worm_path(layer, "blue", path((4, 1), "LLLL"))
    draw_worm_path(layer, "orange", path((8, 1), "RRRRR"))
    img.paste(layer, ((w - layer.width) // 2, 102), layer)
    draw_block_text(img, "GORLIDS", w // 2, 7, 5, (190, 255, 120), (30, 170, 50),
                    (4, 40, 10), gap=1)
    draw_block_text(img, "VRAKKA", w // 2, 53, 5, (255, 220, 100), (225, 70, 20),
                    (50, 12, 4), gap=1)
    return img


def blood_drips(img, pix, x0, y0, rng, colour):
    px = img.load()
    bottoms = {}
    for (x, y) in pix:
        bottoms[x] = max(bottoms.get(x, -1), y)
    for x, yb in sorted(bottoms.items()):
        if rng.random() < 0.13:
            length = rng.randint(3, 16)
            for k in range(1, length):
                yy = y0 + yb + k
                if yy < img.size[1]:
                    px[x0 + x, yy] = scale(colour, 1 - k / (length * 2.5))
            for (dx, dy) in ((0, 0), (-1, 0), (1, 0), (0, 1), (-1, 1), (1, 1), (0, 2)):
                xx, yy = x0 + x + dx, y0 + yb + length + dy
                if 0 <= xx < img.size[0] and yy < img.size[1]:
                    px[xx, yy] = scale(colour, 0.75)
            if y0 + yb + length < img.size[1]:
                px[x0 + x - 1, y0 + yb + length] = mix(colour, WHITE, 0.35)


def make_fatality():
    w, h = 236, 136
    rng = random.Random(163)
    img = dark_backdrop(w, h, (12, 0, 0), (40, 4, 4), 163)
    px = img.load()
    # splatters
    for _ in range(14):
        cx, cy = rng.randrange(w), rng.randrange(h)
        r = rng.uniform(2, 7)
        for y in range(int(cy - r * 2), int(cy + r * 2)):
            for x in range(int(cx - r * 2), int(cx + r * 2)):
                if 0 <= x < w and 0 <= y < h:
                    dd = math.hypot(x - cx, y - cy)
                    if dd < r or (dd < r * 2 and rng.random() < 0.05):
                        px[x, y] = mix(px[x, y], (90, 0, 0), 0.7)
    # a dead worm on the floor
    img.paste(floor_canvas(w, 24), (0, 112))
    draw_worm_path(img, "grey", path((4, 7), "RRRRRRR"), ground=img.copy())
    # X eyes on the dead head (facing left at cell (4, 7))
    hx, hy = 4 * 16, 7 * 16
    for (ex, ey) in ((5, 4), (5, 11)):
        for yy in range(ey - 1, ey + 2):
            for xx in range(ex - 1, ex + 2):
                px[hx + xx, hy + yy] = (235, 235, 235)
        for k in range(-1, 2):
            px[hx + ex + k, hy + ey + k] = (40, 0, 0)
            px[hx + ex + k, hy + ey - k] = (40, 0, 0)
    pix, tw, th = text_mask("FATALITY", 4, bold=2)
    x0 = w // 2 - tw // 2
    draw_block_text(img, "FATALITY", w // 2, 34, 4, (255, 70, 50), (150, 0, 0),
                    (30, 0, 0), bevel="top", bold=2)
    blood_drips(img, pix, x0, 34, rng, (170, 0, 0))
    small_text(img, "GAME OVER", w // 2, 12, 11, (220, 200, 200))
    return img


def make_get_ready():
    w, h = 236, 136
    img = dark_backdrop(w, h, (70, 8, 10), (36, 2, 4), 169)
    d = ImageDraw.Draw(img)
    px = img.load()
    # faint diagonal hatching
    for y in range(h):
        for x in range(w):
            if (x + y) % 8 == 0:
                px[x, y] = add(px[x, y], 10)
    draw_block_text(img, "GET READY", w // 2, 12, 3, (255, 230, 120), (240, 120, 20),
                    (40, 6, 0))
    # the green frame; the count appears in the black field at (109, 60), three large figures wide
    fx0, fy0, fx1, fy1 = 103, 55, 168, 99
    d.rectangle((fx0 - 4, fy0 - 4, fx1 + 4, fy1 + 4), fill=(8, 40, 14))
    d.rectangle((fx0 - 3, fy0 - 3, fx1 + 3, fy1 + 3), fill=(40, 220, 60))
    d.rectangle((fx0 - 2, fy0 - 2, fx1 + 2, fy1 + 2), fill=(120, 255, 120))
    d.rectangle((fx0 - 1, fy0 - 1, fx1 + 1, fy1 + 1), fill=(10, 120, 30))
    d.rectangle((fx0, fy0, fx1, fy1), fill=(0, 0, 0))
    for (x, y) in ((fx0 - 3, fy0 - 3), (fx1 + 3, fy0 - 3), (fx0 - 3, fy1 + 3), (fx1 + 3, fy1 + 3)):
        d.rectangle((x - 2, y - 2, x + 2, y + 2), fill=(200, 255, 200))
    # worms waiting at the start
    layer = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    draw_worm_path(layer, "green", path((4, 6), "LLL"))
    draw_worm_path(layer, "orange", path((10, 6), "RRR"))
    img.paste(layer, (6, 10), layer)
    return img


def make_splash():
    w, h = 350, 150
    img = floor_canvas(w, h)
    # barriers, worms, food and a ladybug around the title banner
    tiles = [make_brick(), make_stone(), make_metal_crate(), make_crystal(), make_wood(),
             make_lava_rock()]
    for (c, r, t) in [(1, 1, 0), (2, 1, 0), (1, 2, 0), (19, 1, 3), (19, 2, 3), (18, 1, 3),
                      (1, 7, 4), (2, 7, 4), (1, 6, 4), (19, 7, 5), (18, 7, 5), (19, 6, 5),
                      (20, 1, 1), (20, 2, 1), (20, 3, 1), (20, 4, 1), (20, 5, 1), (20, 6, 1),
                      (20, 7, 1), (20, 8, 1), (10, 1, 2), (10, 8, 1), (11, 8, 1)]:
        img.paste(tiles[t], (c * 16, r * 16))
    ground = img.copy()
    draw_worm_path(img, "red", path((4, 1), "RRRRR"), ground=ground)
    draw_worm_path(img, "blue", path((16, 1), "LLLL"), ground=ground)
    draw_worm_path(img, "green", path((9, 7), "LLLLL"), ground=ground)
    draw_worm_path(img, "orange", path((13, 7), "RRRR"), ground=ground)
    img.paste(make_food(), (11 * 16, 7 * 16))
    _, bug = make_insect(1, 3, 0)
    img.paste(bug.crop((0, 0, 16, 16)), (17 * 16, 1 * 16))
    # a dark banner with the game's name
    px = img.load()
    for y in range(36, 110):
        for x in range(16, w - 16):
            px[x, y] = scale(px[x, y], 0.3)
    for x in range(16, w - 16):
        px[x, 36] = (60, 150, 90)
        px[x, 109] = (6, 50, 30)
    draw_block_text(img, "GORLIDS VRAKKA", w // 2, 46, 3, (180, 255, 120), (20, 160, 40),
                    (0, 40, 10))
    small_text(img, "THE WORM ARENA", w // 2, 80, 13, (255, 200, 90))
    # the arena's wall around it all; its top-left corner is a wall panel
    img.paste(make_wall_strip(False, 352).crop((0, 0, w, 16)), (0, 0))
    img.paste(make_wall_strip(False, 352).crop((0, 0, w, 16)), (0, h - 16))
    vstrip = make_wall_strip(True, 160)
    img.paste(vstrip.crop((0, 16, 16, h - 16)), (0, 16))
    img.paste(vstrip.crop((0, 16, 16, h - 16)), (w - 16, 16))
    # top-left corner: one whole wall panel tile
    img.paste(wall_panel(False), (0, 0))
    return img


def make_cheese():
    img = new_rgb(16, 16, BLACK)
    d = ImageDraw.Draw(img)
    d.polygon([(1, 12), (14, 6), (14, 13), (1, 14)], fill=(240, 200, 40))
    d.polygon([(1, 12), (14, 6), (11, 4), (1, 10)], fill=(255, 236, 120))
    d.line((1, 12, 14, 6), fill=(200, 150, 20))
    d.line((1, 14, 14, 14), fill=(150, 100, 10))
    d.line((14, 6, 14, 13), fill=(170, 120, 14))
    px = img.load()
    for (x, y) in ((4, 13), (9, 11), (12, 12), (6, 10), (11, 7)):
        px[x, y] = (190, 140, 20)
        px[x - 1, y] = (200, 150, 24)
    return img


# ----------------------------------------------------------------------------------------
# Icons

def worm_icon(size):
    """A green worm curled round, its head up at the right, on a transparent ground: drawn on a
    canvas with room all round, then cut to a square round what was drawn, so the whole worm,
    head and all, sits in the middle of the icon at every size."""
    s = 8
    n = size * s
    o = n * 0.25  # the room round the drawing
    big = Image.new("RGBA", (int(n + 2 * o), int(n + 2 * o)), (0, 0, 0, 0))
    d = ImageDraw.Draw(big)
    g = ramp(WORM_COLOURS["green"])
    # the body as a chain of discs along a curl, tail first
    pts = []
    for i in range(40):
        t = i / 39
        a = math.pi * (0.95 + 1.25 * t)
        r = n * (0.20 + 0.12 * t)
        pts.append((o + n * 0.48 + r * math.cos(a), o + n * 0.56 - r * math.sin(a) * 0.9))
    radius = [n * (0.07 + 0.06 * (i / 39) ** 0.5) for i in range(40)]
    ol = n * 0.03
    for (x, y), r in zip(pts, radius):
        d.ellipse((x - r - ol, y - r - ol, x + r + ol, y + r + ol), fill=g["outline"])
    for (x, y), r in zip(pts, radius):
        d.ellipse((x - r, y - r, x + r, y + r), fill=g["mid"])
    for (x, y), r in zip(pts, radius):
        d.ellipse((x - r * 0.75, y - r * 0.75, x + r * 0.1, y + r * 0.1), fill=g["light"])
    # head
    hx, hy = pts[-1][0] + n * 0.05, pts[-1][1] - n * 0.08
    hr = n * 0.2
    d.ellipse((hx - hr - ol, hy - hr - ol, hx + hr + ol, hy + hr + ol), fill=g["outline"])
    d.ellipse((hx - hr, hy - hr, hx + hr, hy + hr), fill=g["mid"])
    d.ellipse((hx - hr * 0.8, hy - hr * 0.85, hx + hr * 0.1, hy - hr * 0.05), fill=g["light"])
    er = hr * 0.34
    for ex in (hx - hr * 0.38, hx + hr * 0.42):
        ey = hy - hr * 0.18
        d.ellipse((ex - er, ey - er, ex + er, ey + er), fill=(255, 255, 250))
        d.ellipse((ex - er * 0.1, ey - er * 0.55, ex + er * 0.9, ey + er * 0.45),
                  fill=(10, 10, 20))
    d.arc((hx - hr * 0.55, hy - hr * 0.05, hx + hr * 0.6, hy + hr * 0.72), 25, 155,
          fill=(110, 10, 20), width=max(s, int(n * 0.03)))
    # A square round the drawing, a little margin on every side, centred on it.
    x0, y0, x1, y1 = big.getbbox()
    side = max(x1 - x0, y1 - y0) * 1.14
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    box = tuple(round(v) for v in (cx - side / 2, cy - side / 2, cx + side / 2, cy + side / 2))
    return big.crop(box).resize((size, size), Image.LANCZOS)


def nuke_icon(size):
    s = 8
    n = size * s
    big = Image.new("RGBA", (n, n), (0, 0, 0, 0))
    d = ImageDraw.Draw(big)
    c = n / 2
    r = n * 0.48
    d.ellipse((c - r, c - r, c + r, c + r), fill=(20, 20, 20))
    r2 = n * 0.43
    d.ellipse((c - r2, c - r2, c + r2, c + r2), fill=(250, 210, 20))
    r3 = n * 0.38
    for a in (90, 210, 330):
        d.pieslice((c - r3, c - r3, c + r3, c + r3), a - 30 - 90, a + 30 - 90, fill=(20, 20, 20))
    r4 = n * 0.13
    d.ellipse((c - r4, c - r4, c + r4, c + r4), fill=(250, 210, 20))
    r5 = n * 0.09
    d.ellipse((c - r5, c - r5, c + r5, c + r5), fill=(20, 20, 20))
    return big.resize((size, size), Image.LANCZOS)


# ----------------------------------------------------------------------------------------
# Nuke's worm pieces, on the dialog's light grey

NUKE_GREY = (192, 192, 192)


def make_nuke_pieces():
    bg = new_rgb(16, 16, NUKE_GREY)
    return {
        130: piece_pixels("head", "left", "green", bg),   # head looking left, body goes right
        129: piece_pixels("tail", "left", "green", bg),   # body end tapering to the right
        131: piece_pixels("tail", "right", "red", bg),    # body end tapering to the left
        132: piece_pixels("head", "right", "red", bg),    # head looking right
    }


# ----------------------------------------------------------------------------------------

def build():
    global MARK_WORMS
    pics = all_pictures()
    # Every other picture with a worm in it (the title, the splash, the countdown, the menus) has
    # a marked form too, under its id plus MARKED_OFFSET: the pictures that come out otherwise
    # with the worms marked.
    MARK_WORMS = True
    marked = all_pictures()
    MARK_WORMS = False
    for pid, img in marked.items():
        if pid < MARKED_OFFSET and MARKED_OFFSET + pid not in pics and \
                img.tobytes() != pics[pid].tobytes():
            pics[MARKED_OFFSET + pid] = img
    game = {str(k): v for k, v in pics.items()}
    game["128"] = worm_icon(48)
    game["128-32"] = worm_icon(32)
    game["128-16"] = worm_icon(16)
    nuke = {str(k): v for k, v in make_nuke_pieces().items()}
    nuke["128"] = nuke_icon(48)
    nuke["128-32"] = nuke_icon(32)
    nuke["128-16"] = nuke_icon(16)
    return game, nuke


def all_pictures():
    pics = {}
    pics[154] = FLOOR
    pics[155] = make_food()
    for pid, maker in ((164, make_brick), (165, make_stone), (166, make_metal_crate),
                       (193, make_crystal), (191, make_wood), (190, make_lava_rock)):
        pics[pid] = maker()
    pics[213] = make_wall_strip(True, 480)
    pics[214] = make_wall_strip(False, 640)
    pics[260] = new_rgb(16, 16, BLACK)
    pics[311] = make_gate((40, 230, 60))
    pics[312] = make_gate((255, 130, 30))
    pics[313] = make_gate((50, 100, 255))
    pics[310] = make_gate((235, 30, 30))
    for colour, ids in WORM_SETS.items():
        for slot, pid in enumerate(ids):
            pics[pid] = worm_piece(colour, slot, figure_face=True)
    for colour in MARKINGS:
        for slot, pid in enumerate(WORM_SETS[colour]):
            pics[MARKED_OFFSET + pid] = marked_worm_piece(colour, slot, pics[pid])
        # A shielded worm (yellow) and a corpse (grey) keep the pattern of the worm they are: the
        # shared sets marked once for each worm, under the plain ids plus MARKED_OFFSET * (2 + k),
        # k the worm's place green to red.
        k = list(MARKINGS).index(colour)
        for shared in ("yellow", "grey"):
            for slot, pid in enumerate(WORM_SETS[shared]):
                piece = marked_worm_piece(shared, slot, pics[pid], MARKINGS[colour])
                pics[MARKED_OFFSET * (2 + k) + pid] = piece
        gate = GATE_COLOURS[colour]
        pics[MARKED_OFFSET + gate] = mark(pics[gate], lambda x, y: 1 <= x <= 14 and 1 <= y <= 14,
                                          MARKINGS[colour])
    for kind in (1, 2, 3):
        for facing in range(1, 9):
            for frame in (0, 1):
                pid, img = make_insect(kind, facing, frame)
                pics[pid] = img
    pics[157] = make_splash()
    pics[169] = make_get_ready()
    pics[171] = make_title()
    pics[163] = make_fatality()
    pictures_frontend.draw(pics, sys.modules[__name__])
    pics[259] = make_cheese()
    __import__("pictures_about").add(pics)
    __import__("pictures_online").add(pics)  # 107: the message of the day's bulb
    return pics


def save(img, path):
    if img.mode not in ("RGB", "RGBA"):
        img = img.convert("RGBA")
    if img.mode == "RGBA" and img.getextrema()[3][0] == 255:
        img = img.convert("RGB")
    img.save(path, optimize=True)


def preview(game, outdir):
    """Contact sheet of all pictures (4x) and a mock arena screenshot (2x)."""
    small = sorted((k for k, v in game.items() if v.size[0] <= 21 and v.size[1] <= 21 and
                    k[0].isdigit() and "-" not in k), key=int)
    cols = 16
    cell = 26
    rows = (len(small) + cols - 1) // cols
    sheet = Image.new("RGB", (cols * cell, rows * cell), (40, 40, 60))
    for i, k in enumerate(small):
        im = game[k].convert("RGBA")
        sheet.paste(im, ((i % cols) * cell + 2, (i // cols) * cell + 2), im)
    sheet = sheet.resize((sheet.size[0] * 4, sheet.size[1] * 4), Image.NEAREST)
    sheet.save(os.path.join(outdir, "sheet.png"))
    with open(os.path.join(outdir, "sheet.txt"), "w") as f:
        for i in range(0, len(small), cols):
            f.write(" ".join(small[i:i + cols]) + "\n")
    for k in ("157", "169", "171", "163", "161", "251"):
        game[k].resize((game[k].size[0] * 2, game[k].size[1] * 2), Image.NEAREST).save(
            os.path.join(outdir, "big_%s.png" % k))

    # mock arena, drawn the way the game draws it
    W, H = 640, 464
    scr = new_rgb(W, H)
    grid = [[0] * 30 for _ in range(40)]
    for (c, r, v) in [(5, 5, 1), (6, 5, 1), (7, 5, 1), (5, 6, 1), (30, 4, 2), (31, 4, 2),
                      (30, 5, 2), (12, 20, 3), (13, 20, 3), (25, 18, 4), (25, 19, 4),
                      (8, 14, 5), (9, 14, 5), (10, 14, 5), (33, 22, 6), (34, 22, 6),
                      (34, 23, 6), (20, 24, 7), (21, 24, 8), (22, 24, 9)]:
        grid[c][r] = v
    barrier = [0, 164, 165, 166, 193, 191, 190, 214, 213, 157]
    for c in range(1, 40):
        for r in range(1, 30):
            v = grid[c][r]
            im = game[str(barrier[v])] if v >= 1 else game["154"]
            scr.paste(im.crop((0, 0, 16, 16)), (c * 16, r * 16))
    scr.paste(game["213"], (0, 0))
    scr.paste(game["213"], (624, 0))
    scr.paste(game["214"], (0, 0))
    scr.paste(game["214"], (0, 448))
    # a worm of length 8 going right: head at (20, 10)
    ids = WORM_SETS["green"]
    length = 8
    for i in range(1, length + 1):
        if i == 1:
            p = ids[0]
        elif i == length // 2 + 1:
            p = ids[5]
        elif i == length:
            p = ids[6]
        else:
            p = ids[11]
        scr.paste(game[str(p)], ((21 - i) * 16, 10 * 16))
    # an orange worm going up then left, a corpse going down
    for i, (c, r, slot) in enumerate([(14, 12, 2), (14, 13, 10), (14, 14, 4), (15, 14, 11),
                                      (16, 14, 11), (17, 14, 7)]):
        scr.paste(game[str(WORM_SETS["orange"][slot])], (c * 16, r * 16))
    for (c, r, slot) in [(28, 12, 3), (28, 11, 10), (28, 10, 4), (28, 9, 10), (28, 8, 9)]:
        scr.paste(game[str(WORM_SETS["grey"][slot])], (c * 16, r * 16))
    for (c, r, slot) in [(24, 8, 1), (25, 8, 11), (26, 8, 5), (27, 8, 7)]:
        scr.paste(game[str(WORM_SETS["yellow"][slot])], (c * 16, r * 16))
    scr.paste(game["155"], (26 * 16, 10 * 16))
    scr.paste(game["275"].crop((0, 0, 16, 16)), (10 * 16 + 4, 8 * 16))
    scr.paste(game["280"].crop((0, 0, 16, 16)), (16 * 16, 22 * 16 + 8))
    scr.paste(game["306"].crop((0, 0, 16, 16)), (32 * 16, 14 * 16))
    scr.paste(game["311"], (39 * 16, 12 * 16))
    scr.paste(game["311"], (39 * 16, 13 * 16))
    scr.paste(game["260"], (10 * 16, 0))
    scr.paste(game["260"], (11 * 16, 0))
    d = ImageDraw.Draw(scr)
    f = ImageFont.truetype(os.path.join(FONT_DIR, "DejaVuSansMono.ttf"), 13)
    d.rectangle((48, -3, 48 + 32, 12), fill=WALL)
    d.text((48, -3), "12", font=f, fill=(0, 255, 0))
    d.rectangle((582, -3, 582 + 32, 12), fill=WALL)
    d.text((582, -3), "7", font=f, fill=(255, 107, 36))
    d.text((20 * 16, 10 * 16), "3", font=f, fill=(0, 255, 0))
    scr.resize((W * 2, H * 2), Image.NEAREST).save(os.path.join(outdir, "arena.png"))


def main(argv):
    game, nuke = build()
    os.makedirs(GAME_DIR, exist_ok=True)
    os.makedirs(NUKE_DIR, exist_ok=True)
    for k, img in game.items():
        save(img, os.path.join(GAME_DIR, k + ".png"))
    for k, img in nuke.items():
        save(img, os.path.join(NUKE_DIR, k + ".png"))
    print("wrote %d game pictures to %s and %d to %s" % (len(game), GAME_DIR, len(nuke),
                                                           NUKE_DIR))
    if len(argv) > 2 and argv[1] == "--preview":
        os.makedirs(argv[2], exist_ok=True)
        preview(game, argv[2])
        print("preview in", argv[2])


if __name__ == "__main__":
    main(sys.argv)
