"""Helpers that build scene objects and widgets as JSON-ready dictionaries."""

WHITE = [1, 1, 1, 1]
DARK = [0.05, 0.05, 0.1, 0.85]
GOLD = [1, 0.85, 0.3, 1]
RED = [1, 0.35, 0.35, 1]


def obj(name, components=(), children=(), **extra):
    o = {"name": name}
    o.update(extra)
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), pivot=(0.5, 0.5), stretch=False):
    r = {"type": "RectTransform", "anchoredPosition": list(pos), "sizeDelta": list(size),
         "pivot": list(pivot)}
    if stretch:
        r.update(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0])
    else:
        r.update(anchorMin=list(anchor), anchorMax=list(anchor))
    return r


def text(name, s, pos, size=(400, 60), anchor=(0.5, 0.5), font=32, color=WHITE, align="center",
         face=None, **extra):
    """A text; titles (large sizes) take the display face unless `face` says otherwise."""
    t = {"type": "Text", "text": s, "fontSize": font, "color": color, "alignment": align}
    face = face or ("display" if font >= 44 else "body")
    if face != "body":
        t["font"] = face
    return obj(name, [rect(pos, size, anchor), t], **extra)


def image(name, pos, size, anchor=(0.5, 0.5), sprite=None, color=WHITE, children=(),
          stretch=False, extra_components=(), **extra):
    img = {"type": "Image", "color": color}
    if sprite:
        img["sprite"] = sprite
    return obj(name, [rect(pos, size, anchor, stretch=stretch), img, *extra_components],
               children, **extra)


def button(name, label, target, call, pos, size=(260, 70), anchor=(0.5, 0.5),
           sprite="Sprites/UI/button_Light", font=30):
    label_obj = obj(name + "Label", [rect(stretch=True),
                                     {"type": "Text", "text": label, "fontSize": font,
                                      "color": [0.08, 0.08, 0.12, 1]}])
    return obj(name, [rect(pos, size, anchor),
                      {"type": "Image", "sprite": sprite},
                      {"type": "Button", "onClick": [{"object": target, "call": call}]}],
               [label_obj])


def canvas(name, children, order=0):
    return obj(name, [{"type": "Canvas", "referenceResolution": [1280, 720],
                       "sortingOrder": order}], children)


