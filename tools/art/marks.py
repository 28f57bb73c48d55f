"""The daily course's and the ghost's pictures: the calendar icon of the home screen's Daily
button, the ghost ninja's run frames (a pale figure, drawn see-through in the run) and the
pennant that marks where the best run ended."""
import ninjas
from svg import INK, P, Picture, star_points

# The ghost: one pale figure for every ninja, so it never reads as the player's own.
GHOST = ("Ghost", "ice", "white", "normal", "hood", "slit", "long", None)


def calendar():
    p = Picture(64, 64, outline=3)
    p.rect(8, 12, 48, 44, P["white"], r=8)
    p.rect(8, 12, 48, 14, P["red"], r=8)
    p.rect(8, 20, 48, 6, P["red"], stroke=False)
    for x in (20, 44):
        p.rect(x - 3, 6, 6, 14, P["steel"], r=3)
    p.poly(star_points((32, 41), 11, 4.6, 5), P["gold"], width=2)
    return p


def pennant():
    """A pole with a gold pennant, its foot at the bottom middle of the picture."""
    p = Picture(48, 64, outline=2.4)
    p.rect(22, 4, 4, 58, P["steel"], r=2)
    p.poly([(26, 6), (46, 14), (26, 22)], P["gold"], width=2.4)
    p.circle((24, 5), 3, P["gold_l"], width=1.6)
    p.add('<rect x="17" y="58" width="14" height="5" rx="2" fill="%s" stroke="%s" '
          'stroke-width="2"/>' % (P["steel_d"], INK))
    return p


def pictures():
    yield "Sprites/UI/icon_daily", calendar().svg(), (1, 2)
    for pose in ("run0", "run1", "run2", "run3", "rise", "fall"):
        yield "Sprites/Player/ghost_" + pose, ninjas.Figure(GHOST, pose).draw().svg(), (1, 2)
    yield "Sprites/UI/best_flag", pennant().svg(), (1, 2)
