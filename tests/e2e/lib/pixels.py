"""Pixel checks for the end-to-end tests: reads screenshots as PPM, pictures through Pillow.

  pixels.py find SHOT ORIGIN_X ORIGIN_Y PICTURE [PICTURE...]
      Prints "col row picture" for every cell of the 40 x 29 arena raster whose pixels match one
      of the pictures. Only the right half of a cell is compared: the lives figure is drawn over
      the head's left half.
  pixels.py same SHOT_A SHOT_B X Y W H
      Exit status 0 when the rectangle is the same in both shots, 1 when not.
  pixels.py changed SHOT_A SHOT_B ORIGIN_X ORIGIN_Y
      Prints "col row" for every cell of the 40 x 29 arena raster that is not the same in both
      shots.
  pixels.py shows SHOT X Y PICTURE
      Exit status 0 when the shot shows the whole picture with its top-left corner at (X, Y),
      1 when not.
Status 2 for every command: a picture could not be read, or a rectangle is not inside it.
"""
import subprocess
import sys


def parse_ppm(data):
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    pos += 1
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[pos:pos + width * height * 3]


def load(path):
    """(width, height, RGB bytes) of a picture: 8-bit PPM read as it is (the screenshots while
    waiting, which must be quick), anything else through Pillow or ImageMagick."""
    if path.endswith(".ppm"):
        with open(path, "rb") as f:
            data = f.read()
        if data[:2] == b"P6":
            return parse_ppm(data)
    try:
        from PIL import Image
        with Image.open(path) as image:
            rgb = image.convert("RGB")
            return rgb.width, rgb.height, rgb.tobytes()
    except ImportError:
        pass
    return parse_ppm(subprocess.run(["convert", path, "-alpha", "off", "-depth", "8", "ppm:-"],
                                    check=True, capture_output=True).stdout)


class Unreadable(Exception):
    pass


def region(image, x, y, w, h):
    width, height, pixels = image
    if x < 0 or y < 0 or x + w > width or y + h > height:
        raise Unreadable("%d x %d at (%d, %d) is outside a %d x %d picture" % (w, h, x, y, width,
                                                                                height))
    return b"".join(pixels[((y + j) * width + x) * 3:((y + j) * width + x + w) * 3] for j in range(h))


def find(shot, ox, oy, pictures):
    image = load(shot)
    wanted = []
    for path in pictures:
        picture = load(path)
        wanted.append((path, region(picture, 8, 0, 8, 16)))
    for col in range(40):
        for row in range(29):
            cell = region(image, ox + col * 16 + 8, oy + row * 16, 8, 16)
            for path, pixels in wanted:
                if cell == pixels:
                    print(col, row, path.rsplit("/", 1)[-1].split(".")[0])


def changed(shot_a, shot_b, ox, oy):
    a, b = load(shot_a), load(shot_b)
    for col in range(40):
        for row in range(29):
            x, y = ox + col * 16, oy + row * 16
            if region(a, x, y, 16, 16) != region(b, x, y, 16, 16):
                print(col, row)


def main():
    command = sys.argv[1]
    if command == "find":
        find(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), sys.argv[5:])
    elif command == "same":
        a, b = load(sys.argv[2]), load(sys.argv[3])
        x, y, w, h = (int(v) for v in sys.argv[4:8])
        sys.exit(0 if region(a, x, y, w, h) == region(b, x, y, w, h) else 1)
    elif command == "changed":
        changed(sys.argv[2], sys.argv[3], int(sys.argv[4]), int(sys.argv[5]))
    elif command == "shows":
        shot, picture = load(sys.argv[2]), load(sys.argv[5])
        x, y = int(sys.argv[3]), int(sys.argv[4])
        width, height, pixels = picture
        sys.exit(0 if region(shot, x, y, width, height) == pixels else 1)
    else:
        sys.exit("unknown command " + command)


if __name__ == "__main__":
    # Status 0 and 1 are answers; anything that went wrong is 2, so that no check takes it for one.
    try:
        main()
    except SystemExit:
        raise
    except Exception as e:
        print("pixels.py: %s" % e, file=sys.stderr)
        sys.exit(2)
