"""Pictures of the About box: the program icon's area, a hungry worm with its mouth wide open.

make_pictures.py calls add(pics) to put them among the game's pictures (id -> PIL image).
The cheese that is fed to the worm is the game's picture 259, the black trail square 260.
"""

from PIL import Image, ImageDraw

ICON_AREA = 320          # 45 x 38: the icon control, which is the mouth of the hidden game
ICON_SIZE = (45, 38)

GREEN = (40, 215, 40)
GREEN_DARK = (22, 120, 22)
GREEN_LIGHT = (150, 245, 120)
OUTLINE = (10, 50, 10)
MOUTH = (90, 0, 14)
THROAT = (40, 0, 6)
TONGUE = (235, 80, 110)
TOOTH = (250, 250, 236)


def hungry_worm():
    """A worm's head seen from the side, looking right, its jaws open towards the right edge."""
    s = 8
    w, h = ICON_SIZE[0] * s, ICON_SIZE[1] * s
    big = Image.new("RGB", (w, h), (0, 0, 0))
    d = ImageDraw.Draw(big)

    def ell(cx, cy, rx, ry, fill):
        d.ellipse(((cx - rx) * s, (cy - ry) * s, (cx + rx) * s, (cy + ry) * s), fill=fill)

    # the body comes in from the bottom left: a chain of segments growing towards the head
    for i, (cx, cy, r) in enumerate(((3, 33, 4.5), (8, 31, 5.5), (13, 28, 6.5))):
        ell(cx, cy, r + 1, r + 1, OUTLINE)
        ell(cx, cy, r, r, GREEN_DARK if i % 2 else GREEN)
    # the head, a big rounded blob
    ell(21, 19, 15, 14, OUTLINE)
    ell(21, 19, 14, 13, GREEN)
    ell(17, 13, 8, 6, GREEN_LIGHT)
    ell(18, 14, 9, 7, GREEN)
    ell(15, 11, 4, 2.5, GREEN_LIGHT)
    # the jaws open wide to the right: a wedge cut from the head, dark inside
    jaw = [(22, 20), (45, 6), (45, 33)]
    d.polygon([(x * s, y * s) for x, y in jaw], fill=OUTLINE)
    inner = [(24, 20), (45, 8.5), (45, 30.5)]
    d.polygon([(x * s, y * s) for x, y in inner], fill=MOUTH)
    ell(29, 20, 4, 5, THROAT)
    # a tongue hanging out of the lower jaw
    ell(36, 26, 6, 2.6, TONGUE)
    ell(36, 25.3, 5, 1.4, (250, 130, 150))
    # teeth along both jaws
    for t in range(3):
        x = 33 + t * 4
        top = 20 - (x - 24) * 11.5 / 21
        bottom = 20 + (x - 24) * 10.5 / 21
        d.polygon([(x * s, top * s), ((x + 2.6) * s, (top - 1.4) * s),
                   ((x + 1.6) * s, (top + 3) * s)], fill=TOOTH)
        d.polygon([(x * s, bottom * s), ((x + 2.6) * s, (bottom + 1.4) * s),
                   ((x + 1.4) * s, (bottom - 2.8) * s)], fill=TOOTH)
    # a big eye above the mouth, looking at the cheese
    ell(22, 10, 5, 5, OUTLINE)
    ell(22, 10, 4.2, 4.2, (255, 255, 250))
    ell(23.5, 10.5, 2.2, 2.4, (10, 10, 20))
    ell(22.8, 9.4, 0.8, 0.8, (255, 255, 255))
    return big.resize(ICON_SIZE, Image.LANCZOS)


def add(pics):
    pics[ICON_AREA] = hungry_worm()
