#!/usr/bin/python3
"""Paints every picture of the Corvanth skin and the program icon.

Everything is drawn procedurally with Pillow alone, from fixed random seeds,
so that running the script again reproduces the files byte for byte (given
the same Pillow, zlib and fonts).

    /usr/bin/python3 skin/art/generate.py [output-folder]

The output folder defaults to the folder above this script (skin/).
"""

import math
import os
import random
import struct
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

# Geometry the window code and the configuration rely on.
LOGIN_W, LOGIN_H = 1323, 735
MINI_RECT = (1239, 144, 1276, 180)    # left, top, right, bottom (exclusive)
CLOSE_RECT = (1284, 144, 1321, 180)
WEB_RECT = (704, 185, 1323, 660)
STRIP_CELL = 27
GAME_BG_W, GAME_BG_H = 126, 101
GAME_CORNER = (10, 32, 10, 10)        # left, top, right, bottom nine-grid bands
TITLE_BAR_H = 32

# Palette: night blues and old gold.
NIGHT_0 = (5, 8, 22)
NIGHT_1 = (12, 24, 58)
NIGHT_2 = (36, 50, 96)
DUSK = (78, 62, 104)
PANEL_TOP = (16, 23, 44)
PANEL_BOTTOM = (9, 13, 28)
WEB_FILL = (11, 17, 33)
GOLD_HI = (255, 238, 178)
GOLD = (222, 170, 78)
GOLD_LO = (132, 88, 36)
BRONZE = (74, 52, 26)
INK = (4, 6, 14)
SILHOUETTE = (8, 12, 27)

FONT_DIRS = [
    "/usr/share/fonts/opentype/urw-base35",
    "/usr/share/fonts/truetype/dejavu",
]
TITLE_FONTS = ["P052-Bold.otf", "C059-Bold.otf", "DejaVuSerif-Bold.ttf"]
CAPTION_FONTS = ["P052-Roman.otf", "C059-Roman.otf", "DejaVuSerif.ttf"]


def font(candidates, size):
    for name in candidates:
        for folder in FONT_DIRS:
            path = os.path.join(folder, name)
            if os.path.exists(path):
                return ImageFont.truetype(path, size)
    raise SystemExit("no usable font among %s" % candidates)


# ---------------------------------------------------------------- helpers

def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(len(a)))


def gradient_colour(stops, pos):
    """stops: list of (position, colour) sorted by position."""
    if pos <= stops[0][0]:
        return stops[0][1]
    for (p0, c0), (p1, c1) in zip(stops, stops[1:]):
        if pos <= p1:
            return mix(c0, c1, (pos - p0) / float(p1 - p0))
    return stops[-1][1]


def vertical_gradient(w, h, stops):
    """stops positions are in pixel rows of the result."""
    column = Image.new("RGB", (1, h))
    column.putdata([gradient_colour(stops, y) for y in range(h)])
    return column.resize((w, h), Image.NEAREST)


def fill(img, colour, mask):
    """Paints colour over img through an 'L' mask (alpha blend)."""
    img.paste(colour, (0, 0), mask)


def radial_mask(size, centre, radius, peak=255, power=1.0, ss=1):
    """A soft round spot: peak at the centre, 0 at radius."""
    w, h = size
    rx, ry = radius if isinstance(radius, tuple) else (radius, radius)
    spot = Image.radial_gradient("L")  # 256 x 256, 0 in the middle, 255 at r=128
    curve = [int(round(peak * max(0.0, 1.0 - v / 128.0) ** power)) if v < 128 else 0
             for v in range(256)]
    spot = spot.point(curve)
    spot = spot.resize((max(1, int(2 * rx * ss)), max(1, int(2 * ry * ss))), Image.BILINEAR)
    out = Image.new("L", (w, h), 0)
    out.paste(spot, (int((centre[0] - rx) * ss), int((centre[1] - ry) * ss)))
    return out


def noise_layer(size, seed, spread):
    """Grey noise centred on 128, +/- spread, from a fixed seed."""
    rng = random.Random(seed)
    w, h = size
    data = bytes(128 - spread + b % (2 * spread + 1) for b in rng.randbytes(w * h))
    return Image.frombytes("L", size, data)


def add_noise(img, seed, spread, blur=0.0):
    n = noise_layer(img.size, seed, spread)
    if blur:
        n = n.filter(ImageFilter.GaussianBlur(blur))
    n = Image.merge("RGB", (n, n, n))
    return ImageChops.add(img, n, 1.0, -128)


def supersampled(size, factor):
    return Image.new("L", (size[0] * factor, size[1] * factor), 0)


def reduce_mask(mask, factor):
    return mask.reduce(factor)


def midpoint_ridge(rng, x0, x1, y0, y1, rough, depth):
    """Mountain ridge as a list of (x, y) by midpoint displacement."""
    pts = [(x0, y0), (x1, y1)]
    amp = rough
    for _ in range(depth):
        nxt = [pts[0]]
        for (ax, ay), (bx, by) in zip(pts, pts[1:]):
            mx = (ax + bx) / 2.0
            my = (ay + by) / 2.0 + rng.uniform(-amp, amp)
            nxt += [(mx, my), (bx, by)]
        pts = nxt
        amp *= 0.55
    return pts


def save_png(img, folder, name):
    img = img.convert("RGBA")
    img.save(os.path.join(folder, name), "PNG", optimize=False)


def magenta_free(img):
    """Moves any opaque #FF00FF pixel one step off the mask colour."""
    px = img.load()
    w, h = img.size
    for y in range(h):
        for x in range(w):
            if px[x, y] == (255, 0, 255, 255):
                px[x, y] = (254, 0, 255, 255)
    return img


# ------------------------------------------------------------ login window

SS = 2  # the key visual is painted at twice the size and reduced


def body_shape(inset, factor=4):
    """The login window's opaque outline, shrunk by inset pixels, as an 'L'
    mask at factor times the size. A tall arched art panel on the left, the
    login block on the right, a crest on the arch's top."""
    m = supersampled((LOGIN_W, LOGIN_H), factor)
    d = ImageDraw.Draw(m)
    f = factor
    i = inset
    # Arched art panel: half an ellipse on a rounded rectangle.
    left, right, spring, apex, bottom = 28, 702, 226, 34, 714
    cx = (left + right) / 2.0
    d.rounded_rectangle([(left + i) * f, (spring - 4) * f, (right - i) * f, (bottom - i) * f],
                        radius=max(1, (26 - i)) * f, fill=255)
    d.ellipse([(left + i) * f, (apex + i) * f, (right - i) * f,
               (2 * spring - apex - i) * f], fill=255)
    # Login block, closed at the picture's right edge like every other edge.
    d.rounded_rectangle([(660 + i) * f, (118 + i) * f, (LOGIN_W - i) * f, (694 - i) * f],
                        radius=max(1, (16 - i)) * f, fill=255)
    # Crest: a pointed shield above the apex.
    cw, ct, cb = 34 - i, 4 + i * 1.4, 78 - i
    d.polygon([((cx - cw) * f, (ct + 14) * f), (cx * f, ct * f), ((cx + cw) * f, (ct + 14) * f),
               ((cx + cw) * f, (cb - 30) * f), (cx * f, cb * f), ((cx - cw) * f, (cb - 30) * f)],
              fill=255)
    return m


def body_alpha(inset):
    return reduce_mask(body_shape(inset), 4)


def band(inset, width):
    """An anti-aliased line that follows the outline at the given inset."""
    return ImageChops.subtract(body_alpha(inset), body_alpha(inset + width))


def draw_stars(layer, rng, area, count, ss):
    x0, y0, x1, y1 = area
    d = ImageDraw.Draw(layer)
    for _ in range(count):
        x = rng.uniform(x0, x1)
        y = rng.uniform(y0, y1)
        # Fewer stars near the horizon.
        if rng.random() < (y - y0) / float(y1 - y0) * 0.8:
            continue
        r = rng.choice([0.45, 0.55, 0.7, 0.9, 1.2])
        v = rng.randint(110, 255)
        tint = rng.random()
        colour = mix((v, v, v), (v, int(v * 0.9), int(v * 0.7)), tint * 0.6)
        d.ellipse([(x - r) * ss, (y - r) * ss, (x + r) * ss, (y + r) * ss], fill=colour)


def sparkle(img, centre, size, colour, ss):
    """A four-pointed glint with a soft halo."""
    cx, cy = centre
    halo = radial_mask(img.size, centre, size * 1.6, peak=120, power=2.0, ss=ss)
    fill(img, colour, halo)
    m = Image.new("L", img.size, 0)
    d = ImageDraw.Draw(m)
    for dx, dy in ((1, 0), (0, 1)):
        pts = [((cx - dx * size) * ss, (cy - dy * size) * ss),
               ((cx + dy * size * 0.12) * ss, (cy + dx * size * 0.12) * ss),
               ((cx + dx * size) * ss, (cy + dy * size) * ss),
               ((cx - dy * size * 0.12) * ss, (cy - dx * size * 0.12) * ss)]
        d.polygon(pts, fill=255)
    fill(img, (255, 250, 230), m.filter(ImageFilter.GaussianBlur(0.6 * ss)))


def castle_mask(size, ss):
    """Silhouette of the keep of Corvanth on its crag."""
    m = Image.new("L", size, 0)
    d = ImageDraw.Draw(m)

    def box(x0, y0, x1, y1):
        d.rectangle([x0 * ss, y0 * ss, x1 * ss, y1 * ss], fill=255)

    def poly(pts):
        d.polygon([(x * ss, y * ss) for x, y in pts], fill=255)

    def battlements(x0, x1, y, tooth=5, gap=4, height=6):
        x = x0
        while x + tooth <= x1 + 0.5:
            box(x, y - height, x + tooth, y)
            x += tooth + gap

    def tower(x0, x1, top, base, roof):
        box(x0, top, x1, base)
        if roof:
            poly([(x0 - 3, top + 1), ((x0 + x1) / 2.0, top - roof), (x1 + 3, top + 1)])
            box((x0 + x1) / 2.0 - 0.6, top - roof - 9, (x0 + x1) / 2.0 + 0.6, top - roof)
            poly([((x0 + x1) / 2.0, top - roof - 9), ((x0 + x1) / 2.0 + 7, top - roof - 6.5),
                  ((x0 + x1) / 2.0, top - roof - 4)])
        else:
            battlements(x0 - 2, x1 + 2, top)

    # The crag: a jagged rock under the walls.
    rng = random.Random(17)
    outline = [(96, 566), (112, 530), (130, 512), (142, 486), (160, 468), (190, 454),
               (232, 448), (286, 452), (330, 458), (356, 474), (372, 498), (392, 520),
               (402, 548), (420, 566)]
    jagged = [outline[0]]
    for (ax, ay), (bx, by) in zip(outline, outline[1:]):
        for k in range(1, 4):
            t = k / 4.0
            jagged.append((ax + (bx - ax) * t + rng.uniform(-3, 3),
                           ay + (by - ay) * t + rng.uniform(-5, 5)))
        jagged.append((bx, by))
    poly(jagged + [(420, 620), (96, 620)])
    # Curtain walls.
    box(142, 412, 378, 460)
    battlements(142, 378, 412)
    # Towers from left to right.
    tower(128, 152, 372, 462, 38)
    tower(176, 196, 352, 420, 0)
    tower(214, 250, 292, 430, 62)       # the great keep
    tower(258, 278, 330, 420, 30)
    tower(300, 324, 360, 430, 0)
    tower(350, 372, 380, 462, 34)
    # A slender spire rising behind the keep.
    tower(238, 246, 250, 300, 26)
    return m


CASTLE_WINDOWS = [(136, 400), (144, 430), (182, 372), (186, 396), (224, 330), (238, 330),
                  (230, 372), (222, 400), (242, 404), (264, 356), (268, 384), (306, 384),
                  (316, 404), (356, 408), (362, 432), (243, 280), (200, 438), (290, 440)]


def title_layer(size, ss):
    """The 'CORVANTH' title in engraved gold, plus its tagline."""
    w, h = size
    layer = Image.new("RGBA", size, (0, 0, 0, 0))
    title_font = font(TITLE_FONTS, 72 * ss)
    text = "CORVANTH"
    spacing = 6 * ss
    widths = [title_font.getlength(ch) for ch in text]
    total = sum(widths) + spacing * (len(text) - 1)
    x = 365 * ss - total / 2.0
    top = 118 * ss
    glyphs = Image.new("L", size, 0)
    dg = ImageDraw.Draw(glyphs)
    for ch, cw in zip(text, widths):
        dg.text((x, top), ch, font=title_font, fill=255)
        x += cw + spacing
    bbox = glyphs.getbbox()
    # Outer glow and a dark engraving around the letters.
    haze = radial_mask(size, (365, (bbox[1] + bbox[3]) / 2.0 / ss), (300, 60), peak=70, power=1.6, ss=ss)
    layer.paste((120, 90, 60, 255), (0, 0), haze)
    glow = glyphs.filter(ImageFilter.GaussianBlur(12 * ss)).point(lambda v: min(255, v * 3))
    layer.paste((255, 186, 84, 255), (0, 0), glow.point(lambda v: v * 150 // 255))
    edge = glyphs.filter(ImageFilter.MaxFilter(5))
    layer.paste(INK + (255,), (0, 0), edge)
    # Gold fill, bright at the top edge, deep at the foot.
    t0, t1 = bbox[1], bbox[3]
    gold = vertical_gradient(w, h, [(t0, (255, 246, 206)), (t0 + (t1 - t0) * 0.42, (246, 204, 112)),
                                    (t0 + (t1 - t0) * 0.52, (198, 138, 54)),
                                    (t1, (255, 222, 140))])
    layer.paste(gold, (0, 0), glyphs)
    # A thin bright bevel on the upper edges.
    upper = ImageChops.subtract(glyphs, ImageChops.offset(glyphs, 0, 2 * ss))
    layer.paste((255, 250, 220), (0, 0), upper.point(lambda v: v * 200 // 255))

    # Tagline between two ornamental rules.
    cap_font = font(CAPTION_FONTS, 17 * ss)
    tag = "  ".join("REALM OF THE RAVEN CROWN".split(" "))
    tag = " ".join(tag)
    tw = cap_font.getlength(tag)
    ty = bbox[3] + 16 * ss
    d = ImageDraw.Draw(layer)
    d.text((365 * ss - tw / 2.0, ty), tag, font=cap_font, fill=(232, 214, 168, 255))
    rule_y = ty + 11 * ss
    for sign in (-1, 1):
        x_in = 365 * ss + sign * (tw / 2.0 + 14 * ss)
        x_out = 365 * ss + sign * (tw / 2.0 + 74 * ss)
        d.line([(x_in, rule_y), (x_out, rule_y)], fill=GOLD + (255,), width=ss)
        dx = sign * 5 * ss
        d.polygon([(x_in, rule_y - 4 * ss), (x_in + dx, rule_y), (x_in, rule_y + 4 * ss),
                   (x_in - dx, rule_y)], fill=GOLD_HI + (255,))
    return layer


def key_visual():
    """The night scene of the left panel, painted at SS times the size."""
    size = (LOGIN_W * SS, LOGIN_H * SS)
    rng = random.Random(0xC0A7)
    img = vertical_gradient(size[0], size[1], [
        (0, NIGHT_0), (250 * SS, NIGHT_1), (450 * SS, NIGHT_2), (520 * SS, DUSK),
        (600 * SS, (30, 30, 58)), (735 * SS, (10, 12, 26))])

    # Faint nebula clouds.
    for cx, cy, rx, ry, col, peak in [(160, 150, 220, 90, (60, 90, 170), 60),
                                      (560, 360, 260, 70, (120, 80, 150), 45),
                                      (420, 60, 200, 60, (40, 110, 150), 40)]:
        fill(img, col, radial_mask(size, (cx, cy), (rx, ry), peak=peak, power=1.6, ss=SS))
    haze = noise_layer((LOGIN_W // 8, LOGIN_H // 8), 11, 100).filter(ImageFilter.GaussianBlur(3))
    haze = haze.resize(size, Image.BICUBIC).point(lambda v: max(0, v - 128) // 3)
    fill(img, (90, 120, 190), haze)

    # Stars.
    draw_stars(img, rng, (28, 10, 702, 480), 520, SS)
    for centre, s in [((92, 118), 7), ((640, 96), 6), ((470, 232), 5), ((600, 300), 4),
                      ((70, 290), 5), ((330, 64), 4), ((180, 220), 4)]:
        sparkle(img, centre, s, (200, 210, 255), SS)

    # The moon with its halo.
    moon_c, moon_r = (548, 292), 44
    fill(img, (255, 226, 160), radial_mask(size, moon_c, 260, peak=90, power=2.2, ss=SS))
    fill(img, (255, 240, 200), radial_mask(size, moon_c, 95, peak=170, power=1.6, ss=SS))
    disc = Image.new("L", size, 0)
    ImageDraw.Draw(disc).ellipse([(moon_c[0] - moon_r) * SS, (moon_c[1] - moon_r) * SS,
                                  (moon_c[0] + moon_r) * SS, (moon_c[1] + moon_r) * SS], fill=255)
    moon = vertical_gradient(size[0], size[1], [((moon_c[1] - moon_r) * SS, (255, 253, 240)),
                                                 ((moon_c[1] + moon_r) * SS, (248, 226, 178))])
    for dx, dy, r, a in [(-14, -10, 10, 70), (12, 8, 14, 60), (-6, 20, 7, 60), (18, -18, 6, 50),
                         (-22, 12, 5, 50)]:
        crater = radial_mask(size, (moon_c[0] + dx, moon_c[1] + dy), r, peak=a, power=0.8, ss=SS)
        moon.paste((190, 160, 120), (0, 0), crater)
    img.paste(moon, (0, 0), disc)

    # Ravens crossing the moon.
    birds = Image.new("L", size, 0)
    db = ImageDraw.Draw(birds)
    for bx, by, s in [(520, 270, 9), (556, 300, 7), (590, 262, 6), (500, 318, 5), (610, 330, 4)]:
        db.line([((bx - s) * SS, (by - s * 0.4) * SS), ((bx - s * 0.4) * SS, (by - s * 0.55) * SS),
                 (bx * SS, by * SS), ((bx + s * 0.4) * SS, (by - s * 0.55) * SS),
                 ((bx + s) * SS, (by - s * 0.4) * SS)], fill=255, width=int(1.6 * SS), joint="curve")
    fill(img, SILHOUETTE, birds)

    # Far and middle mountain ranges, each veiled in mist.
    for seed, base, rough, colour, mist in [(3, 468, 70, (38, 48, 92), (110, 110, 160)),
                                            (5, 520, 60, (22, 30, 62), (90, 90, 140))]:
        r = random.Random(seed)
        ridge = midpoint_ridge(r, 0, 720, base - r.uniform(20, 60), base - r.uniform(10, 40),
                               rough, 8)
        m = Image.new("L", size, 0)
        ImageDraw.Draw(m).polygon([(x * SS, y * SS) for x, y in ridge] +
                                  [(720 * SS, 735 * SS), (0, 735 * SS)], fill=255)
        rng_img = vertical_gradient(size[0], size[1], [(int((base - 80) * SS), colour),
                                                         (int((base + 60) * SS), mix(colour, mist, 0.35))])
        img.paste(rng_img, (0, 0), m)
        fog = radial_mask(size, (360, base + 34), (420, 30), peak=70, power=1.2, ss=SS)
        fill(img, (150, 160, 210), fog)

    # The castle, lit windows, and a rim of moonlight on its right side.
    cm = castle_mask(size, SS)
    fill(img, SILHOUETTE, cm)
    rim = ImageChops.subtract(cm, ImageChops.offset(cm, -2 * SS, 0))
    fill(img, (120, 130, 180), rim.point(lambda v: v * 160 // 255))
    lights = Image.new("L", size, 0)
    dl = ImageDraw.Draw(lights)
    for x, y in CASTLE_WINDOWS:
        dl.rounded_rectangle([(x - 1.5) * SS, (y - 3) * SS, (x + 1.5) * SS, (y + 3) * SS],
                             radius=SS, fill=255)
    fill(img, (255, 170, 70), lights.filter(ImageFilter.GaussianBlur(5 * SS)).point(
        lambda v: min(255, v * 3)))
    fill(img, (255, 226, 150), lights)

    # Mist rising from the valley around the foot of the crag.
    fill(img, (110, 120, 180), radial_mask(size, (330, 590), (460, 44), peak=110, power=1.3, ss=SS))
    fill(img, (150, 150, 200), radial_mask(size, (520, 560), (200, 26), peak=70, power=1.3, ss=SS))

    # Near cliffs and pines in the foreground.
    r = random.Random(9)
    front = midpoint_ridge(r, 0, 720, 612, 588, 40, 7)
    m = Image.new("L", size, 0)
    dm = ImageDraw.Draw(m)
    dm.polygon([(x * SS, y * SS) for x, y in front] + [(720 * SS, 735 * SS), (0, 735 * SS)],
               fill=255)
    for i in range(34):
        tx = r.uniform(20, 700)
        ty = 600 + r.uniform(-8, 22)
        th = r.uniform(26, 70)
        tw = th * 0.32
        for k in range(3):
            yy = ty - th * (0.35 * k)
            dm.polygon([((tx - tw * (1 - 0.22 * k)) * SS, yy * SS), (tx * SS, (yy - th * 0.5) * SS),
                        ((tx + tw * (1 - 0.22 * k)) * SS, yy * SS)], fill=255)
    fill(img, (9, 13, 30), m)
    # Low mist in front of the pines.
    fill(img, (70, 80, 130), radial_mask(size, (360, 690), (480, 40), peak=60, power=1.2, ss=SS))

    return img.reduce(SS)


def vignette(size, area, strength):
    """'L' mask: 0 in the middle of area, rising to strength at its edges."""
    x0, y0, x1, y1 = area
    cx, cy = (x0 + x1) / 2.0, (y0 + y1) / 2.0
    spot = radial_mask(size, (cx, cy), ((x1 - x0) * 0.78, (y1 - y0) * 0.74), peak=255, power=0.9)
    return spot.point(lambda v: strength - v * strength // 255)


def bevel_button(w, h, glyph, face, hot=False, pressed=False, round_=False, factor=4):
    """A bevelled gold-rimmed button with an anti-aliased glyph, as RGBA."""
    W, H = w * factor, h * factor
    f = factor
    img = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    shift = 0  # a pressed button is shifted by whoever places it

    def shape(inset, r):
        m = Image.new("L", (W, H), 0)
        d = ImageDraw.Draw(m)
        box = [inset * f, inset * f, W - inset * f - 1, H - inset * f - 1]
        if round_:
            d.ellipse(box, fill=255)
        else:
            d.rounded_rectangle(box, radius=max(1, r) * f, fill=255)
        return m

    outer = shape(0.5, 8)
    rim = shape(1.5, 7)
    inner = shape(3.0, 5.5)
    # Dark outline, gold rim (light from above), face.
    img.paste(INK + (255,), (0, 0), outer)
    rim_hi, rim_lo = (GOLD_HI, GOLD_LO) if not pressed else (GOLD_LO, GOLD)
    if hot:
        rim_hi, rim_lo = (255, 250, 220), (222, 160, 70)
    img.paste(vertical_gradient(W, H, [(0, rim_hi), (H, rim_lo)]).convert("RGBA"), (0, 0), rim)
    top, bottom = face
    if hot:
        top, bottom = mix(top, (255, 255, 255), 0.22), mix(bottom, (255, 200, 120), 0.22)
    if pressed:
        top, bottom = mix(bottom, INK, 0.35), mix(top, INK, 0.35)
    img.paste(vertical_gradient(W, H, [(3 * f, top), (H - 3 * f, bottom)]).convert("RGBA"),
              (0, 0), inner)
    if not pressed:
        # Glassy highlight on the upper half of the face.
        hl = ImageChops.multiply(inner, vertical_gradient(W, H, [(0, (90, 90, 90)),
                                                                  (H * 0.5, (0, 0, 0))]).convert("L"))
        img.paste((255, 255, 255, 255), (0, 0), hl)
    if hot:
        glow = radial_mask((W, H), (W / 2.0 / f, H / 2.0 / f), (w * 0.45, h * 0.45), peak=110,
                           power=1.5, ss=f)
        img.paste((255, 210, 120, 255), (0, 0), ImageChops.multiply(glow, inner))

    g = Image.new("L", (W, H), 0)
    glyph(ImageDraw.Draw(g), W, H, f, shift)
    shadow = ImageChops.offset(g, 0, f).filter(ImageFilter.GaussianBlur(f * 0.6))
    img.paste(INK + (255,), (0, 0), ImageChops.multiply(shadow, inner))
    gcol = (255, 246, 214) if hot else ((214, 186, 128) if pressed else (240, 220, 170))
    img.paste(gcol + (255,), (0, 0), g)
    return img.reduce(factor)


def glyph_minus(d, W, H, f, s):
    t = max(2.2, W / f * 0.085) * f
    cy = H / 2.0 + s
    d.rounded_rectangle([W * 0.28 + s, cy - t / 2, W * 0.72 + s, cy + t / 2], radius=t / 2, fill=255)


def glyph_cross(d, W, H, f, s):
    t = max(2.2, W / f * 0.09) * f
    a = 0.3
    for (x0, y0, x1, y1) in ((W * a, H * a, W * (1 - a), H * (1 - a)),
                             (W * (1 - a), H * a, W * a, H * (1 - a))):
        d.line([(x0 + s, y0 + s), (x1 + s, y1 + s)], fill=255, width=int(t))
        for x, y in ((x0, y0), (x1, y1)):
            d.ellipse([x + s - t / 2, y + s - t / 2, x + s + t / 2, y + s + t / 2], fill=255)


def glyph_square(d, W, H, f, s):
    t = 1.6 * f
    d.rectangle([W * 0.31 + s, H * 0.31 + s, W * 0.69 + s, H * 0.69 + s], outline=255, width=int(t))
    d.rectangle([W * 0.31 + s, H * 0.31 + s, W * 0.69 + s, H * 0.31 + s + 2.6 * f], fill=255)


def glyph_refresh(d, W, H, f, s):
    t = 2.0 * f
    r = W * 0.23
    cx, cy = W / 2.0 + s, H / 2.0 + s
    start, end = -20, 250           # screen angles, clockwise; the gap is at the top
    d.arc([cx - r, cy - r, cx + r, cy + r], start=start, end=end, fill=255, width=int(t))
    # Arrow head at the arc's end, pointing on round the circle.
    ang = math.radians(end)
    px, py = cx + (r - t / 2) * math.cos(ang), cy + (r - t / 2) * math.sin(ang)
    tx, ty = -math.sin(ang), math.cos(ang)          # clockwise tangent
    nx, ny = math.cos(ang), math.sin(ang)           # outward normal
    k = 3.3 * f
    d.polygon([(px + tx * k * 1.3, py + ty * k * 1.3),
               (px + nx * k - tx * k * 0.2, py + ny * k - ty * k * 0.2),
               (px - nx * k - tx * k * 0.2, py - ny * k - ty * k * 0.2)], fill=255)


def glyph_bubble(d, W, H, f, s):
    """Customer service: a speech bubble with three dots."""
    x0, y0, x1, y1 = W * 0.25 + s, H * 0.28 + s, W * 0.75 + s, H * 0.62 + s
    d.rounded_rectangle([x0, y0, x1, y1], radius=2.6 * f, fill=255)
    d.polygon([(x0 + 2.0 * f, y1 - 1 * f), (x0 + 5.2 * f, y1 - 1 * f), (x0 + 1.2 * f, y1 + 3.4 * f)],
              fill=255)
    cy = (y0 + y1) / 2.0
    for i in (-1, 0, 1):
        cx = (x0 + x1) / 2.0 + i * 3.0 * f
        d.ellipse([cx - 1.0 * f, cy - 1.0 * f, cx + 1.0 * f, cy + 1.0 * f], fill=0)


def login_background():
    alpha = body_alpha(0)
    scene = key_visual()

    # Right block: a dark, finely grained panel.
    panel = vertical_gradient(LOGIN_W, LOGIN_H, [(118, PANEL_TOP), (694, PANEL_BOTTOM)])
    panel = add_noise(panel, 21, 5)
    # A soft light in the header band.
    fill(panel, (70, 90, 150), radial_mask(panel.size, (1000, 150), (380, 60), peak=50))
    img = scene.copy()
    block = Image.new("L", img.size, 0)
    ImageDraw.Draw(block).rectangle([699, 0, LOGIN_W, LOGIN_H], fill=255)
    img.paste(panel, (0, 0), block)

    # Darken the art panel's edges, then give it a fine grain.
    art = Image.new("L", img.size, 0)
    ImageDraw.Draw(art).rectangle([0, 0, 698, LOGIN_H], fill=255)
    vig = ImageChops.multiply(vignette(img.size, (28, 34, 702, 714), 150), art)
    fill(img, INK, vig)
    img = add_noise(img, 33, 4)

    # The title over the sky, after the vignette so that it keeps its shine.
    title = title_layer((LOGIN_W * SS, LOGIN_H * SS), SS).reduce(SS)
    img.paste(title, (0, 0), title)

    # The web panel's bed: plain and calm, framed in thin gold.
    d = ImageDraw.Draw(img)
    x0, y0, x1, y1 = WEB_RECT
    d.rectangle([x0 - 5, y0 - 4, x1, y1 + 3], fill=(6, 9, 20))
    d.rectangle([x0, y0, x1 - 1, y1 - 1], fill=WEB_FILL)
    d.line([(697, y0 - 4), (x1, y0 - 4)], fill=GOLD, width=1)
    d.line([(697, y1 + 3), (x1, y1 + 3)], fill=GOLD, width=1)
    d.line([(697, y0 - 3), (x1, y0 - 3)], fill=BRONZE, width=1)
    d.line([(697, y1 + 2), (x1, y1 + 2)], fill=BRONZE, width=1)

    # Divider between the art and the login block.
    d.line([(697, 120), (697, 700)], fill=GOLD, width=1)
    d.line([(698, 120), (698, 700)], fill=BRONZE, width=1)
    d.line([(696, 120), (696, 700)], fill=INK, width=1)
    for cy in (y0 - 4, y1 + 3):
        d.polygon([(697, cy - 4), (701, cy), (697, cy + 4), (693, cy)], fill=GOLD_HI,
                  outline=GOLD_LO)

    # Header caption of the login block.
    cap = font(CAPTION_FONTS, 19)
    text = " ".join("ENTER THE REALM")
    d.text((728, 150), text, font=cap, fill=(228, 206, 150))
    tw = cap.getlength(text)
    d.line([(728 + tw + 16, 162), (1210, 162)], fill=GOLD_LO, width=1)
    d.polygon([(1214, 158), (1218, 162), (1214, 166), (1210, 162)], fill=GOLD)

    # Footer ornament under the web panel.
    fy = 678
    d.line([(760, fy), (980, fy)], fill=GOLD_LO, width=1)
    d.line([(1046, fy), (1266, fy)], fill=GOLD_LO, width=1)
    d.polygon([(1013, fy - 7), (1020, fy), (1013, fy + 7), (1006, fy)], fill=GOLD, outline=GOLD_LO)
    for sx in (-1, 1):
        d.polygon([(1013 + sx * 16, fy - 4), (1013 + sx * 20, fy), (1013 + sx * 16, fy + 4),
                   (1013 + sx * 12, fy)], fill=GOLD_LO)

    # Ornamental frame that follows the whole outline.
    fill(img, BRONZE, band(0, 3))
    fill(img, (200, 160, 90), band(1, 1))
    fill(img, INK, band(3, 2))
    fill(img, GOLD, band(5, 2))
    fill(img, GOLD_HI, band(5, 1).point(lambda v: v // 2))
    fill(img, BRONZE, band(10, 1))
    # The web panel covers its bed up to the window's edge, so the frame
    # runs round the block above and below it, and the bed stays plain.
    d.rectangle([x0, y0, x1 - 1, y1 - 1], fill=WEB_FILL)

    # The crest on top of the arch: a gem in a gold shield.
    crest = Image.new("L", img.size, 0)
    cx = 365
    ImageDraw.Draw(crest).ellipse([cx - 12, 28, cx + 12, 52], fill=255)
    fill(img, (10, 40, 90), crest)
    gem = radial_mask(img.size, (cx - 3, 36), 12, peak=255, power=0.8)
    fill(img, (120, 200, 255), ImageChops.multiply(gem, crest))
    fill(img, (255, 255, 255), radial_mask(img.size, (cx - 4, 35), 3, peak=230, power=0.7))
    ring = ImageChops.subtract(crest.filter(ImageFilter.MaxFilter(5)), crest)
    fill(img, GOLD, ring)

    # The window's own minimise and close buttons.
    for rect, glyph, face in ((MINI_RECT, glyph_minus, ((46, 64, 112), (16, 24, 52))),
                              (CLOSE_RECT, glyph_cross, ((120, 40, 40), (50, 14, 20)))):
        x0b, y0b, x1b, y1b = rect
        btn = bevel_button(x1b - x0b, y1b - y0b, glyph, face)
        img.paste(btn, (x0b, y0b), btn)

    # Outer glow: gold close to the edge, fading into deep blue.
    glow = alpha.filter(ImageFilter.GaussianBlur(9))
    glow_rgb = Image.new("RGB", img.size, (14, 22, 52))
    glow_rgb.paste((170, 128, 62), (0, 0), glow.point(lambda v: min(255, (v * v) // 180)))
    outside = ImageChops.invert(alpha)
    img.paste(glow_rgb, (0, 0), outside)
    glow_a = glow.point(lambda v: min(255, v * 150 // 128))
    final_alpha = ImageChops.lighter(alpha, glow_a.point(lambda v: v * 150 // 255))

    out = img.convert("RGBA")
    out.putalpha(final_alpha)
    # Fully transparent pixels carry no colour.
    clear = final_alpha.point(lambda v: 255 if v == 0 else 0)
    out.paste((0, 0, 0, 0), (0, 0), clear)
    return out


# --------------------------------------------------------------- game window

def title_bar_rows():
    """Colour of each of the 32 title-bar rows; the same in every column of
    the stretchable middle, and behind every button cell."""
    rows = [(10, 12, 24)]                      # outer edge
    rows.append((92, 104, 140))                # top highlight
    for y in range(2, 28):
        rows.append(gradient_colour([(2, (40, 54, 92)), (14, (26, 36, 66)), (27, (16, 22, 44))], y))
    rows += [(12, 16, 32), (9, 12, 26), GOLD, BRONZE]
    assert len(rows) == TITLE_BAR_H
    return rows


FRAME_COLS = [(10, 12, 24), (150, 114, 58)]    # outermost column first
GAME_FILL = (10, 14, 28)


def game_background():
    w, h = GAME_BG_W, GAME_BG_H
    img = Image.new("RGBA", (w, h), GAME_FILL + (255,))
    px = img.load()
    rows = title_bar_rows()
    for y in range(TITLE_BAR_H):
        for x in range(w):
            px[x, y] = rows[y] + (255,)
    # Side and bottom frames: outer dark edge, then a gold line.
    for y in range(TITLE_BAR_H, h):
        for i, c in enumerate(FRAME_COLS):
            px[i, y] = c + (255,)
            px[w - 1 - i, y] = c + (255,)
    for i, c in enumerate(FRAME_COLS):
        for x in range(i, w - i):
            px[x, h - 1 - i] = c + (255,)
    # Title-bar sides continue the frame.
    for y in range(1, TITLE_BAR_H - 2):
        px[0, y] = FRAME_COLS[0] + (255,)
        px[w - 1, y] = FRAME_COLS[0] + (255,)
        px[1, y] = mix(rows[y], GOLD, 0.55) + (255,)
        px[w - 2, y] = mix(rows[y], GOLD, 0.55) + (255,)
    # Small gold studs in the title-bar corners (outside the stretched middle).
    stud = Image.new("L", (40, 40), 0)
    ImageDraw.Draw(stud).polygon([(20, 6), (34, 20), (20, 34), (6, 20)], fill=255)
    stud = stud.reduce(4)
    for sx in (5, w - 6):
        for yy in range(10):
            for xx in range(10):
                a = stud.getpixel((xx, yy))
                if a:
                    x, y = sx - 5 + xx, 11 + yy
                    base = px[x, y][:3]
                    col = mix(GOLD_HI, GOLD_LO, yy / 9.0)
                    px[x, y] = mix(base, col, a / 255.0) + (255,)
    # Rounded outer corners: a few pixels cut away, the dark edge follows.
    cut_top = [(0, 0), (1, 0), (2, 0), (0, 1), (1, 1), (0, 2)]
    cut_bottom = [(0, 0), (1, 0), (0, 1)]
    for x, y in cut_top:
        px[x, y] = (0, 0, 0, 0)
        px[w - 1 - x, y] = (0, 0, 0, 0)
    for x, y in cut_bottom:
        px[x, h - 1 - y] = (0, 0, 0, 0)
        px[w - 1 - x, h - 1 - y] = (0, 0, 0, 0)
    for x, y in [(2, 1), (1, 2)]:
        px[x, y] = FRAME_COLS[0] + (255,)
        px[w - 1 - x, y] = FRAME_COLS[0] + (255,)
    for x, y in [(1, 1)]:
        px[x, h - 1 - y] = FRAME_COLS[0] + (255,)
        px[w - 1 - x, h - 1 - y] = FRAME_COLS[0] + (255,)
    return img


def strip(glyph, right_edge=False, round_=True):
    """Three 27 x 27 cells: normal, pointer over, pressed."""
    rows = title_bar_rows()
    c = STRIP_CELL
    out = Image.new("RGBA", (3 * c, c))
    face = ((44, 60, 104), (14, 20, 42))
    for i, (hot, pressed) in enumerate(((False, False), (True, False), (False, True))):
        cell = Image.new("RGBA", (c, c))
        cell.putdata([rows[y] + (255,) for y in range(c) for _ in range(c)])
        if right_edge:
            # The close button covers the window's right frame in the title bar.
            px = cell.load()
            for y in range(1, c):
                px[c - 1, y] = FRAME_COLS[0] + (255,)
                px[c - 2, y] = mix(rows[y], GOLD, 0.55) + (255,)
        if hot:
            halo = radial_mask((c, c), (13.5, 13.5), 13, peak=140, power=1.8)
            cell.paste((230, 170, 80, 255), (0, 0), halo)
        btn = bevel_button(21, 21, glyph, face, hot=hot, pressed=pressed, round_=round_)
        offset = 4 if pressed else 3
        cell.alpha_composite(btn, (offset, offset))
        out.paste(cell, (i * c, 0))
    return out


# ---------------------------------------------------------------- offline view

OFFLINE_BG = 48          # the view's background, drawn as a nine-grid
OFFLINE_BAND = 12        # with four bands of this width
RETRY_CELL = 40


def offline_background():
    """The view in a browser's place while its server cannot be reached:
    the login page's dark bed with the gold frame the windows wear, a stud
    in each corner; the middle is one colour, which the nine-grid stretches."""
    s = OFFLINE_BG
    img = Image.new("RGBA", (s, s), WEB_FILL + (255,))
    d = ImageDraw.Draw(img)
    d.rectangle([0, 0, s - 1, s - 1], outline=INK + (255,), width=2)
    d.rectangle([4, 4, s - 5, s - 5], outline=GOLD + (255,), width=1)
    d.rectangle([5, 5, s - 6, s - 6], outline=BRONZE + (255,), width=1)
    stud = Image.new("L", (28, 28), 0)
    ImageDraw.Draw(stud).polygon([(14, 2), (26, 14), (14, 26), (2, 14)], fill=255)
    stud = stud.reduce(4)
    px = img.load()
    for sx, sy in ((1, 1), (s - 8, 1), (1, s - 8), (s - 8, s - 8)):
        for yy in range(7):
            for xx in range(7):
                a = stud.getpixel((xx, yy))
                if a:
                    base = px[sx + xx, sy + yy][:3]
                    px[sx + xx, sy + yy] = mix(base, mix(GOLD_HI, GOLD_LO, yy / 6.0), a / 255.0) + (255,)
    return img


def retry_strip():
    """The view's retry button: three 40 x 40 cells (normal, pointer over,
    pressed) of a round gold-rimmed button with the circular arrow, on the
    view's own fill."""
    c = RETRY_CELL
    out = Image.new("RGBA", (3 * c, c))
    face = ((44, 60, 104), (14, 20, 42))
    for i, (hot, pressed) in enumerate(((False, False), (True, False), (False, True))):
        cell = Image.new("RGBA", (c, c), WEB_FILL + (255,))
        if hot:
            halo = radial_mask((c, c), (c / 2.0, c / 2.0), c / 2.0 - 0.5, peak=140, power=1.8)
            cell.paste((230, 170, 80, 255), (0, 0), halo)
        btn = bevel_button(c - 6, c - 6, glyph_refresh, face, hot=hot, pressed=pressed, round_=True)
        offset = 4 if pressed else 3
        cell.alpha_composite(btn, (offset, offset))
        out.paste(cell, (i * c, 0))
    return out


def no_pure_green(img):
    """The login panel's colour key is pure green: such a pixel there would
    be a hole. Nudged off it, as magenta is for the mask."""
    px = img.load()
    w, h = img.size
    for y in range(h):
        for x in range(w):
            r, g, b, a = px[x, y]
            if (r, g, b) == (0, 255, 0) and a:
                px[x, y] = (0, 254, 0, a)
    return img


# ---------------------------------------------------------------------- icon

def icon_image():
    """64 x 64 emblem: a gold 'C' and a raven's wing on a dark round badge."""
    f = 4
    S = 64 * f
    img = Image.new("RGBA", (S, S), (0, 0, 0, 0))

    def disc(r):
        m = Image.new("L", (S, S), 0)
        ImageDraw.Draw(m).ellipse([S / 2 - r * f, S / 2 - r * f, S / 2 + r * f, S / 2 + r * f], fill=255)
        return m

    img.paste(INK + (255,), (0, 0), disc(31.5))
    img.paste(vertical_gradient(S, S, [(0, GOLD_HI), (S * 0.5, GOLD), (S, GOLD_LO)]).convert("RGBA"),
              (0, 0), disc(30))
    img.paste(INK + (255,), (0, 0), disc(26.5))
    face = Image.new("RGBA", (S, S), (0, 0, 0, 255))
    face.paste((14, 26, 62, 255), (0, 0, S, S))
    face.paste((44, 74, 140, 255), (0, 0), radial_mask((64, 64), (26, 22), 30, peak=255, power=1.2, ss=f))
    img.paste(face, (0, 0), disc(25.5))
    # Stars inside the badge.
    for x, y, r in [(18, 20, 0.9), (45, 16, 0.8), (48, 44, 0.7), (16, 42, 0.7), (40, 26, 0.6)]:
        ImageDraw.Draw(img).ellipse([(x - r) * f, (y - r) * f, (x + r) * f, (y + r) * f],
                                    fill=(230, 230, 255, 255))
    # The monogram.
    mono = Image.new("L", (S, S), 0)
    mf = font(TITLE_FONTS, 46 * f)
    dm = ImageDraw.Draw(mono)
    bb = dm.textbbox((0, 0), "C", font=mf)
    dm.text((S / 2 - (bb[0] + bb[2]) / 2.0 - 1 * f, S / 2 - (bb[1] + bb[3]) / 2.0), "C", font=mf, fill=255)
    edge = mono.filter(ImageFilter.MaxFilter(9))
    img.paste(INK + (255,), (0, 0), edge)
    img.paste(vertical_gradient(S, S, [(12 * f, GOLD_HI), (32 * f, GOLD), (52 * f, (168, 110, 40))]
                                ).convert("RGBA"), (0, 0), mono)
    # A raven's wing sweeping out of the letter's opening.
    wing = Image.new("L", (S, S), 0)
    dw = ImageDraw.Draw(wing)
    dw.polygon([(x * f, y * f) for x, y in [(30, 33), (40, 27), (52, 24), (46, 29), (54, 30),
                                            (46, 34), (51, 37), (42, 38), (34, 37)]], fill=255)
    img.paste(INK + (255,), (0, 0), wing.filter(ImageFilter.MaxFilter(5)))
    img.paste((206, 214, 240, 255), (0, 0), wing)
    small = img.reduce(f)
    # Pixels that are almost clear become clear, so the mask and the alpha agree.
    a = small.getchannel("A").point(lambda v: 0 if v < 8 else v)
    small.putalpha(a)
    small.paste((0, 0, 0, 0), (0, 0), a.point(lambda v: 255 if v == 0 else 0))
    return small


def write_icon(img, path):
    """A one-image icon file: 64 x 64, 32 bits per pixel, uncompressed
    bitmap (BITMAPINFOHEADER, colour then AND mask, bottom-up)."""
    w, h = img.size
    px = img.load()
    colour = bytearray()
    mask = bytearray()
    for y in range(h - 1, -1, -1):
        bits = 0
        row = bytearray()
        for x in range(w):
            r, g, b, a = px[x, y]
            colour += bytes((b, g, r, a))
            bits = (bits << 1) | (1 if a == 0 else 0)
            if x % 8 == 7:
                row.append(bits)
                bits = 0
        while len(row) % 4:
            row.append(0)
        mask += row
    header = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, 32, 0, len(colour), 0, 0, 0, 0)
    image = header + bytes(colour) + bytes(mask)
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, 32, len(image), 6 + 16)
    with open(path, "wb") as fh:
        fh.write(directory + entry + image)


# ---------------------------------------------------------------------- main

def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.abspath(argv[1]) if len(argv) > 1 else os.path.dirname(here)
    os.makedirs(out, exist_ok=True)

    pictures = {}
    # The login window's buttons are invisible click areas over the art.
    pictures["close_n.png"] = Image.new("RGBA", (41, 42), (0, 0, 0, 0))
    pictures["minimize_n.png"] = Image.new("RGBA", (31, 32), (0, 0, 0, 0))
    for base in ("close", "minimize"):
        pictures[base + "_h.png"] = pictures[base + "_n.png"]
        pictures[base + "_p.png"] = pictures[base + "_n.png"]

    pictures["closebtn.png"] = strip(glyph_cross, right_edge=True)
    pictures["kefubtn.png"] = strip(glyph_bubble)
    pictures["maxbtn.png"] = strip(glyph_square)
    pictures["minibtn.png"] = strip(glyph_minus)
    pictures["refreshbtn.png"] = strip(glyph_refresh)
    pictures["PlayGameBg.png"] = game_background()
    pictures["loginBg.png"] = login_background()
    pictures["offlineBg.png"] = offline_background()
    pictures["retrybtn.png"] = retry_strip()

    for name in sorted(pictures):
        img = no_pure_green(magenta_free(pictures[name].convert("RGBA")))
        save_png(img, out, name)
        print("wrote %s %dx%d" % (name, img.size[0], img.size[1]))

    write_icon(icon_image(), os.path.join(out, "app.ico"))
    print("wrote app.ico 64x64")


if __name__ == "__main__":
    main(sys.argv)
