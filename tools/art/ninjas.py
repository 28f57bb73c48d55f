"""The 20 ninjas: one figure drawn from joints, told apart by build, headgear, mask, scarf and
the weapon on the back. Each has a standing picture (the catalogue's) and the run, rise, fall
and hit frames of the run."""
import math

from svg import INK, P, Picture, mix, star_points

SIZE = 96

# name, cloth, accent, build, headgear, mask, scarf, weapon
NINJAS = [
    ("Kage", "cloth", "red", "normal", "hood", "slit", "short", "katana"),
    ("Aoi", "blue", "white", "slim", "band", "half", None, "twin"),
    ("Mori", "green_d", "gold", "stocky", "kasa", "slit", None, "staff"),
    ("Akane", "red_d", "gold", "normal", "kabuto", "full", "long", "katana"),
    ("Fuji", "purple", "pink", "slim", "ponytail", "half", "long", "bow"),
    ("Yuki", "white", "sky", "normal", "fox", "fox", None, "star"),
    ("Taro", "orange", "brown_d", "small", "spiky", "none", "short", "scroll"),
    ("Nami", "teal_d", "white", "tall", "topknot", "slit", None, "naginata"),
    ("Gan", "grey", "red", "stocky", "oni", "oni", None, "kanabo"),
    ("Kurama", "blue_d", "gold", "normal", "tengu", "tengu", "long", "umbrella"),
    ("Kero", "lime", "brown", "small", "frog", "none", None, "scythe"),
    ("Karasu", "night", "gold", "slim", "crow", "crow", "long", "scythe"),
    ("Sakura", "pink", "white", "slim", "buns", "half", "short", "umbrella"),
    ("Ishi", "brown", "green", "small", "bald", "none", "beads", "staff"),
    ("Neko", "violet", "gold", "tall", "cat", "slit", "long", "nodachi"),
    ("Suna", "red_d", "bone", "normal", "turban", "half", "short", "scythe"),
    ("Hyo", "ice", "blue", "slim", "spiky_white", "slit", "long", "star"),
    ("Raiden", "night", "gold", "tall", "mohawk", "full", None, "twin"),
    ("Usagi", "green", "gold", "normal", "rabbit", "slit", None, "bow"),
    ("Ryu", "white", "red", "small", "horns", "half", "long", "naginata"),
]

BUILDS = {  # torso width, limb thickness, head radius, leg length, torso length
    "slim": (11, 5.5, 12.5, 1.0, 1.0),
    "normal": (13.5, 6.5, 13, 1.0, 1.0),
    "stocky": (18, 8, 13.5, 0.9, 0.95),
    "small": (12, 6, 14.5, 0.8, 0.85),
    "tall": (12.5, 6, 12, 1.15, 1.1),
}

# Poses: joints relative to the hip, y down. legs/arms: (back, front), each [knee/elbow, end].
POSES = {
    "stand": dict(lean=4, bob=0, legs=[[(-4, 11), (-7, 22)], [(5, 11), (7, 22)]],
                  arms=[[(-7, 7), (-9, 15)], [(7, 7), (10, 14)]]),
    "run0": dict(lean=10, bob=0, legs=[[(-7, 9), (-16, 16)], [(9, 8), (15, 19)]],
                 arms=[[(9, 4), (15, -2)], [(-8, 6), (-13, 1)]]),
    "run1": dict(lean=10, bob=-2, legs=[[(9, 3), (3, 11)], [(3, 12), (1, 22)]],
                 arms=[[(3, 8), (7, 12)], [(-2, 8), (2, 13)]]),
    "run2": dict(lean=10, bob=0, legs=[[(9, 8), (15, 19)], [(-7, 9), (-16, 16)]],
                 arms=[[(-8, 6), (-13, 1)], [(9, 4), (15, -2)]]),
    "run3": dict(lean=10, bob=-2, legs=[[(3, 12), (1, 22)], [(9, 3), (3, 11)]],
                 arms=[[(-2, 8), (2, 13)], [(3, 8), (7, 12)]]),
    "rise": dict(lean=-2, bob=-4, legs=[[(6, 8), (-3, 15)], [(11, 3), (5, 12)]],
                 arms=[[(-8, -2), (-15, -10)], [(10, 2), (18, -2)]]),
    "fall": dict(lean=2, bob=0, legs=[[(-4, 11), (-9, 20)], [(5, 11), (9, 21)]],
                 arms=[[(-9, 3), (-17, 0)], [(9, 3), (17, 0)]]),
    "hit": dict(lean=-16, bob=0, legs=[[(8, 9), (17, 12)], [(10, 6), (20, 4)]],
                arms=[[(-10, -2), (-17, -9)], [(10, 4), (18, 2)]], hurt=True),
}


def rot(p, deg):
    a = math.radians(deg)
    return (p[0] * math.cos(a) - p[1] * math.sin(a), p[0] * math.sin(a) + p[1] * math.cos(a))


def add(a, b):
    return (a[0] + b[0], a[1] + b[1])


class Figure:
    def __init__(self, outfit, pose_name):
        (self.name, cloth, accent, self.build, self.head, self.mask, self.scarf,
         self.weapon) = outfit
        self.cloth, self.accent = P[cloth], P[accent]
        self.shade = mix(self.cloth, INK, 0.35)
        self.pose = POSES[pose_name]
        self.phase = {"run1": 1, "run2": 2, "run3": 3}.get(pose_name, 0)
        tw, self.limb_w, self.hr, legk, torsok = BUILDS[self.build]
        self.tw = tw
        self.p = Picture(SIZE, SIZE, outline=2.4).rim(1.4)
        # The hip sits so that feet reach the bottom of the canvas.
        self.hip = (46, 65 - 22 * (legk - 1) + self.pose["bob"])
        self.legk, self.torso_len = legk, 19 * torsok
        lean = self.pose["lean"]
        self.neck = add(self.hip, rot((0, -self.torso_len), lean))
        self.headc = add(self.neck, rot((1.5, -self.hr + 1), lean * 0.6))
        self.lean = lean

    def j(self, p, scale=1.0):
        return add(self.hip, (p[0], p[1] * scale))

    def draw(self):
        p = self.p
        self.back_weapon()
        self.scarf_tails()
        self.limb_arm(0)
        self.limb_leg(0)
        self.torso()
        self.limb_leg(1)
        self.head_draw()
        self.limb_arm(1)
        return p

    # ---- limbs and body ----
    def limb_leg(self, k):
        knee, foot = self.pose["legs"][k]
        k_, f_ = self.j(knee, self.legk), self.j(foot, self.legk)
        col = self.shade if k == 0 else self.cloth
        self.p.limb([self.hip, k_, f_], self.limb_w * 1.1, col)
        # A wrapped shin and a foot.
        self.p.circle(f_, self.limb_w * 0.62, mix(col, INK, 0.2), width=1.8)

    def limb_arm(self, k):
        sh = add(self.neck, rot((0, 4), self.lean))
        elbow, hand = self.pose["arms"][k]
        e_, h_ = add(sh, elbow), add(sh, hand)
        col = self.shade if k == 0 else self.cloth
        self.p.limb([sh, e_, h_], self.limb_w, col)
        self.p.circle(h_, self.limb_w * 0.55, P["skin"] if self.mask == "none" else
                      mix(self.accent, INK, 0.1), width=1.8)

    def torso(self):
        p = self.p
        hx, hy = self.hip
        nx, ny = self.neck
        w = self.tw
        # A tunic: wider at the chest, belted at the hip.
        pts_ = [add(self.neck, rot((-w / 2, 0), self.lean)), add(self.neck, rot((w / 2, 0), self.lean)),
                add(self.hip, rot((w / 2 + 1, 3), self.lean)), add(self.hip, rot((-w / 2 - 1, 3), self.lean))]
        p.poly(pts_, self.cloth)
        # The crossed lapel of the jacket in the accent colour.
        a = add(self.neck, rot((-w / 2 + 2, 1), self.lean))
        b = add(self.hip, rot((w / 4, -4), self.lean))
        p.line(a, b, mix(self.cloth, P["white"], 0.25), 2.2)
        belt_a = add(self.hip, rot((-w / 2 - 1, -1), self.lean))
        belt_b = add(self.hip, rot((w / 2 + 1, -1), self.lean))
        p.limb([belt_a, belt_b], 3.4, self.accent)
        knot = add(self.hip, rot((-w / 2 - 2, 0), self.lean))
        p.limb([knot, add(knot, (-5, 5 + self.phase % 2))], 2.4, self.accent)
        if self.scarf == "beads":
            for k in range(5):
                t = k / 4
                q = (a[0] + (b[0] - a[0]) * t * 0.8, a[1] + (b[1] - a[1]) * t * 0.8)
                p.circle(q, 2.1, P["brown"], width=1.2)

    def scarf_tails(self):
        if self.scarf not in ("short", "long"):
            return
        length = 26 if self.scarf == "long" else 15
        n = add(self.neck, (-2, 1))
        wave = [0, 3, 0, -3][self.phase]
        if self.pose.get("hurt"):
            wave = 6
        pts_ = [n, add(n, (-length * 0.5, -2 + wave)), add(n, (-length, 2 - wave))]
        self.p.limb(pts_, 5, self.accent)
        self.p.limb([n, add(n, (-length * 0.45, 6 + wave)), add(n, (-length * 0.8, 9))], 4,
                    mix(self.accent, INK, 0.2))

    # ---- what is on the back ----
    def back_weapon(self):
        p, wpn = self.p, self.weapon
        c = add(self.neck, rot((-3, 8), self.lean))
        ang = 35 + self.lean  # from down-left behind the hip to up-right over the shoulder
        def along(d, side=0):
            return add(c, rot((side, -d), ang))
        if wpn in ("katana", "nodachi"):
            L = 24 if wpn == "katana" else 34
            p.limb([along(-L), along(8)], 3.6, P["steel"])
            p.limb([along(8), along(18)], 4.4, P["red_d"] if wpn == "katana" else P["gold_d"])
            p.limb([add(along(8), rot((-4, 0), ang)), add(along(8), rot((4, 0), ang))], 2.6,
                   P["gold"])
        elif wpn == "twin":
            for s in (-4, 4):
                a2 = ang + s * 5
                pa = add(c, rot((s, 14), a2))
                pb = add(c, rot((s, -10), a2))
                p.limb([pa, pb], 3.2, P["steel"])
                p.limb([pb, add(c, rot((s, -18), a2))], 4, P["cloth2"])
        elif wpn in ("staff", "naginata"):
            p.limb([along(-20), along(26)], 3.4, P["brown"])
            if wpn == "naginata":
                tip = along(26)
                p.poly([add(tip, rot((-2.5, 0), ang)), add(tip, rot((2.5, 0), ang)),
                        add(tip, rot((4, -10), ang)), add(tip, rot((0, -14), ang))], P["steel"])
        elif wpn == "kanabo":
            p.limb([along(-14), along(-2)], 9, P["grey"])
            p.limb([along(-2), along(16)], 4, P["brown_d"])
            for d in (-12, -7):
                p.circle(along(d, 4), 1.4, P["white"], width=1)
        elif wpn == "bow":
            a0, a1 = along(-14, -6), along(22, -6)
            mid = along(4, 6)
            p.add('<path d="M%.1f %.1f Q%.1f %.1f %.1f %.1f" fill="none" stroke="%s" '
                  'stroke-width="6.6" stroke-linecap="round"/>' % (
                      a0[0], a0[1], mid[0] + (mid[0] - (a0[0] + a1[0]) / 2),
                      mid[1] + (mid[1] - (a0[1] + a1[1]) / 2), a1[0], a1[1], INK))
            p.add('<path d="M%.1f %.1f Q%.1f %.1f %.1f %.1f" fill="none" stroke="%s" '
                  'stroke-width="3" stroke-linecap="round"/>' % (
                      a0[0], a0[1], mid[0] + (mid[0] - (a0[0] + a1[0]) / 2),
                      mid[1] + (mid[1] - (a0[1] + a1[1]) / 2), a1[0], a1[1], P["brown"]))
            p.line(a0, a1, P["white"], 1)
        elif wpn == "star":
            q = along(8, -2)
            p.poly(star_points(q, 13, 5, 4, 0.3 + self.phase * 0.4), P["steel"])
            p.circle(q, 2.5, P["steel_d"], width=1.4)
        elif wpn == "scroll":
            a0, a1 = along(-6, -3), along(14, -3)
            p.limb([a0, a1], 8, P["bone"])
            for q in (a0, a1):
                p.circle(q, 4.6, P["red_d"], width=1.6)
        elif wpn == "scythe":
            p.limb([along(-14), along(20)], 3, P["brown"])
            tip = along(20)
            p.path("M%.1f %.1f q 10 -8 16 4 q -8 -4 -14 2 z" % (tip[0], tip[1]), P["steel"])
        elif wpn == "umbrella":
            p.limb([along(-14), along(18)], 2.6, P["brown_d"])
            top = along(18)
            p.poly([add(top, rot((-11, 6), ang)), top, add(top, rot((11, 6), ang)),
                    add(top, rot((0, 3), ang))], self.accent)

    # ---- the head ----
    def head_draw(self):
        p, (x, y), r = self.p, self.headc, self.hr
        hurt = self.pose.get("hurt")
        head, mask = self.head, self.mask
        face_col = P["skin"]
        hood_col = self.cloth
        behind = {"ponytail", "rabbit", "cat", "fox", "kasa", "kabuto", "horns", "band", "oni",
                  "buns", "turban", "crow"}
        if head in behind:
            self.headgear_back(x, y, r)
        bare = head in ("band", "ponytail", "spiky", "spiky_white", "topknot", "bald", "buns",
                        "mohawk")
        base = face_col if bare or mask == "none" else hood_col
        if mask in ("fox", "oni", "tengu", "crow", "full"):
            base = hood_col
        p.circle((x, y), r, base)
        # Hair for bare heads.
        if head in ("band", "ponytail", "topknot", "buns", "mohawk"):
            p.path("M%.1f %.1f A %.1f %.1f 0 0 1 %.1f %.1f L %.1f %.1f Q %.1f %.1f %.1f %.1f Z" % (
                x - r, y + 1, r, r, x + r, y - 1, x + r - 3, y - 3, x, y - r * 0.5, x - r + 2,
                y + 4), P["night"])
        if head in ("spiky", "spiky_white"):
            col = P["white"] if head == "spiky_white" else P["night"]
            spikes = []
            for k in range(7):
                a = math.pi * (1.05 + 0.9 * k / 6)
                rr = r + (7 if k % 2 == 0 else 1)
                spikes.append((x + rr * math.cos(a) - 2, y + rr * math.sin(a)))
            p.poly([(x - r, y + 3)] + spikes + [(x + r, y - 1), (x + 4, y - 3)], col)
        self.face(x, y, r, hurt)
        self.headgear_front(x, y, r)

    def eyes(self, ex, ey, hurt, color=INK, size=1.0):
        p = self.p
        for dx in (0, 7):
            cx = ex + dx
            if hurt:
                d = 2.2 * size
                p.line((cx - d, ey - d), (cx + d, ey + d), color, 1.8)
                p.line((cx - d, ey + d), (cx + d, ey - d), color, 1.8)
            else:
                p.ellipse((cx, ey), 1.6 * size, 2.4 * size, color, stroke=False)

    def face(self, x, y, r, hurt):
        p, mask = self.p, self.mask
        ex, ey = x + 1.5, y - 1
        if mask == "slit":
            p.rect(x - 1, y - 5.5, r + 1, 8.5, P["skin"], r=3, width=1.8)
            self.eyes(ex + 1, ey, hurt)
        elif mask == "half":
            p.path("M%.1f %.1f L %.1f %.1f A %.1f %.1f 0 0 1 %.1f %.1f Z" % (
                x - r * 0.2, y + 2, x + r, y + 2, r, r, x - r * 0.2, y + r * 0.98),
                mix(self.cloth, INK, 0.15), width=1.8)
            self.eyes(ex + 1, ey - 1, hurt)
        elif mask == "none":
            self.eyes(ex + 1, ey, hurt)
            p.path("M%.1f %.1f q 3 2 6 0" % (ex + 2, y + 6), "none", width=1.6)
        elif mask == "full":
            p.path("M%.1f %.1f L %.1f %.1f L %.1f %.1f Z" % (x + 1, y - 4, x + r, y - 5, x + r - 1,
                                                             y + 1), P["gold_l"], width=1.4)
        elif mask == "fox":
            p.path("M%.1f %.1f Q %.1f %.1f %.1f %.1f Q %.1f %.1f %.1f %.1f Z" % (
                x - 2, y - 7, x + r + 2, y - 6, x + r + 6, y + 3, x + 3, y + 10, x - 2, y + 4),
                P["white"], width=2)
            p.path("M%.1f %.1f l 5 -1.5" % (x + 3, y - 2), "none", width=2)
            p.path("M%.1f %.1f l 3 1" % (x + 3, y + 2.5), P["red"], stroke=False)
            p.circle((x + r + 5, y + 3), 1.6, INK, stroke=False)
            p.line((x + 1, y - 6), (x + 3, y - 3), P["red"], 1.6)
        elif mask == "oni":
            p.circle((x + 2, y + 1), r - 2, P["red"], width=1.8)
            self.eyes(ex + 1, ey - 1, hurt, P["gold_l"])
            p.rect(x + 1, y + 5, 10, 4, P["white"], r=1.5, width=1.4)
        elif mask == "tengu":
            p.circle((x + 2, y + 1), r - 2, P["red"], width=1.8)
            p.poly([(x + r - 4, y - 1), (x + r + 13, y + 2), (x + r - 3, y + 4)], P["red"],
                   width=1.8)
            self.eyes(ex, ey - 2, hurt, P["white"], 0.8)
            p.line((x - 1, y - 6), (x + 10, y - 4), INK, 2.2)
        elif mask == "crow":
            p.poly([(x + r - 5, y - 3), (x + r + 11, y + 3), (x + r - 5, y + 6)], P["gold"],
                   width=1.8)
            p.circle((x + 5, y - 3), 2.6, P["gold_l"], width=1.2)
            if hurt:
                self.eyes(x + 3, y - 3, True, INK, 0.7)

    def headgear_back(self, x, y, r):
        p, head = self.p, self.head
        wave = [0, 2, 0, -2][self.phase]
        if head == "ponytail":
            p.limb([(x - r + 2, y - 5), (x - r - 8, y - 2 + wave), (x - r - 16, y + 4 - wave)], 6,
                   P["night"])
        elif head == "band":
            k = (x - r + 1, y - 3)
            p.limb([k, (k[0] - 10, k[1] - 3 + wave), (k[0] - 19, k[1] + 1 - wave)], 3, self.accent)
            p.limb([k, (k[0] - 8, k[1] + 4 + wave), (k[0] - 15, k[1] + 8)], 3, self.accent)
        elif head == "rabbit":
            for dx, tilt in ((-5, -14), (2, -6)):
                p.ellipse((x + dx, y - r - 9), 3.6, 10, self.cloth, rot=tilt)
                p.ellipse((x + dx, y - r - 9), 1.6, 7, P["pink"], stroke=False, rot=tilt)
        elif head in ("cat", "fox"):
            col = P["white"] if head == "fox" else self.cloth
            for dx in (-8, 5):
                p.poly([(x + dx - 5, y - r + 5), (x + dx, y - r - 8), (x + dx + 5, y - r + 3)], col)
                p.poly([(x + dx - 2, y - r + 3), (x + dx, y - r - 3), (x + dx + 2, y - r + 2)],
                       P["pink"] if head == "cat" else P["red"], stroke=False)
        elif head == "kabuto":
            p.path("M%.1f %.1f Q %.1f %.1f %.1f %.1f Q %.1f %.1f %.1f %.1f Q %.1f %.1f %.1f %.1f Z" % (
                x - 2, y - r + 1, x - 14, y - r - 8, x - 12, y - r - 18, x - 8, y - r - 8,
                x + 2, y - r - 3, x + 10, y - r - 10, x + 15, y - r - 17), P["gold"])
            p.path("M%.1f %.1f Q %.1f %.1f %.1f %.1f L %.1f %.1f Z" % (
                x + 2, y - r + 1, x + 12, y - r - 6, x + 15, y - r - 17, x - 2, y - r + 1),
                P["gold"])
        elif head == "oni":
            for s in (-1, 1):
                p.path("M%.1f %.1f Q %.1f %.1f %.1f %.1f L %.1f %.1f Z" % (
                    x + s * 5, y - r + 3, x + s * 14, y - r - 4, x + s * 12, y - r - 14,
                    x + s * 11, y - r + 6), P["bone"])
        elif head == "horns":
            for dx, d in ((-6, -1), (5, 1)):
                p.poly([(x + dx - 3, y - r + 3), (x + dx + d * 6, y - r - 10), (x + dx + 3, y - r + 2)],
                       P["bone"])
        elif head == "buns":
            for dx in (-9, 7):
                p.circle((x + dx, y - r + 1), 5.5, P["night"])
        elif head == "turban":
            p.limb([(x - r + 2, y - 6), (x - r - 7, y - 1 + wave), (x - r - 12, y + 6)], 5,
                   P["bone"])
        elif head == "crow":
            for k in range(3):
                p.poly([(x - r + 2, y - 8 + k * 5), (x - r - 10, y - 10 + k * 6 + wave),
                        (x - r + 4, y - 3 + k * 5)], P["night"])

    def headgear_front(self, x, y, r):
        p, head = self.p, self.head
        if head in ("hood", "cat", "rabbit", "frog", "horns"):
            # The hood's rim around the face opening.
            p.path("M%.1f %.1f Q %.1f %.1f %.1f %.1f" % (x - 3, y - r + 1, x - 6, y, x - 2, y + r - 1),
                   "none", width=1.6)
        if head == "band":
            p.limb([(x - r + 0.5, y - 4), (x + r - 0.5, y - 5)], 3.6, self.accent)
            p.rect(x + 3, y - 7.5, 5, 4.5, P["steel"], r=1, width=1.2)
        elif head == "kasa":
            p.poly([(x - r - 11, y - 2), (x + 1, y - r - 10), (x + r + 11, y - 3)], P["gold_d"])
            p.poly([(x - r - 11, y - 2), (x + 1, y - r - 10), (x - 2, y - 2)], P["gold"],
                   stroke=False)
            p.line((x - r - 10, y - 2), (x + r + 10, y - 3), INK, 2)
        elif head == "kabuto":
            p.path("M%.1f %.1f A %.1f %.1f 0 0 1 %.1f %.1f L %.1f %.1f L %.1f %.1f Z" % (
                x - r - 1, y, r + 1, r + 1, x + r + 1, y - 2, x + r + 3, y + 1, x - r - 4, y + 3),
                P["red_d"])
            p.circle((x + 1, y - r + 1), 3, P["gold"], width=1.4)
        elif head == "topknot":
            p.ellipse((x - 2, y - r - 3), 3.6, 4.6, P["night"])
            p.limb([(x - 5, y - r + 1), (x + 1, y - r + 1)], 2, self.accent)
        elif head == "frog":
            for dx in (-6, 6):
                p.circle((x + dx, y - r + 1), 4.8, self.cloth)
                p.circle((x + dx + 1, y - r + 0.5), 2.6, P["white"], width=1)
                p.circle((x + dx + 1.6, y - r + 0.5), 1.2, INK, stroke=False)
        elif head == "bald":
            p.ellipse((x - 4, y - r + 4), 3, 1.5, P["white"], stroke=False,
                      extra=' fill-opacity="0.5"')
        elif head == "turban":
            p.path("M%.1f %.1f A %.1f %.1f 0 0 1 %.1f %.1f Q %.1f %.1f %.1f %.1f Z" % (
                x - r - 1, y - 1, r + 1, r + 2, x + r + 1, y - 2, x, y - 5, x - r - 1, y - 1),
                P["bone"])
            p.line((x - r + 2, y - 7), (x + r - 4, y - 10), P["gold_d"], 1.6)
        elif head == "mohawk":
            crest = [(x - r + 2, y - r + 4)]
            for k in range(5):
                crest += [(x - r + 4 + k * 4.4, y - r - 8 + (k % 2) * 2), (x - r + 6 + k * 4.4,
                                                                          y - r + 1)]
            p.poly(crest, self.accent)
        elif head == "crow":
            p.path("M%.1f %.1f A %.1f %.1f 0 0 1 %.1f %.1f Z" % (
                x - r, y - 1, r, r, x + r, y - 1), P["night"], width=1.8)


def ninja_svg(i, pose):
    return Figure(NINJAS[i], pose).draw().svg()


POSE_FILES = {"stand": "_lg", "run0": "_run0", "run1": "_run1", "run2": "_run2",
              "run3": "_run3", "rise": "_rise", "fall": "_fall", "hit": "_hit"}


def pictures():
    """(resource path, svg text, densities) of every ninja picture."""
    for i in range(len(NINJAS)):
        for pose, suffix in POSE_FILES.items():
            dens = (1, 2, 4) if pose == "stand" else (1, 2)
            yield "Sprites/Player/ninja%d%s" % (i, suffix), ninja_svg(i, pose), dens
