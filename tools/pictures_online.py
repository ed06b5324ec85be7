"""Pictures of the message of the day: 107, the light bulb beside the headline (40 x 53).

Drawn at four times the size and scaled down, on the white of the picture area; light from the
top left like every other picture of the game. Used by make_pictures.py.
"""

from PIL import Image, ImageDraw, ImageFilter

W, H, S = 40, 53, 4


def _lerp(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def make_light_bulb():
    big = Image.new("RGB", (W * S, H * S), (255, 255, 255))
    d = ImageDraw.Draw(big)
    cx = 20 * S
    # A soft yellow glow behind the glass.
    glow = Image.new("L", big.size, 0)
    ImageDraw.Draw(glow).ellipse((cx - 19 * S, 1 * S, cx + 19 * S, 39 * S), fill=120)
    glow = glow.filter(ImageFilter.GaussianBlur(5 * S))
    big.paste(Image.new("RGB", big.size, (255, 236, 120)), (0, 0), glow)
    # The glass: a round top narrowing to the neck, shaded from a light top left to a warm edge.
    r = 13 * S
    top = 4 * S
    cy = top + r
    shape = Image.new("L", big.size, 0)
    sd = ImageDraw.Draw(shape)
    sd.ellipse((cx - r, top, cx + r, top + 2 * r), fill=255)
    sd.polygon([(cx - 11 * S, cy + 6 * S), (cx + 11 * S, cy + 6 * S), (cx + 6 * S, 38 * S),
                (cx - 6 * S, 38 * S)], fill=255)
    shade = Image.new("RGB", big.size)
    px = shade.load()
    lx, ly = cx - 5 * S, cy - 6 * S
    for y in range(big.size[1]):
        for x in range(big.size[0]):
            dist = ((x - lx) ** 2 + (y - ly) ** 2) ** 0.5 / (24 * S)
            px[x, y] = _lerp((255, 253, 215), (236, 176, 30), min(1.0, dist))
    big.paste(shade, (0, 0), shape)
    # Outline of the glass.
    edge = shape.filter(ImageFilter.FIND_EDGES).point(lambda v: 255 if v > 40 else 0)
    edge = edge.filter(ImageFilter.MaxFilter(5))
    big.paste(Image.new("RGB", big.size, (150, 96, 10)), (0, 0), edge)
    # The glowing filament on its two wires.
    wire = (120, 90, 40)
    d.line([(cx - 4 * S, 37 * S), (cx - 3 * S, cy + 2 * S)], fill=wire, width=S)
    d.line([(cx + 4 * S, 37 * S), (cx + 3 * S, cy + 2 * S)], fill=wire, width=S)
    pts = [(cx - 3 * S + i * S // 2, cy + 2 * S + (S if i % 2 else -S)) for i in range(13)]
    d.line(pts, fill=(255, 120, 0), width=S)
    # A highlight on the glass.
    d.arc((cx - 10 * S, top + 3 * S, cx + 4 * S, top + 17 * S), 180, 260, fill=(255, 255, 255),
          width=2 * S)
    # The screw base: grey metal rings, a dark contact at the bottom.
    for i in range(4):
        y0 = 38 * S + i * 3 * S
        c = _lerp((210, 210, 215), (120, 120, 130), i / 3)
        d.rounded_rectangle((cx - 7 * S, y0, cx + 7 * S, y0 + 3 * S - 2), radius=S, fill=c,
                            outline=(70, 70, 80), width=S // 2)
    d.polygon([(cx - 4 * S, 50 * S), (cx + 4 * S, 50 * S), (cx + 2 * S, 52 * S),
               (cx - 2 * S, 52 * S)], fill=(50, 50, 55))
    return big.resize((W, H), Image.LANCZOS)


def add(pics):
    """Adds the pictures of this module to `pics`, by resource id."""
    pics[107] = make_light_bulb()
