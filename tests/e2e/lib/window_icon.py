"""Checks that a window's icon (_NET_WM_ICON) is a program's desktop icon, pixel for pixel.

    python3 window_icon.py WINDOW_ID HICOLOR_DIR ICON_NAME

Every size the window carries must equal HICOLOR_DIR/NxN/apps/ICON_NAME.png; prints the sizes.
Needs Pillow.
"""
import re
import subprocess
import sys

from PIL import Image


def main(win, icons_dir, name):
    out = subprocess.run(["xprop", "-id", win, "-f", "_NET_WM_ICON", "32c", "_NET_WM_ICON"],
                         capture_output=True, text=True).stdout
    nums = [int(n) for n in re.findall(r"\d+", out.split("=", 1)[1])] if "=" in out else []
    sizes = []
    i = 0
    while i + 2 <= len(nums):
        w, h = nums[i], nums[i + 1]
        data = nums[i + 2:i + 2 + w * h]
        i += 2 + w * h
        try:
            png = Image.open("%s/%dx%d/apps/%s.png" % (icons_dir, w, h, name)).convert("RGBA")
        except OSError:
            sys.exit("the window carries a %dx%d icon, and %s has none that size" % (w, h, name))
        want = [(a << 24) | (r << 16) | (g << 8) | b for (r, g, b, a) in png.getdata()]
        if data != want:
            sys.exit("the %dx%d window icon is not %s.png" % (w, h, name))
        sizes.append(w)
    if not sizes:
        sys.exit("the window has no icon")
    print(" ".join(map(str, sizes)))


if __name__ == "__main__":
    main(*sys.argv[1:4])
