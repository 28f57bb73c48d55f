"""Helpers that build scene objects and widgets as JSON-ready dictionaries."""

WHITE = [1, 1, 1, 1]
DARK = [0.05, 0.05, 0.1, 0.85]
# Panels and overlays are opaque: nothing of what lies behind shows through them.
OPAQUE = [0.07, 0.06, 0.11, 1]
SCRIM = [0.03, 0.03, 0.06, 1]
INK = [0.08, 0.08, 0.12, 1]  # label text on light buttons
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
          stretch=False, extra_components=(), fill=None, **extra):
    """An image widget; `fill` names its fill method ("horizontal"...) for a bar."""
    img = {"type": "Image", "color": color}
    if sprite:
        img["sprite"] = sprite
    if fill:
        img["fillMethod"] = fill
    return obj(name, [rect(pos, size, anchor, stretch=stretch), img, *extra_components],
               children, **extra)


# The secondary button's picture is a muted light grey, so dark labels read on both pictures.
DARK_BUTTON_LABEL = INK


def label_color(sprite):
    """Text colour that reads on a button picture."""
    return DARK_BUTTON_LABEL if sprite.endswith("button_Dark") else INK


def button(name, label, target, call, pos, size=(260, 70), anchor=(0.5, 0.5),
           sprite="Sprites/UI/button_Light", font=30):
    label_obj = obj(name + "Label", [rect(stretch=True),
                                     {"type": "Text", "text": label, "fontSize": font,
                                      "color": label_color(sprite)}])
    return obj(name, [rect(pos, size, anchor),
                      {"type": "Image", "sprite": sprite},
                      {"type": "Button", "onClick": [{"object": target, "call": call}]}],
               [label_obj])


def no_taps(o):
    """Lets taps through a decoration lying over a button: a widget that takes taps keeps
    them, even as a button's child."""
    for c in o["components"]:
        if c["type"] == "Image":
            c["raycastTarget"] = False
    return o


def sound_call(call):
    return {"object": "MenuSound", "call": "MenuSoundManager." + call}


def with_sound(b, call):
    """Adds a menu sound to a button's press, after its own operation."""
    for c in b["components"]:
        if c["type"] == "Button":
            c["onClick"].append(sound_call(call))
    return b


def with_sounds(o, call):
    """Adds a menu sound to every button in a widget tree (a whole page)."""
    if any(c["type"] == "Button" for c in o["components"]):
        with_sound(o, call)
    for c in o.get("children", []):
        with_sounds(c, call)
    return o


def contrast_label(b, label_name=None):
    """Keeps a button's label readable while its picture swaps between light and dark."""
    b["components"].append({"type": "LabelContrast", "image": b["name"],
                            "label": label_name or b["name"] + "Label",
                            "darkSprite": "Sprites/UI/button_Dark", "onDark": DARK_BUTTON_LABEL,
                            "onLight": INK})
    return b


def modal(panel, scrim=SCRIM):
    """Makes a panel modal: a screen-covering backdrop behind it hides the page below and takes
    every tap outside the panel; the panel's own picture moves to a body drawn above it."""
    comps = panel["components"]
    img = next(c for c in comps if c["type"] == "Image")
    comps.remove(img)
    img = dict(img)
    img["color"] = list(img.get("color", WHITE))[:3] + [1]
    # Big enough to cover the screen while the panel grows from a fifth of its size.
    backdrop = obj(panel["name"] + "Backdrop", [rect((0, 0), (20000, 20000)),
                                                {"type": "Image", "sprite": "Sprites/UI/white",
                                                 "color": scrim}])
    body = obj(panel["name"] + "Body", [rect(stretch=True), img])
    panel["children"] = [backdrop, body] + panel.get("children", [])
    return panel


def page_count(name, pages, pos):
    """Where a carousel of help pages stands: "2 / 3"."""
    t = text(name, "", pos, (200, 36), font=24, color=[0.75, 0.75, 0.8, 1])
    t["components"].append({"type": "PageCount", "pages": pages, "label": name})
    return t


def canvas(name, children, order=0):
    return obj(name, [{"type": "Canvas", "referenceResolution": [1280, 720],
                       "sortingOrder": order}], children)




def settings_page(name, title, rows, close_call, height=500, back_x=0, extra=()):
    """A page of the settings panel covering its first page: a title, its rows and a Back
    button at the bottom (with the extra buttons beside it); every button of it makes the
    menu's tap."""
    half = height // 2
    return with_sounds(
        image(name, (0, 0), (880, height), sprite="Sprites/UI/panel", color=[1, 1, 1, 1],
              active=False, children=[
                  text(name + "Title", title, (0, half - 55), (600, 56), font=44, color=GOLD),
                  *rows,
                  button(name + "Back", "Back", "SettingsMenu", close_call, (back_x, 45 - half),
                         (220, 52), font=26),
                  *extra,
              ]), "PlayTapBtnSfx")
