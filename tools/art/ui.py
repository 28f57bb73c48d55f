"""Widgets: the logo, nine-slice panels and buttons, bars, icons and the loading picture."""
import math

import world
from svg import INK, P, Picture, mix, star_points

# Nine-slice borders (left, top, right, bottom) in 1x pixels, written beside the pictures.
BORDERS = {}


def panel():
    p = Picture(96, 96, outline=3)
    p.rect(3, 3, 90, 90, "#f3e6c8", r=22)
    p.rect(9, 9, 78, 78, "#221d33", r=17, width=2)
    p.rect(13, 13, 70, 6, "#3a3352", r=3, stroke=False)
    for x, y in ((15, 15), (81, 15), (15, 81), (81, 81)):
        p.circle((x, y), 2.6, P["gold"], width=1.2)
    BORDERS["Sprites/UI/panel"] = [28, 28, 28, 28]
    return p


def button(light):
    p = Picture(96, 48, outline=2.6)
    face = "#f7ead0" if light else "#a59fc0"
    rim = mix(face, INK, 0.45)
    p.rect(2, 4, 92, 42, rim, r=16)
    p.rect(2, 2, 92, 38, face, r=16)
    p.rect(10, 6, 76, 9, mix(face, P["white"], 0.5), r=4.5, stroke=False,
           extra=' fill-opacity="%s"' % ("0.6" if light else "0.35"))
    BORDERS["Sprites/UI/button_%s" % ("Light" if light else "Dark")] = [20, 18, 20, 18]
    return p


def bar(fill):
    p = Picture(48, 24, outline=2)
    if fill:
        p.rect(1, 1, 46, 22, P["white"], r=11, stroke=False)
        p.rect(5, 4, 38, 6, P["white"], r=3, stroke=False, extra=' fill-opacity="0.5"')
    else:
        p.rect(1, 1, 46, 22, "#15121f", r=11, extra=' fill-opacity="0.9"')
    BORDERS["Sprites/UI/bar_%s" % ("fill" if fill else "bg")] = [12, 10, 12, 10]
    return p


def white():
    p = Picture(16, 16, outline=0)
    p.rect(0, 0, 16, 16, "#ffffff", stroke=False)
    return p


def icon(kind):
    p = Picture(64, 64, outline=3)
    lightc = P["white"]
    if kind == "lock":
        p.path("M20 30 V22 A12 12 0 0 1 44 22 V30", "none", width=7,
               extra=' stroke="%s"' % INK)
        p.path("M20 30 V22 A12 12 0 0 1 44 22 V30", "none", width=3.5,
               extra=' stroke="%s"' % P["steel"])
        p.rect(12, 28, 40, 30, P["gold"], r=7)
        p.circle((32, 40), 4.5, INK, stroke=False)
        p.rect(30, 40, 4, 10, INK, r=2, stroke=False)
    elif kind == "pause":
        p.circle((32, 32), 28, "#221d33", extra=' fill-opacity="0.85"')
        p.rect(20, 17, 9, 30, lightc, r=3, width=2)
        p.rect(35, 17, 9, 30, lightc, r=3, width=2)
    elif kind in ("sound_on", "sound_off", "music_on", "music_off"):
        p.circle((32, 32), 28, "#3d3658")
        if kind.startswith("sound"):
            p.poly([(14, 26), (22, 26), (32, 17), (32, 47), (22, 38), (14, 38)], lightc, width=2)
            if kind == "sound_on":
                for r in (8, 14):
                    p.path("M%d %d A %d %d 0 0 1 %d %d" % (36, 32 - r, r, r, 36, 32 + r), "none",
                           width=3, extra=' stroke="%s"' % lightc)
        else:
            p.path("M24 42 V18 L44 14 V38", "none", width=4, extra=' stroke="%s"' % lightc)
            p.ellipse((20, 43), 6, 4.5, lightc, width=2)
            p.ellipse((40, 39), 6, 4.5, lightc, width=2)
        if kind.endswith("off"):
            p.line((14, 50), (50, 14), INK, 8)
            p.line((14, 50), (50, 14), P["red"], 4)
    elif kind == "play":
        p.circle((32, 32), 28, P["green"])
        p.poly([(25, 18), (47, 32), (25, 46)], lightc, width=2.4)
    elif kind == "close":
        p.circle((32, 32), 26, P["red"])
        p.line((22, 22), (42, 42), lightc, 6)
        p.line((42, 22), (22, 42), lightc, 6)
    elif kind in ("next", "prev"):
        p.circle((32, 32), 26, "#3d3658")
        pts = [(26, 18), (42, 32), (26, 46)] if kind == "next" else [(38, 18), (22, 32), (38, 46)]
        p.add('<polyline points="%s" fill="none" stroke="%s" stroke-width="7" '
              'stroke-linecap="round" stroke-linejoin="round"/>' % (
                  " ".join("%d,%d" % q for q in pts), lightc))
    elif kind == "focus_ring":
        p.rect(3, 3, 58, 58, "none", r=16, width=5, extra=' stroke="%s"' % P["gold_l"])
        BORDERS["Sprites/UI/focus_ring"] = [20, 20, 20, 20]
    return p


def cooldown():
    """The cooldown shade over a weapon button, filled round as the lock runs down."""
    p = Picture(64, 64, outline=0)
    p.rect(2, 2, 60, 60, "#ffffff", r=18, stroke=False)
    return p


def switch(on):
    p = Picture(96, 48, outline=2.6)
    p.rect(3, 6, 90, 36, P["green"] if on else "#4a4560", r=18)
    p.circle((70 if on else 26, 24), 15, P["white"])
    return p


def logo():
    """The title: the name in heavy letters with a shuriken for the 'o'."""
    p = Picture(640, 200, outline=6)
    p.path("M40 150 Q 320 190 600 150", "none", width=10, extra=' stroke="%s"' % P["red"])
    def word(x, anchor, letters):
        t = ('<text x="%d" y="132" text-anchor="%s" font-family="Bebas Neue, DejaVu Sans" '
             'font-weight="bold" font-size="138" letter-spacing="4" %%s>%s</text>' % (
                 x, anchor, letters))
        p.add(t % 'fill="none" stroke="%s" stroke-width="16" stroke-linejoin="round"' % INK)
        p.add(t % 'fill="%s"' % P["gold"])
    # The "o" is a shuriken.
    word(396, "end", "KAGEH")
    word(490, "start", "P")
    p.poly(star_points((443, 86), 44, 19, 4, 0.3), P["steel"], width=5)
    p.poly(star_points((443, 86), 30, 12, 4, 0.3), P["white"], stroke=False,
           extra=' fill-opacity="0.5"')
    p.circle((443, 86), 10, P["red"], width=4)
    p.add('<text x="320" y="186" text-anchor="middle" font-family="Bebas Neue, DejaVu Sans" '
          'font-size="34" letter-spacing="14" fill="%s">SHADOW  RUNNER</text>' % P["white"])
    return p


def loading_bg():
    p = world.sky()
    hills = world.mountains()
    p.add('<g transform="translate(-70 420)">%s</g>' % "".join(hills.parts))
    return p


def pictures():
    BORDERS.clear()
    yield "Sprites/UI/panel", panel().svg(), (1, 2)
    yield "Sprites/UI/button_Light", button(True).svg(), (1, 2)
    yield "Sprites/UI/button_Dark", button(False).svg(), (1, 2)
    yield "Sprites/UI/bar_bg", bar(False).svg(), (1, 2)
    yield "Sprites/UI/bar_fill", bar(True).svg(), (1, 2)
    yield "Sprites/UI/white", white().svg(), (1, 2)
    yield "Sprites/UI/cooldown", cooldown().svg(), (1, 2)
    yield "Sprites/UI/coin_icon", world.coin(0, 64).svg(), (1, 2, 4)
    yield "Sprites/UI/ruby_icon", world.ruby(64).svg(), (1, 2, 4)
    for kind in ("lock", "pause"):
        yield "Sprites/UI/" + kind, icon(kind).svg(), (1, 2)
    for kind in ("sound_on", "sound_off", "music_on", "music_off", "play", "close", "next",
                 "prev"):
        yield "Sprites/UI/icon_" + kind, icon(kind).svg(), (1, 2)
    yield "Sprites/UI/focus_ring", icon("focus_ring").svg(), (1, 2)
    yield "Sprites/UI/switch_on", switch(True).svg(), (1, 2)
    yield "Sprites/UI/switch_off", switch(False).svg(), (1, 2)
    yield "Sprites/UI/logo", logo().svg(), (1, 2)
    yield "Sprites/UI/loading_bg", loading_bg().svg(), (1, 2)
