"""Shurikens, offense shots, defense shields and the offense buttons' icons."""
import math

from svg import INK, P, Picture, mix, ngon, polar, star_points

STEELS = ["steel", "gold", "blue", "red", "teal", "purple", "green", "grey", "orange", "pink",
          "violet"]


def shuriken(i):
    p = Picture(48, 48, outline=1.8)
    c = (24, 24)
    steel = P[STEELS[i % len(STEELS)]]
    edge = mix(steel, P["white"], 0.45)
    kind = i % 4
    n = [4, 3, 5, 6, 8, 4, 3, 6, 5, 7, 4][i % 11]
    if kind == 1 and n == 4:  # hooked blades come in threes, fives or more
        n = 5
    if kind == 0:  # a pointed star
        p.poly(star_points(c, 22, 7 + (i % 3), n), steel)
        p.poly(star_points(c, 15, 5, n), edge, stroke=False, extra=' fill-opacity="0.55"')
    elif kind == 1:  # hooked blades
        for k in range(n):
            a = 2 * math.pi * k / n
            b1, c1 = polar(c, 8, a - 0.7), polar(c, 21, a - 0.45)
            tip, c2 = polar(c, 23, a + 0.4), polar(c, 12, a + 0.15)
            b2 = polar(c, 8, a + 0.5)
            p.path("M%.1f %.1f Q %.1f %.1f %.1f %.1f Q %.1f %.1f %.1f %.1f Z" % (
                b1[0], b1[1], c1[0], c1[1], tip[0], tip[1], c2[0], c2[1], b2[0], b2[1]), steel)
        p.circle(c, 10, mix(steel, INK, 0.25))
    elif kind == 2:  # a ring with spikes
        p.poly(star_points(c, 22, 15, n + 4), steel)
        p.circle(c, 14, edge, width=1.4)
        p.circle(c, 9.5, "none", width=1.8, extra=' fill-opacity="0"')
    else:  # a bladed disc
        p.circle(c, 19, steel)
        for k in range(n):
            a = 2 * math.pi * k / n
            p.poly([polar(c, 17, a - 0.25), polar(c, 23, a + 0.1), polar(c, 17, a + 0.35)], steel)
        p.circle(c, 12, edge, width=1.4)
    if i >= 11:  # the dearer ones carry a gem
        p.circle(c, 5, P["red"] if i % 2 else P["teal"], width=1.4)
    else:
        p.circle(c, 4, P["night"], width=1.4)
    return p


OFFENSE = ["fire", "bolt", "ice", "wind", "water", "leaf", "shadow", "star", "comet", "poison",
           "rune", "sun", "spear", "dragon", "void"]
OFFENSE_COL = {"fire": "orange", "bolt": "gold", "ice": "ice", "wind": "teal", "water": "blue",
               "leaf": "green", "shadow": "purple", "star": "gold_l", "comet": "sky",
               "poison": "lime", "rune": "violet", "sun": "gold", "spear": "sky", "dragon": "red",
               "void": "purple_d"}


def glyph(p, kind, c, r, col):
    """The sign of an ability, centred on c with radius r."""
    x, y = c
    light = mix(col, P["white"], 0.6)
    if kind == "fire":
        p.path("M%.1f %.1f Q %.1f %.1f %.1f %.1f Q %.1f %.1f %.1f %.1f Q %.1f %.1f %.1f %.1f Z" % (
            x, y + r, x - r, y + r * 0.4, x - r * 0.3, y - r * 0.3, x, y - r, x + r * 0.2,
            y - r * 0.2, x + r, y + r * 0.2, x, y + r), col)
        p.circle((x, y + r * 0.45), r * 0.35, light, width=1.2)
    elif kind == "bolt" or kind == "spear":
        if kind == "bolt":
            p.poly([(x + r * 0.2, y - r), (x - r * 0.6, y + r * 0.15), (x - r * 0.05, y + r * 0.15),
                    (x - r * 0.25, y + r), (x + r * 0.65, y - r * 0.2), (x + r * 0.1, y - r * 0.2)],
                   col)
        else:
            p.poly([(x + r, y), (x - r * 0.2, y - r * 0.45), (x - r * 0.05, y), (x - r * 0.2,
                                                                                  y + r * 0.45)],
                   col)
            p.line((x - r, y), (x - r * 0.1, y), col, r * 0.2)
    elif kind == "ice":
        p.poly([(x + r, y), (x, y - r * 0.5), (x - r, y), (x, y + r * 0.5)], col)
        p.poly([(x + r, y), (x, y - r * 0.5), (x - r * 0.2, y)], light, stroke=False)
    elif kind == "wind":
        for k in range(3):
            rr = r * (1 - k * 0.28)
            p.path("M%.1f %.1f A %.1f %.1f 0 1 1 %.1f %.1f" % (
                x - rr * 0.6, y + rr * 0.6 - k * 2, rr, rr, x + rr, y - k * 2), "none",
                width=r * 0.22, extra=' stroke="%s"' % col)
    elif kind == "water":
        p.path("M%.1f %.1f Q %.1f %.1f %.1f %.1f A %.1f %.1f 0 1 1 %.1f %.1f Z" % (
            x, y - r, x + r * 0.3, y - r * 0.3, x + r * 0.7, y + r * 0.1, r * 0.7, r * 0.7,
            x - r * 0.7, y + r * 0.1), col)
        p.circle((x - r * 0.25, y + r * 0.2), r * 0.18, P["white"], stroke=False)
    elif kind == "leaf":
        p.path("M%.1f %.1f Q %.1f %.1f %.1f %.1f Q %.1f %.1f %.1f %.1f Z" % (
            x - r, y + r * 0.6, x - r * 0.6, y - r, x + r, y - r * 0.6, x + r * 0.4, y + r,
            x - r, y + r * 0.6), col)
        p.line((x - r * 0.8, y + r * 0.5), (x + r * 0.5, y - r * 0.4), INK, 1.4)
    elif kind == "shadow":
        p.path("M%.1f %.1f A %.1f %.1f 0 1 1 %.1f %.1f A %.1f %.1f 0 1 0 %.1f %.1f Z" % (
            x, y - r, r, r, x, y + r, r * 0.7, r, x, y - r), col)
    elif kind == "star":
        p.poly(star_points(c, r, r * 0.45, 5), col)
    elif kind == "comet":
        p.poly([(x + r * 0.4, y - r * 0.5), (x - r, y - r * 0.1), (x + r * 0.4, y + r * 0.5)],
               mix(col, P["white"], 0.3))
        p.circle((x + r * 0.35, y), r * 0.55, col)
    elif kind == "poison":
        p.circle((x, y + r * 0.15), r * 0.8, col)
        for dx, dy in ((-0.35, 0), (0.35, 0)):
            p.circle((x + dx * r, y + dy * r), r * 0.17, INK, stroke=False)
        p.circle((x + r * 0.5, y - r * 0.7), r * 0.25, col, width=1.2)
    elif kind == "rune":
        p.poly(ngon(c, r, 6), col)
        p.poly(star_points(c, r * 0.7, r * 0.25, 3), light, width=1.2)
    elif kind == "sun":
        p.poly(star_points(c, r, r * 0.7, 12), col)
        p.circle(c, r * 0.55, light, width=1.4)
    elif kind == "dragon":
        p.poly([(x + r, y), (x + r * 0.2, y - r * 0.7), (x - r * 0.2, y - r), (x - r * 0.1,
                                                                                y - r * 0.4),
                (x - r, y - r * 0.2), (x - r * 0.4, y + r * 0.3), (x + r * 0.3, y + r * 0.6)], col)
        p.circle((x + r * 0.2, y - r * 0.25), r * 0.14, P["gold_l"], stroke=False)
    elif kind == "void":
        p.circle(c, r, col)
        p.circle(c, r * 0.6, INK)
        p.circle(c, r * 0.3, P["violet"], stroke=False)


def energy_shot(i):
    kind = OFFENSE[i]
    col = P[OFFENSE_COL[kind]]
    p = Picture(64, 64, outline=2)
    glow = p.gradient("g", [(0, mix(col, P["white"], 0.6), 1), (0.6, col, 0.5), (1, col, 0)],
                      radial=True)
    p.ellipse((36, 32), 30, 26, glow, stroke=False)
    # A tail streaming back (left).
    p.path("M2 32 Q 18 %d 38 17 L 38 47 Q 18 %d 2 32 Z" % (25 - i % 3, 39 + i % 3),
           mix(col, P["white"], 0.3), stroke=False, extra=' fill-opacity="0.8"')
    glyph(p, kind, (41, 32), 19, col)
    return p


POWER_COL = ["orange", "gold", "sky", "violet"]


def power_button(i):
    """An upgrade's badge: rising chevrons, one more for each upgrade, so it reads as a power
    level and not as one of the offense abilities."""
    col = P[POWER_COL[i % 4]]
    p = Picture(64, 64, outline=2.2)
    face = p.gradient("b", [(0, mix(col, INK, 0.45), 1), (1, mix(col, INK, 0.75), 1)])
    p.rect(3, 3, 58, 58, face, r=14)
    p.rect(7, 7, 50, 22, mix(col, P["white"], 0.2), r=10, stroke=False,
           extra=' fill-opacity="0.2"')
    count = i % 4 + 1
    step = 10
    bottom = 32 + (count - 1) * step / 2 + 8
    for k in range(count):
        y = bottom - k * step
        p.poly([(32, y - 12), (50, y), (50, y + 6), (32, y - 6), (14, y + 6), (14, y)],
               mix(col, P["white"], 0.25 + 0.15 * k), width=1.8)
    return p


DEFENSE = ["hex", "bubble", "stone", "leaves", "ice", "lotus", "mirror", "vortex", "thorns"]
DEFENSE_COL = ["teal", "sky", "grey", "green", "ice", "pink", "steel", "violet", "lime"]


def barrier(i):
    kind, col = DEFENSE[i], P[DEFENSE_COL[i]]
    p = Picture(64, 64, outline=2)
    c = (32, 32)
    light = mix(col, P["white"], 0.55)
    if kind == "hex":
        for k in range(7):
            q = c if k == 6 else polar(c, 16, math.pi / 3 * k + math.pi / 6)
            p.poly(ngon(q, 9.5, 6, math.pi / 6), col, extra=' fill-opacity="0.8"')
    elif kind == "bubble":
        p.circle(c, 27, col, extra=' fill-opacity="0.45"')
        p.path("M16 22 A 18 18 0 0 1 30 11", "none", width=4, extra=' stroke="%s"' % P["white"])
    elif kind == "stone":
        p.path("M18 6 L 44 4 L 50 20 L 46 60 L 16 60 L 12 34 Z", col)
        p.path("M18 24 L 30 30 L 44 26 M24 44 L 38 42", "none", width=1.8)
    elif kind == "leaves":
        for k in range(6):
            a = 2 * math.pi * k / 6
            q = polar(c, 14, a)
            p.ellipse(q, 12, 6, col if k % 2 else mix(col, INK, 0.2), rot=math.degrees(a))
        p.circle(c, 6, P["gold"])
    elif kind == "ice":
        p.poly([(32, 2), (46, 16), (44, 50), (32, 62), (20, 50), (18, 16)], col)
        p.poly([(32, 2), (46, 16), (32, 26), (18, 16)], light, width=1.4)
    elif kind == "lotus":
        for k, s in enumerate((-1, 1, 0)):
            p.ellipse((32 + s * 12, 34 + abs(s) * 2), 10, 22, mix(col, P["white"], 0.2 * k),
                      rot=s * 28)
        p.circle((32, 50), 7, P["gold"])
    elif kind == "mirror":
        p.ellipse(c, 20, 28, P["gold_d"])
        p.ellipse(c, 15, 23, light)
        p.line((24, 18), (30, 12), P["white"], 3)
    elif kind == "vortex":
        for k in range(3):
            r = 26 - k * 8
            p.path("M%.1f 32 A %d %d 0 1 1 32 %.1f" % (32 - r, r, r, 32 + r), "none",
                   width=5 - k, extra=' stroke="%s"' % mix(col, P["white"], k * 0.25))
    elif kind == "thorns":
        p.poly(star_points(c, 28, 16, 10), col)
        p.circle(c, 14, mix(col, INK, 0.3))
        p.circle(c, 6, light)
    return p


def pictures():
    for i in range(22):
        yield "Sprites/Shuriken/shuriken%d_lg" % i, shuriken(i).svg(), (1, 2, 4)
    for i in range(15):
        yield "Sprites/Abilities/eShot%d" % i, energy_shot(i).svg(), (1, 2, 4)
        yield "Sprites/PowerBtns/btn%d_lg" % i, power_button(i).svg(), (1, 2, 4)
    for i in range(9):
        yield "Sprites/Abilities/bShot%d" % i, barrier(i).svg(), (1, 2, 4)
