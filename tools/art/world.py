"""Demons, their shot, kunai, pickups, effects and the scenery layers."""
import math
import random

from svg import INK, P, Picture, mix, ngon, polar, star_points

# Demon looks: body colour, horn colour, wing kind.
DEMONS = [("red", "bone", "bat"), ("purple", "gold", "feather"), ("teal_d", "white", "fin")]


def demon(look, frame, dead=False):
    body, horn, wing = DEMONS[look]
    col = P[body]
    p = Picture(96, 96, outline=2.6).rim(1.4)
    flap = [0, 8, 14, 8][frame]
    bob = [0, -2, -3, -2][frame]
    cx, cy = 48, 52 + bob
    wc = mix(col, INK, 0.35)
    for s in (-1, 1):
        base = (cx + s * 18, cy - 4)
        tip = (cx + s * 44, cy - 26 + flap)
        if wing == "bat":
            p.path("M%.1f %.1f L %.1f %.1f Q %.1f %.1f %.1f %.1f Q %.1f %.1f %.1f %.1f "
                   "L %.1f %.1f Z" % (base[0], base[1], tip[0], tip[1], cx + s * 40, cy - 4 + flap,
                                    cx + s * 34, cy + 4 + flap / 2, cx + s * 28, cy - 2,
                                    cx + s * 24, cy + 8, base[0], base[1] + 10), wc)
        elif wing == "feather":
            for k in range(3):
                t = (tip[0] - s * k * 6, tip[1] + k * 8)
                p.ellipse(((base[0] + t[0]) / 2, (base[1] + t[1]) / 2 + 4), 16, 5, wc,
                          rot=s * (-30 + flap + k * 15))
        else:
            p.poly([base, tip, (cx + s * 30, cy + 14)], wc)
    # Horns, body, belly, face.
    for s in (-1, 1):
        p.path("M%.1f %.1f Q %.1f %.1f %.1f %.1f L %.1f %.1f Z" % (
            cx + s * 8, cy - 22, cx + s * 22, cy - 34, cx + s * 18, cy - 46, cx + s * 16, cy - 20),
            P[horn])
    p.ellipse((cx, cy), 25, 26, col)
    p.ellipse((cx, cy + 9), 14, 12, mix(col, P["white"], 0.3), stroke=False)
    if dead:
        for ex in (cx - 9, cx + 9):
            p.line((ex - 4, cy - 8), (ex + 4, cy), INK, 2.6)
            p.line((ex - 4, cy), (ex + 4, cy - 8), INK, 2.6)
    else:
        for s in (-1, 1):
            p.poly([(cx + s * 3, cy - 4), (cx + s * 15, cy - 10), (cx + s * 13, cy - 1)],
                   P["gold_l"], width=2)
            p.circle((cx + s * 10, cy - 5), 1.8, INK, stroke=False)
    p.path("M%.1f %.1f Q %.1f %.1f %.1f %.1f" % (cx - 10, cy + 8, cx, cy + 15, cx + 10, cy + 8),
           INK if not dead else "none", width=2)
    for s in (-1, 1):
        p.poly([(cx + s * 6, cy + 10), (cx + s * 3, cy + 10.5), (cx + s * 4.5, cy + 15)],
               P["white"], width=1)
    return p


def demon_shot():
    """A fireball: a white-hot core in a bright orange flame, with a dark rim, so it reads on the
    night sky, the hills and the glow of the lower edge alike."""
    p = Picture(48, 48, outline=1.6)
    glow = p.gradient("g", [(0, "#ffd27a", 0.95), (0.6, P["orange"], 0.6), (1, P["orange"], 0)],
                      radial=True)
    p.circle((24, 24), 23, glow, stroke=False)
    p.path("M46 24 Q 36 12 24 11 A 13 13 0 1 0 24 37 Q 36 36 46 24 Z", "#ff9a3c")
    p.circle((21, 24), 8.5, "#ffd25a", stroke=False)
    p.circle((19, 22), 4.5, "#fff6d8", stroke=False)
    return p


# Grip colours: light ones, so that the blade and its grip both stand out on the dark night.
KUNAI = [("tan", "steel"), ("gold", "gold_l"), ("coral", "steel"), ("mint", "steel")]
GRIPS = {"tan": "#f0cfa4", "coral": "#ffb8aa", "mint": "#b4f2c8", "gold": "#ffd36a"}


def kunai(i):
    grip, blade = KUNAI[i]
    grip_col = GRIPS[grip]
    p = Picture(64, 24, outline=1.0).rim(1.0)
    p.poly([(2, 12), (24, 3), (31, 12), (24, 21)], "#eef3f8" if blade == "steel" else P[blade])
    p.poly([(2, 12), (24, 3), (31, 12)], P["white"], stroke=False, extra=' fill-opacity="0.6"')
    p.rect(29, 8, 20, 8, grip_col, r=2)
    for x in (33, 38, 43):
        p.line((x, 8.5), (x + 2, 15.5), mix(grip_col, INK, 0.45), 1.2)
    p.circle((54, 12), 5, "none", width=3.2, extra=' stroke="%s"' % INK)
    p.circle((54, 12), 5, "none", width=1.8, extra=' stroke="%s"' % grip_col)
    if i == 1:
        p.path("M49 12 Q 58 2 63 8", "none", width=1.6, extra=' stroke="%s"' % P["red"])
    return p


def coin(frame, size=48):
    """The coin seen turning: frame 0 face on, then narrower."""
    p = Picture(size, size, outline=size / 24)
    c = size / 2
    squash = [1, 0.7, 0.25, 0.7][frame % 4]
    r = size * 0.44
    p.ellipse((c, c), r * squash + (1 if squash < 0.3 else 0), r, P["gold_d"])
    p.ellipse((c - (1 - squash) * 2, c), max(r * squash - size * 0.05, 0.5), r - size * 0.05,
              P["gold"], stroke=False)
    if squash > 0.5:
        p.ellipse((c, c), r * squash * 0.55, r * 0.55, "none", width=size / 24)
        p.rect(c - size * 0.05 * squash, c - size * 0.14, size * 0.1 * squash, size * 0.28,
               P["gold_d"], stroke=False)
    p.ellipse((c - r * 0.35 * squash, c - r * 0.45), r * 0.16 * squash + 0.3, r * 0.1,
              P["gold_l"], stroke=False)
    return p


def ruby(size=48):
    p = Picture(size, size, outline=size / 24)
    k = size / 48
    pts = [(8 * k, 18 * k), (16 * k, 8 * k), (32 * k, 8 * k), (40 * k, 18 * k), (24 * k, 42 * k)]
    p.poly(pts, P["red"])
    p.poly([(8 * k, 18 * k), (16 * k, 8 * k), (32 * k, 8 * k), (40 * k, 18 * k)],
           mix(P["red"], P["white"], 0.35), width=1.2 * k)
    p.poly([(16 * k, 18 * k), (32 * k, 18 * k), (24 * k, 38 * k)], mix(P["red"], P["white"], 0.15),
           stroke=False)
    p.line((18 * k, 11 * k), (22 * k, 11 * k), P["white"], 2 * k)
    return p


def ammo():
    p = Picture(48, 48, outline=2)
    p.rect(6, 14, 36, 28, P["brown"], r=5)
    p.rect(6, 14, 36, 8, P["brown_d"], r=3)
    p.rect(21, 10, 6, 34, P["red"], r=1, width=1.4)
    p.poly(star_points((24, 31), 9, 3.2, 4, 0.4), P["steel"], width=1.4)
    return p


def burst(name, frame=0):
    p = Picture(64, 64, outline=1.8)
    c = (32, 32)
    if name == "sparks":
        for k in range(8):
            a = 2 * math.pi * k / 8 + 0.2
            p.poly([polar(c, 8, a - 0.32), polar(c, 29 - 6 * (k % 2), a), polar(c, 8, a + 0.32)],
                   P["gold_l"] if k % 2 else P["orange"], width=1.2)
        p.circle(c, 6, P["white"], stroke=False)
    elif name == "explosion":
        p.poly(star_points(c, 30, 18, 9), P["orange"])
        p.poly(star_points(c, 20, 12, 7, 0.3), P["gold"], stroke=False)
        p.circle(c, 9, P["gold_l"], stroke=False)
    elif name == "smoke":
        for q, r in (((22, 38), 13), ((40, 36), 14), ((31, 24), 14), ((30, 42), 11)):
            p.circle(q, r, P["grey"], extra=' fill-opacity="0.9"')
        for q, r in (((28, 22), 6), ((40, 30), 5)):
            p.circle(q, r, mix(P["grey"], P["white"], 0.5), stroke=False)
    elif name == "death":
        spread = 4 + frame * 6
        for k in range(6):
            a = 2 * math.pi * k / 6 + frame * 0.3
            q = polar(c, spread, a)
            p.circle(q, 11 - frame * 2, P["purple"] if k % 2 else P["violet"],
                     extra=' fill-opacity="%.2f"' % (0.95 - frame * 0.15))
        p.poly(star_points(c, 12 + frame * 3, 4, 4, frame * 0.4), P["white"], stroke=False)
    elif name == "coin":
        p.poly(star_points(c, 28, 5, 4), P["gold_l"], width=1.4)
        p.poly(star_points((48, 16), 10, 2.5, 4), P["white"], width=1)
        p.poly(star_points((16, 48), 8, 2, 4), P["gold"], width=1)
    elif name == "ammo":
        p.poly(star_points(c, 28, 5, 4, math.pi / 4), P["sky"], width=1.4)
        p.poly(star_points((16, 16), 9, 2.2, 4), P["white"], width=1)
    elif name == "levelup":
        p = Picture(128, 128, outline=2.4)
        c = (64, 64)
        for k in range(12):
            a = 2 * math.pi * k / 12
            p.poly([polar(c, 22, a - 0.24), polar(c, 62 - 10 * (k % 2), a), polar(c, 22, a + 0.24)],
                   P["gold_l"] if k % 2 else P["gold"], width=1.6)
        p.circle(c, 26, P["gold"])
        p.poly([(64, 44), (80, 62), (70, 62), (70, 80), (58, 80), (58, 62), (48, 62)], P["white"])
    elif name == "hit":
        # The fatal hit: a white-hot star with red rays, bright on any background.
        p = Picture(128, 128, outline=2.4)
        c = (64, 64)
        for k in range(10):
            a = 2 * math.pi * k / 10 + 0.15
            p.poly([polar(c, 16, a - 0.3), polar(c, 62 - 14 * (k % 2), a), polar(c, 16, a + 0.3)],
                   P["red"] if k % 2 else P["orange"], width=1.6)
        p.poly(star_points(c, 34, 16, 8, 0.2), P["gold_l"], width=1.6)
        p.circle(c, 15, P["white"], stroke=False)
    elif name == "mist":
        p = Picture(96, 64, outline=0)
        g = p.gradient("m", [(0, P["white"], 0.55), (1, P["white"], 0)], radial=True)
        p.ellipse((48, 32), 46, 30, g, stroke=False)
    return p


# ---- scenery: every layer tiles left to right without a seam ----

def wave(w, base, amp, count, rng, step=1):
    """Points of a skyline whose ends meet at the same height (so tiles join)."""
    heights = [base - rng.uniform(0, amp) for _ in range(count)]
    heights.append(heights[0])
    return [(w * k / count, h) for k, h in enumerate(heights)]


def sky():
    w, h = 1300, 730
    p = Picture(w, h, outline=0)
    g = p.gradient("s", [(0, "#1f2a5a", 1), (0.55, "#4f5f9e", 1), (0.85, "#e59a7a", 1),
                         (1, "#f6c48c", 1)])
    p.rect(0, 0, w, h, g, stroke=False)
    rng = random.Random(3)
    for _ in range(70):
        x, y = rng.uniform(0, w), rng.uniform(0, h * 0.45)
        p.circle((x, y), rng.choice((1, 1.4, 2)), P["white"], stroke=False,
                 extra=' fill-opacity="%.2f"' % rng.uniform(0.3, 0.9))
    # The moon with a soft halo.
    halo = p.gradient("h", [(0, "#fff3d0", 0.55), (1, "#fff3d0", 0)], radial=True)
    p.circle((960, 180), 150, halo, stroke=False)
    p.circle((960, 180), 72, "#fff1cf", width=0)
    for q, r in (((935, 160), 12), ((985, 205), 9), ((975, 150), 6)):
        p.circle(q, r, "#f0ddb0", stroke=False)
    # Thin clouds: a flat base under a few soft humps, so they read as clouds and not as bars.
    for y, x0, ln in ((300, 120, 320), (360, 520, 260), (250, 1080, 200)):
        cloud = ' fill-opacity="0.22"'
        p.ellipse((x0 + ln / 2, y + 7), ln / 2, 7, "#f2b8a0", stroke=False, extra=cloud)
        for k, (dx, r) in enumerate(((0.28, 12), (0.5, 17), (0.72, 11))):
            p.ellipse((x0 + ln * dx, y + 5 - r * 0.3), ln * 0.14, r * 0.8, "#f2b8a0",
                      stroke=False, extra=cloud)
    return p


def ridge(w, h, points, fill, rim=None, outline=2.5):
    p = Picture(w, h, outline=outline)
    d = "M0 %d " % h + " ".join("L%.1f %.1f" % q for q in points) + " L%d %d Z" % (w, h)
    p.path(d, fill, stroke=False)
    if rim:
        p.path("M" + " L".join("%.1f %.1f" % q for q in points), "none", width=outline,
               extra=' stroke="%s"' % rim)
    return p


def mountains():
    w, h = 1440, 720
    rng = random.Random(5)
    peaks = [(0, 420), (130, 300), (260, 400), (420, 210), (560, 380), (700, 300), (860, 150),
             (1010, 360), (1140, 260), (1300, 390), (1440, 420)]
    p = ridge(w, h, peaks, "#5a5f95", "#3b3f6e")
    # Snow caps on the tall peaks.
    for x, y in ((420, 210), (860, 150)):
        p.poly([(x, y), (x - 42, y + 50), (x - 18, y + 42), (x, y + 56), (x + 20, y + 40),
                (x + 44, y + 52)], "#e8ecf8", width=2)
    # The nearer ridge, darker than the sky behind the peaks and low enough that each snow cap
    # sits on a stretch of its own mountain.
    back = [(x, y + 110 + rng.uniform(-20, 20)) for x, y in peaks]
    back[-1] = (w, back[0][1])
    p.path("M0 %d " % h + " ".join("L%.1f %.1f" % q for q in back) + " L%d %d Z" % (w, h),
           "#34376a", stroke=False)
    p.path("M" + " L".join("%.1f %.1f" % q for q in back), "none", width=2,
           extra=' stroke="#2a2c55"')
    return p


def hills():
    w, h = 960, 480
    rng = random.Random(8)
    pts = []
    for k in range(13):
        x = w * k / 12
        pts.append((x, 200 + 50 * math.sin(2 * math.pi * k / 12 * 2) + rng.uniform(-10, 10)))
    pts[-1] = (w, pts[0][1])
    p = ridge(w, h, pts, "#3d5f7a", "#2a4358")
    for k in range(8):  # pagodas and pines on the ridge, faint
        x = 60 + k * 120
        y = 200 + 50 * math.sin(2 * math.pi * x / w * 2) + 10
        p.poly([(x - 12, y + 4), (x, y - 34), (x + 12, y + 4)], "#2e4a63", stroke=False)
    return p


def trees(w, h, seed, col, dark, count):
    rng = random.Random(seed)
    p = Picture(w, h, outline=2.2)
    xs = [w * (k + 0.5) / count for k in range(count)]
    for x0 in xs:
        top = h * rng.uniform(0.25, 0.55)
        tw = h * rng.uniform(0.16, 0.22)
        # Each tree again one tile to either side: what leaves one edge comes in at the other.
        for x in (x0 - w, x0, x0 + w):
            p.rect(x - 3, h * 0.75, 6, h * 0.25, P["brown_d"], r=2)
            for k in range(3):
                y0 = top + (h * 0.8 - top) * k / 3
                y1 = y0 + (h * 0.8 - top) / 2.2
                ww = tw * (0.55 + 0.3 * k)
                p.poly([(x, y0), (x - ww, y1), (x + ww, y1)], col if k % 2 == 0 else dark)
    # The base band joins the trees to the ground, edge to edge.
    p.rect(-4, h * 0.86, w + 8, h * 0.2, dark, stroke=False)
    return p


def bushes():
    w, h = 480, 240
    p = Picture(w, h, outline=2.2)
    rng = random.Random(11)
    radii = [rng.uniform(34, 52) for _ in range(9)]
    radii[8] = radii[0]  # the same bush at both edges, so tiles join
    for k, r in enumerate(radii):
        p.circle((w * k / 8, h - r * 0.6), r, P["green_d"])
    p.rect(0, h - 30, w, 30, P["green_d"], stroke=False)
    for k in range(12):
        x = rng.uniform(10, w - 10)
        p.circle((x, h - rng.uniform(40, 80)), 3, P["pink"], width=1)
    return p


def ground():
    """Below the lower edge's spikes the course falls away into the dark: no floor to stand on,
    only dark rock fading up into the night, with embers glowing in it."""
    w, h = 320, 80
    p = Picture(w, h, outline=0)
    g = p.gradient("a", [(0, "#140a12", 0), (0.35, "#1a0c14", 0.9), (0.6, "#120810", 1),
                         (1, "#0c0509", 1)])
    p.rect(0, 0, w, h, g, stroke=False)
    rng = random.Random(4)
    for _ in range(14):
        x, y = rng.uniform(6, w - 6), rng.uniform(h * 0.55, h - 4)
        p.circle((x, y), rng.uniform(1, 2.2), "#ff5a3a", stroke=False,
                 extra=' fill-opacity="%.2f"' % rng.uniform(0.35, 0.8))
    return p


def danger():
    """The red glow that rises from the lower edge: nothing at its top, a deep red at its foot."""
    w, h = 320, 100
    p = Picture(w, h, outline=0)
    g = p.gradient("d", [(0, "#a0141e", 0), (0.75, "#8a101a", 0.3), (1, "#a0141e", 0.5)])
    p.rect(0, 0, w, h, g, stroke=False)
    return p


def slide():
    """A tiled roof strip: wave tiles, edge to edge."""
    w, h = 384, 96
    p = Picture(w, h, outline=2)
    p.rect(0, 0, w, h, "#3a3552", stroke=False)
    for row in range(3):
        y = 10 + row * 28
        for k in range(-1, 13):
            x = k * 32 + (16 if row % 2 else 0)
            p.path("M%d %d a 16 14 0 0 0 32 0" % (x, y + 14), "#4f4870", width=2)
    p.rect(0, h - 10, w, 10, "#26223a", stroke=False)
    return p


def mist_strip():
    w, h = 384, 96
    p = Picture(w, h, outline=0)
    # Even from side to side (tiles join), soft above and below.
    g = p.gradient("m", [(0, P["white"], 0), (0.5, P["white"], 0.9), (1, P["white"], 0)],
                   vertical=True)
    p.rect(0, 0, w, h, g, stroke=False)
    return p


def boundary():
    """A strip of spikes (4 x 0.6 units), points upwards: bright red with pale tips on a dark
    base, so either edge reads as deadly on what lies behind it."""
    w, h = 192, 29
    p = Picture(w, h, outline=1.2)
    p.rect(-2, h - 8, w + 4, 10, "#2a1418", stroke=False)
    n = 12
    for k in range(n):
        x = w * k / n
        tip = (x + w / n / 2, 1)
        p.poly([(x + 1, h - 5), tip, (x + w / n - 1, h - 5)], "#ff7866" if k % 2 else "#ff9478",
               width=1.2)
        p.poly([(tip[0] - 3.4, 12), tip, (tip[0] + 3.4, 12)], "#ffeada", stroke=False)
    p.line((0, h - 6), (w, h - 6), INK, 1.6)
    return p


def pictures():
    for look in range(len(DEMONS)):
        for fr in range(4):
            yield "Sprites/Enemies/demon%d_float%d" % (look, fr), demon(look, fr).svg(), (1, 2)
        yield "Sprites/Enemies/demon%d_death" % look, demon(look, 2, True).svg(), (1, 2)
    yield "Sprites/Enemies/demon", demon(0, 0).svg(), (1, 2)
    yield "Sprites/Enemies/demonShot", demon_shot().svg(), (1, 2)
    for i in range(4):
        yield "Sprites/Hazards/kunai%d" % i, kunai(i).svg(), (1, 2)
    yield "Sprites/Pickups/coin", coin(0).svg(), (1, 2)
    for fr in range(4):
        yield "Sprites/Pickups/coin_spin%d" % fr, coin(fr).svg(), (1, 2)
    yield "Sprites/Pickups/ruby", ruby().svg(), (1, 2)
    yield "Sprites/Pickups/ammo", ammo().svg(), (1, 2)
    for name in ("sparks", "explosion", "smoke", "coin", "ammo", "levelup", "mist", "hit"):
        yield "Sprites/Effects/" + name, burst(name).svg(), (1, 2)
    yield "Sprites/Effects/death", burst("death", 0).svg(), (1, 2)
    for fr in range(4):
        yield "Sprites/Effects/death%d" % fr, burst("death", fr).svg(), (1, 2)
    yield "Sprites/Background/sky", sky().svg(), (1, 2)
    yield "Sprites/Background/mountains", mountains().svg(), (1, 2)
    yield "Sprites/Background/hills", hills().svg(), (1, 2)
    yield "Sprites/Background/trees", trees(922, 461, 2, P["green_d"], "#1f4a33", 9).svg(), (1, 2)
    yield "Sprites/Background/trees_near", trees(461, 230, 6, "#2f7a4a", "#1f5535", 4).svg(), (1, 2)
    yield "Sprites/Background/bushes", bushes().svg(), (1, 2)
    yield "Sprites/Background/ground", ground().svg(), (1, 2)
    yield "Sprites/Background/danger", danger().svg(), (1, 2)
    yield "Sprites/Background/slide", slide().svg(), (1, 2)
    yield "Sprites/Background/mist", mist_strip().svg(), (1, 2)
    yield "Sprites/Boundary/boundary", boundary().svg(), (1, 2)
