"""Small helpers that write flat, outlined SVG pictures.

Every shape is drawn with a dark outline (INK) of the style's weight; a picture is a list of
SVG elements inside a canvas of its 1x pixel size.
"""
import math

INK = "#1d1626"
OUTLINE = 2.2  # outline width at 1x for a 64 pixel picture; Picture scales it

# The palette: every picture takes its colours from here.
P = {
    "ink": INK, "night": "#2a2440", "cloth": "#34304a", "cloth2": "#4a4566",
    "skin": "#f1c6a0", "white": "#f6f0e4", "bone": "#e9dcc0",
    "red": "#d8343f", "red_d": "#93202c", "orange": "#f07a2a", "gold": "#f5b83a",
    "gold_l": "#ffe08a", "gold_d": "#b57a16", "green": "#4f9d5a", "green_d": "#2b6a3c",
    "teal": "#35b5ad", "teal_d": "#1e7472", "blue": "#3c72c0", "blue_d": "#244778",
    "sky": "#8fd3ff", "purple": "#8444b5", "purple_d": "#4f2575", "pink": "#ef7fb0",
    "steel": "#cdd6e0", "steel_d": "#7d8b9b", "brown": "#8a5a35", "brown_d": "#5a3820",
    "grey": "#9b98a8", "lime": "#a6d84a", "ice": "#c9f1ff", "violet": "#b784f0",
}


def f(v):
    return ("%.2f" % v).rstrip("0").rstrip(".")


def pts(points):
    return " ".join("%s,%s" % (f(x), f(y)) for x, y in points)


class Picture:
    """An SVG picture of w x h pixels at 1x; `s` scales outline widths."""

    def __init__(self, w, h, outline=None):
        self.w, self.h = w, h
        self.s = outline if outline is not None else OUTLINE * min(w, h) / 64
        self.parts = []
        self.defs = []

    def add(self, element):
        self.parts.append(element)
        return self

    def style(self, fill, stroke=True, width=None, extra=""):
        w = self.s if width is None else width
        colour = "" if ' stroke="' in extra else ' stroke="%s"' % INK
        st = '%s stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"' % (
            colour, f(w)) if stroke else ""
        return 'fill="%s"%s%s' % (fill, st, extra)

    def poly(self, points, fill, stroke=True, width=None, extra=""):
        return self.add('<polygon points="%s" %s/>' % (pts(points), self.style(fill, stroke, width,
                                                                              extra)))

    def path(self, d, fill, stroke=True, width=None, extra=""):
        return self.add('<path d="%s" %s/>' % (d, self.style(fill, stroke, width, extra)))

    def circle(self, c, r, fill, stroke=True, width=None, extra=""):
        return self.add('<circle cx="%s" cy="%s" r="%s" %s/>' % (
            f(c[0]), f(c[1]), f(r), self.style(fill, stroke, width, extra)))

    def ellipse(self, c, rx, ry, fill, stroke=True, width=None, extra="", rot=0):
        t = ' transform="rotate(%s %s %s)"' % (f(rot), f(c[0]), f(c[1])) if rot else ""
        return self.add('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" %s%s/>' % (
            f(c[0]), f(c[1]), f(rx), f(ry), self.style(fill, stroke, width, extra), t))

    def rect(self, x, y, w, h, fill, r=0, stroke=True, width=None, extra=""):
        return self.add('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" %s/>' % (
            f(x), f(y), f(w), f(h), f(r), self.style(fill, stroke, width, extra)))

    def limb(self, points, thickness, fill, outline=True):
        """A limb: a round-capped polyline of this thickness with an outline around it."""
        d = "M" + " L".join("%s %s" % (f(x), f(y)) for x, y in points)
        if outline:
            self.add('<path d="%s" fill="none" stroke="%s" stroke-width="%s" '
                     'stroke-linecap="round" stroke-linejoin="round"/>' % (
                         d, INK, f(thickness + 2 * self.s)))
        return self.add('<path d="%s" fill="none" stroke="%s" stroke-width="%s" '
                        'stroke-linecap="round" stroke-linejoin="round"/>' % (
                            d, fill, f(thickness)))

    def line(self, a, b, color, width, cap="round"):
        return self.add('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="%s" stroke-width="%s" '
                        'stroke-linecap="%s"/>' % (f(a[0]), f(a[1]), f(b[0]), f(b[1]), color,
                                                   f(width), cap))

    def gradient(self, name, stops, vertical=True, radial=False):
        if radial:
            head = '<radialGradient id="%s" cx="0.5" cy="0.5" r="0.5">' % name
            tail = "</radialGradient>"
        else:
            head = '<linearGradient id="%s" x1="0" y1="0" x2="%s" y2="%s">' % (
                name, "0" if vertical else "1", "1" if vertical else "0")
            tail = "</linearGradient>"
        body = "".join('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (
            f(o), c, f(a)) for o, c, a in stops)
        self.defs.append(head + body + tail)
        return "url(#%s)" % name

    def group(self, elements_fn, transform):
        """Runs elements_fn (which adds parts) and wraps what it added in a transform."""
        start = len(self.parts)
        elements_fn()
        inner = self.parts[start:]
        del self.parts[start:]
        return self.add('<g transform="%s">%s</g>' % (transform, "".join(inner)))

    def rim(self, width=1.3, color="#f6f0e4", opacity=0.85):
        """A light rim around the whole silhouette, so dark figures read on dark scenery."""
        self.defs.append(
            '<filter id="rim" x="-10%%" y="-10%%" width="120%%" height="120%%">'
            '<feMorphology in="SourceAlpha" operator="dilate" radius="%s" result="grown"/>'
            '<feFlood flood-color="%s" flood-opacity="%s"/>'
            '<feComposite in2="grown" operator="in" result="edge"/>'
            '<feMerge><feMergeNode in="edge"/><feMergeNode in="SourceGraphic"/></feMerge>'
            '</filter>' % (f(width), color, f(opacity)))
        self.rimmed = True
        return self

    def svg(self):
        # One element a line, so that a change to a drawing reads as a small diff.
        defs = "<defs>\n%s\n</defs>\n" % "\n".join(self.defs) if self.defs else ""
        body = "\n".join(self.parts)
        if getattr(self, "rimmed", False):
            body = '<g filter="url(#rim)">\n%s\n</g>' % body
        return ('<?xml version="1.0" encoding="UTF-8"?>\n'
                '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
                'viewBox="0 0 %d %d">\n%s%s\n</svg>\n' % (self.w, self.h, self.w, self.h, defs,
                                                         body))


def star_points(c, r_out, r_in, n, rot=0.0):
    out = []
    for k in range(2 * n):
        a = math.pi * k / n + rot - math.pi / 2
        r = r_out if k % 2 == 0 else r_in
        out.append((c[0] + r * math.cos(a), c[1] + r * math.sin(a)))
    return out


def ngon(c, r, n, rot=0.0):
    return [(c[0] + r * math.cos(2 * math.pi * k / n + rot - math.pi / 2),
             c[1] + r * math.sin(2 * math.pi * k / n + rot - math.pi / 2)) for k in range(n)]


def polar(c, r, a):
    return (c[0] + r * math.cos(a), c[1] + r * math.sin(a))


def mix(a, b, t):
    """Mixes two #rrggbb colours."""
    ca = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    cb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join("%02x" % round(x + (y - x) * t) for x, y in zip(ca, cb))
