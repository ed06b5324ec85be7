"""The front end's pictures: the main menu (161, 350 x 293) and the network-or-local choice
(251, 316 x 190). Drawn with the helpers of make_pictures.py, which registers them:

    pictures_frontend.draw(pics, sys.modules[__name__])

The click areas the game answers are fixed in the game's code; the pictures put the panels and the
quit button where those areas are (both bounds inside):

    quit           x 150..200, y 254..285
    single player  x  19..135, y  84..250
    head to head   x 210..335, y  84..250
    network half   x   0..183 of picture 251, the one-computer half from x 184

and leave room for the counters drawn at (30, 62) and (225, 62), left of the panels' captions,
and for the play time at (20, 260).
"""

mp = None  # make_pictures, handed over by draw()


def draw(pics, make_pictures):
    """Adds the front end's pictures to pics (id -> image)."""
    global mp
    mp = make_pictures
    pics[161] = make_main_menu()
    pics[251] = make_net_or_local()


def panel(img, box, colour):
    d = mp.ImageDraw.Draw(img)
    x0, y0, x1, y1 = box
    d.rectangle((x0 - 3, y0 - 3, x1 + 3, y1 + 3), fill=mp.scale(colour, 0.3))
    d.rectangle((x0 - 2, y0 - 2, x1 + 2, y1 + 2), fill=mp.mix(colour, mp.WHITE, 0.4))
    d.rectangle((x0 - 1, y0 - 1, x1 + 1, y1 + 1), fill=colour)
    d.rectangle((x0, y0, x1, y1), fill=(10, 10, 14))


def make_main_menu():
    w, h = 350, 293
    img = mp.new_rgb(w, h, mp.BLACK)
    mp.draw_block_text(img, "CHOOSE YOUR GAME", w // 2, 12, 3, (255, 230, 120), (230, 80, 20),
                       (50, 10, 0))
    # single player panel (click area 19..135 x 84..250)
    panel(img, (22, 87, 132, 247), (40, 200, 60))
    inner = mp.floor_canvas(104, 154)
    img.paste(inner, (25, 90))
    ground = img.copy()
    mp.draw_worm_path(img, "green", mp.path((6, 6), "DDLLLL"), ground=ground)
    img.paste(mp.make_food().convert("RGB"), (3 * 16, 6 * 16))
    mp.small_text(img, "ONE", 78, 196, 16, (200, 255, 180))
    mp.small_text(img, "PLAYER", 78, 216, 16, (200, 255, 180))
    # head to head panel (click area 210..335 x 84..250)
    panel(img, (213, 87, 332, 247), (240, 110, 30))
    img.paste(mp.floor_canvas(113, 154), (216, 90))
    ground = img.copy()
    mp.draw_worm_path(img, "orange", mp.path((19, 6), "LLLL"), ground=ground)
    mp.draw_worm_path(img, "blue", mp.path((15, 7), "RRRR"), ground=ground)
    mp.draw_worm_path(img, "red", mp.path((19, 9), "LLLL"), ground=ground)
    mp.draw_worm_path(img, "green", mp.path((15, 10), "RRRR"), ground=ground)
    mp.small_text(img, "2 - 4", 272, 196, 16, (255, 220, 170))
    mp.small_text(img, "PLAYERS", 272, 216, 16, (255, 220, 170))
    # one-word captions above the panels' top right corners; the game counters are
    # drawn left of them at (30, 62) and (225, 62)
    mp.small_text(img, "SOLO", 110, 62, 15, (120, 255, 120))
    mp.small_text(img, "VERSUS", 298, 62, 15, (255, 170, 80))
    # quit button (click area 150..200 x 254..285)
    d = mp.ImageDraw.Draw(img)
    d.rounded_rectangle((150, 254, 200, 285), 6, fill=(60, 0, 0))
    d.rounded_rectangle((151, 255, 199, 284), 6, fill=(200, 30, 20))
    d.rounded_rectangle((153, 257, 197, 282), 5, fill=(150, 16, 12))
    mp.small_text(img, "QUIT", 175, 262, 13, (255, 230, 220), shadow=(60, 0, 0))
    return img


def computer(img, x, y, screen=(30, 90, 160)):
    d = mp.ImageDraw.Draw(img)
    d.rectangle((x, y, x + 34, y + 26), fill=(190, 190, 180))
    d.rectangle((x + 1, y + 1, x + 33, y + 25), fill=(150, 150, 140))
    d.rectangle((x + 4, y + 4, x + 30, y + 21), fill=screen)
    d.line((x + 6, y + 6, x + 12, y + 6), fill=mp.mix(screen, mp.WHITE, 0.6))
    d.rectangle((x + 13, y + 27, x + 21, y + 30), fill=(120, 120, 112))
    d.rectangle((x + 5, y + 31, x + 29, y + 34), fill=(170, 170, 160))


def make_net_or_local():
    w, h = 316, 190
    img = mp.new_rgb(w, h, mp.BLACK)
    left = mp.dark_backdrop(184, h, (4, 10, 30), (0, 0, 8), 251, stars=40)
    img.paste(left, (0, 0))
    d = mp.ImageDraw.Draw(img)
    nodes = [(20, 40), (120, 30), (70, 100), (15, 130), (125, 125)]
    for a in nodes:
        for b in nodes:
            if a < b:
                d.line((a[0] + 17, a[1] + 13, b[0] + 17, b[1] + 13), fill=(40, 90, 160))
    for (x, y) in nodes:
        computer(img, x, y)
    mp.small_text(img, "NETWORK", 92, 164, 16, (140, 190, 255))
    # right half: worms round one computer
    img.paste(mp.floor_canvas(132, h), (184, 0))
    computer(img, 233, 70, screen=(20, 120, 40))
    ground = img.copy()
    mp.draw_worm_path(img, "green", mp.path((13, 3), "RRRR"), ground=ground)
    mp.draw_worm_path(img, "orange", mp.path((18, 4), "DDDD"), ground=ground)
    mp.draw_worm_path(img, "blue", mp.path((17, 8), "LLLL"), ground=ground)
    mp.draw_worm_path(img, "red", mp.path((12, 7), "UUU"), ground=ground)
    mp.small_text(img, "THIS PC", 250, 164, 16, (255, 230, 140))
    d.line((183, 0, 183, h), fill=(90, 90, 90))
    return img
