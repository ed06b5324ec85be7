#!/usr/bin/python3
"""Draws the desktop icons of the game, its level editor and Nuke at every hicolor size.

    /usr/bin/python3 tools/make_desktop_icons.py      # writes dist/icons/hicolor/NxN/apps/*.png

Each size is drawn at its own size (no scaling of a finished icon), so every one stays crisp. The
programs compile these same files in as their window icons (cmake/Install.cmake).
"""
import os
import sys

from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_pictures as mp  # noqa: E402

SIZES = (16, 24, 32, 48, 64, 128, 256)
OUT = os.path.join(mp.ROOT, "dist", "icons", "hicolor")


def editor_icon(size):
    """A little arena seen from above: wall frame, floor, a few barrier blocks, the worm on top."""
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    cells = 8
    cell = size / cells
    edge = max(1, round(size / 32))
    d.rectangle((0, 0, size - 1, size - 1), fill=mp.scale(mp.WALL, 0.55))
    d.rectangle((edge, edge, size - 1 - edge, size - 1 - edge), fill=mp.WALL)
    inner = (round(cell), round(cell), size - 1 - round(cell), size - 1 - round(cell))
    d.rectangle(inner, fill=mp.FLOOR_BASE)
    brick = (178, 74, 44)
    for (c, r) in ((1, 5), (2, 5), (3, 5), (6, 2), (6, 3)):
        x0, y0 = round(c * cell), round(r * cell)
        x1, y1 = round((c + 1) * cell) - 1, round((r + 1) * cell) - 1
        d.rectangle((x0, y0, x1, y1), fill=mp.scale(brick, 0.6))
        d.rectangle((x0, y0, x1 - edge, y1 - edge), fill=brick)
        if size >= 48:
            d.line((x0, (y0 + y1) // 2, x1 - edge, (y0 + y1) // 2), fill=mp.scale(brick, 0.7),
                   width=edge)
    worm = mp.worm_icon(max(8, round(size * 0.72)))
    img.alpha_composite(worm, (size - worm.size[0], 0))
    return img


def main():
    for size in SIZES:
        folder = os.path.join(OUT, "%dx%d" % (size, size), "apps")
        os.makedirs(folder, exist_ok=True)
        mp.save(mp.worm_icon(size), os.path.join(folder, "gorlids.png"))
        mp.save(editor_icon(size), os.path.join(folder, "gorlids-gvedit.png"))
        mp.save(mp.nuke_icon(size), os.path.join(folder, "gorlids-nuke.png"))
    print("wrote %d icons to %s" % (3 * len(SIZES), OUT))


if __name__ == "__main__":
    main()
