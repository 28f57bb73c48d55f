"""Main menu panels: the ninja and shuriken catalogues, the shop, and the loadout display."""

from widgets import obj, rect, text, image, button, contrast_label, no_taps, with_sound, WHITE, GOLD, INK

TILE_COLOR = [0.16, 0.15, 0.22, 1]
LIGHT = "Sprites/UI/button_Light"
DARK_BUTTON = "Sprites/UI/button_Dark"

NINJAS = 20
SHURIKENS = 22

# The preview buttons' operations, by index (two of them carry their historical names).
NINJA_OPS = ["SelectNinja011" if i == 10 else "SelectNinja%d" % (i + 1) for i in range(NINJAS)]
SHURIKEN_OPS = [{6: "SelectShurken7", 7: "SelectShurken8"}.get(i, "SelectShuriken%d" % (i + 1))
                for i in range(SHURIKENS)]


def ninja_sprite(i):
    return "Sprites/Player/ninja%d_lg" % i


def shuriken_sprite(i):
    return "Sprites/Shuriken/shuriken%d_lg" % i


def panel(name, title, close_call, children, behaviour, animation, tiles=None):
    """A catalogue panel over the home page; the balances at the top stay in view. It slides
    in and out with its animation, which the menu controller plays."""
    # Title and close button clear of the panel's top rim.
    parts = [text(name + "Title", title, (0, 222), (600, 70), font=50, color=GOLD),
             with_sound(button(name + "Close", "Close", "Menu", close_call, (505, 222), (160, 60),
                               font=28), "PlayExitBtnSfx"),
             *children]
    animator = {"type": "Animator", "controller": "Animations/" + animation,
                "unscaledTime": True}
    extra = [animator, behaviour] + ([tiles] if tiles else [])
    return image(name, (0, -80), (1220, 540), sprite="Sprites/UI/panel", children=parts,
                 extra_components=extra, active=False)


STRIP = [0.03, 0.03, 0.06, 0.9]


def pill(name, s, pos, size, font, color):
    """A text on a dark strip of its own, readable over any picture."""
    o = text(name, s, pos, size, font=font, color=color)
    o["components"].insert(1, {"type": "Image", "sprite": "Sprites/UI/white", "color": STRIP,
                               "raycastTarget": False})
    return o


def badges(name, cell, padlock=True):
    """State badges of one catalogue tile: selection frame, owned mark, padlock, the level
    asked for, price with its currency icon. Without `padlock` the tile has none (a page whose
    level lock icons are its own)."""
    h = cell / 2
    parts = {
        # The tile the panel previews (after "Next" too), unless it is the one in use.
        "preview": no_taps(image(name + "PreviewMark", (0, 0), (cell + 6, cell + 6),
                                 sprite="Sprites/UI/focus_ring", color=PREVIEW_MARK,
                                 active=False)),
        "frame": no_taps(image(name + "Frame", (0, 0), (cell + 6, cell + 6),
                               sprite="Sprites/UI/focus_ring", color=GOLD)),
        "mark": pill(name + "Mark", "Owned", (0, -h + 11), (cell - 4, 22), 15, WHITE),
        "lock": no_taps(image(name + "Lock", (h - 14, h - 14), (26, 26),
                              sprite="Sprites/UI/lock")) if padlock else None,
        "level": pill(name + "Level", "Lv1", (-h + 20, h - 11), (40, 20), 14, GOLD),
        "price": pill(name + "Price", "0", (9, -h + 11), (cell - 22, 22), 14, WHITE),
        "icon": no_taps(image(name + "PriceIcon", (-h + 13, -h + 11), (18, 18),
                              sprite="Sprites/UI/coin_icon")),
    }
    for k in ("mark", "level", "price"):
        no_taps(parts[k])
    return parts


def tiles_behaviour(catalogue, all_badges):
    """The tiles' badges; tiles without padlocks leave the level lock icons to their page."""
    locks = {"locks": [b["lock"]["name"] for b in all_badges]} if all(
        b["lock"] for b in all_badges) else {}
    return {"type": "CatalogueTiles", "catalogue": catalogue,
            "frames": [b["frame"]["name"] for b in all_badges],
            "marks": [b["mark"]["name"] for b in all_badges],
            **locks,
            "levels": [b["level"]["name"] for b in all_badges],
            "prices": [b["price"]["name"] for b in all_badges],
            "priceIcons": [b["icon"]["name"] for b in all_badges],
            "coinSprite": "Sprites/UI/coin_icon", "rubySprite": "Sprites/UI/ruby_icon"}


BADGE_ORDER = ("preview", "frame", "mark", "lock", "level", "price", "icon")
PREVIEW_MARK = [0.85, 0.92, 1, 1]


def tile_grid(prefix, count, columns, cell, origin, sprite, target, ops, picture):
    """Preview buttons: one tile per item, in rows of `columns` from the top left, each with
    its state badges. Returns the tiles and their badges."""
    tiles, all_badges = [], []
    for i in range(count):
        x = origin[0] + (i % columns) * cell
        y = origin[1] - (i // columns) * cell
        b = badges("%sTile%d" % (prefix, i), cell - 10)
        all_badges.append(b)
        tiles.append(with_sound(obj("%sTile%d" % (prefix, i), [
            rect((x, y), (cell - 10, cell - 10)),
            {"type": "Image", "sprite": DARK_BUTTON, "color": TILE_COLOR},
            {"type": "Button", "onClick": [{"object": target, "call": ops[i]}]},
        ], [no_taps(image("%sTileIcon%d" % (prefix, i), (0, 6), (picture, picture),
                          sprite=sprite(i)))] + [b[k] for k in BADGE_ORDER]), "PlayTapBtnSfx"))
    return tiles, all_badges


MENU_AUDIO = "MenuSound/MenuFeedbackAudio"


def feedback(b, catalogue, notice):
    """Wraps a buy button's operations with the purchase feedback on its panel."""
    for c in b["components"]:
        if c["type"] == "Button":
            c["onClick"] = ([{"object": b["name"], "call": "PurchaseFeedback.Before"}] +
                            c["onClick"] +
                            [{"object": b["name"], "call": "PurchaseFeedback.After"}])
    b["components"].append({"type": "PurchaseFeedback", "catalogue": catalogue,
                            "notice": notice, "shakeTarget": b["name"], "audio": MENU_AUDIO,
                            "boughtClip": "Sounds/purchase",
                            "refusedClip": "Sounds/purchaseRefused"})
    return b


def notice_text(name, pos, size=(420, 44)):
    """Where a buy button says how the press went."""
    return no_taps(pill(name, "", pos, size, 26, WHITE))


def select_button(prefix, target, call, icon_name, icon_sprite, catalogue, y=-150):
    """The select/buy button with its label and the price currency icon, and the ring round it
    that tells its state (caption())."""
    b = obj(prefix + "SelectBtn", [
        rect((300, y), (320, 80)),
        {"type": "Image", "sprite": LIGHT},
        {"type": "Button", "onClick": [{"object": target, "call": call}]},
    ], [
        obj(prefix + "SelectLabel", [rect(stretch=True),
                                     {"type": "Text", "text": "Selected", "fontSize": 34,
                                      "color": INK}]),
        no_taps(image(icon_name, (-125, 0), (44, 44), sprite=icon_sprite, active=False)),
    ])
    with_sound(b, "PlaySelectBtnSfx")
    contrast_label(b, prefix + "SelectLabel")
    return [buy_ring(prefix, (300, y), (320, 80)), feedback(b, catalogue, prefix + "Notice")]


def buy_ring(prefix, pos, size):
    """The ring round a buy button: green when the player can buy, red when short, grey below
    the level (drawn before the button, so behind it)."""
    return no_taps(image(prefix + "BuyRing", pos, (size[0] + 18, size[1] + 18),
                         sprite="Sprites/UI/focus_ring", active=False))


def caption(prefix, catalogue, x, name_y, line_y, state_y, tiles, line_size=(540, 50),
            line_x=None):
    """The previewed item's name and what it does, and the state line of its buy button
    (ShopCaption), with the behaviour's fields."""
    widgets = [
        no_taps(text(prefix + "ItemName", "", (x, name_y), (460, 40), font=30, color=GOLD)),
        no_taps(text(prefix + "ItemLine", "", (x if line_x is None else line_x, line_y),
                     line_size, font=17)),
        no_taps(text(prefix + "BuyState", "", (x, state_y), (480, 28), font=20)),
    ]
    behaviour = {"type": "ShopCaption", "catalogue": catalogue, "nameText": prefix + "ItemName",
                 "lineText": prefix + "ItemLine", "stateText": prefix + "BuyState",
                 "stateRing": prefix + "BuyRing", "buyButton": tiles["button"],
                 "previewMarks": tiles["marks"]}
    return widgets, behaviour


def previews(prefix, count, sprite, size, pos=(300, 62)):
    return obj(prefix + "Previews", [rect(pos, (size, size))], [
        image("%sPreview%d" % (prefix, i), (0, 0), (size, size), sprite=sprite(i), active=False)
        for i in range(count)])


def ninja_panel():
    behaviour = {
        "type": "NinjaSelectScript",
        "available_Ninjas": ["NinjaPreview%d" % i for i in range(NINJAS)],
        "selectedText": "NinjaSelectLabel", "rubyScoreText": "RubyBalance",
        "RubyIcon": "NinjaPriceRuby", "selectbtn_Image": "NinjaSelectBtn",
        "button_Light": LIGHT, "button_Dark": DARK_BUTTON, "LockIcon": "NinjaLock",
    }
    tiles, all_badges = tile_grid("Ninja", NINJAS, 5, 104, (-520, 140), ninja_sprite, "NinjaMenu",
                                  ["NinjaSelectScript." + op for op in NINJA_OPS], 72)
    words, about = caption("Ninja", "ninja", 300, 172, -45, -86, {
        "button": "NinjaSelectBtn", "marks": [b["preview"]["name"] for b in all_badges]})
    p = panel("NinjaMenu", "Ninjas", "MenuController.NinjaMenuClose", [
        *tiles,
        previews("Ninja", NINJAS, ninja_sprite, 170),
        image("NinjaLock", (372, 128), (56, 56), sprite="Sprites/UI/lock", active=False),
        *words,
        *select_button("Ninja", "NinjaMenu", "NinjaSelectScript.NinjaSelect", "NinjaPriceRuby",
                       "Sprites/UI/ruby_icon", "ninja"),
        notice_text("NinjaNotice", (300, 62)),
        with_sound(button("NinjaNext", "Next", "NinjaMenu", "NinjaSelectScript.NextNinja",
                          (300, -232), (200, 52), sprite=DARK_BUTTON, font=28), "PlayTapBtnSfx"),
    ], behaviour, "NinjaPanel", tiles_behaviour("ninja", all_badges))
    p["components"].append(about)
    return p


def shuriken_panel():
    behaviour = {
        "type": "ShurikenSelectScript",
        "available_Shurikens": ["ShurikenPreview%d" % i for i in range(SHURIKENS)],
        "selectedShurikenText": "ShurikenSelectLabel", "coinScoreText": "CoinBalance",
        "CoinIcon": "ShurikenPriceCoin", "selectbtn_Image": "ShurikenSelectBtn",
        "button_Light": LIGHT, "button_Dark": DARK_BUTTON, "LockIcon": "ShurikenLock",
    }
    tiles, all_badges = tile_grid("Shuriken", SHURIKENS, 6, 92, (-540, 140), shuriken_sprite,
                                  "ShurikenMenu",
                                  ["ShurikenSelectScript." + op for op in SHURIKEN_OPS], 56)
    words, about = caption("Shuriken", "shuriken", 300, 172, -45, -86, {
        "button": "ShurikenSelectBtn", "marks": [b["preview"]["name"] for b in all_badges]})
    p = panel("ShurikenMenu", "Shurikens", "MenuController.ShurikenMenuClose", [
        *tiles,
        previews("Shuriken", SHURIKENS, shuriken_sprite, 170),
        image("ShurikenLock", (372, 128), (56, 56), sprite="Sprites/UI/lock", active=False),
        *words,
        *select_button("Shuriken", "ShurikenMenu", "ShurikenSelectScript.SelectShuriken",
                       "ShurikenPriceCoin", "Sprites/UI/coin_icon", "shuriken"),
        notice_text("ShurikenNotice", (300, 62)),
    ], behaviour, "ShurikenPanel", tiles_behaviour("shuriken", all_badges))
    p["components"].append(about)
    return p


def shop_panel():
    # The video's coins land in the home page's coin balance, which shows above the panel.
    behaviour = {"type": "AdsScript", "coinScoreText": "CoinBalance"}
    celebration = {"type": "RewardCelebration", "banner": "ShopReward", "burst": "ShopBurst",
                   "audio": MENU_AUDIO, "clip": "Sounds/purchase"}
    return panel("ShopMenu", "Shop", "MenuController.ShopMenuClose", [
        no_taps(image("ShopBurst", (0, 70), (160, 160), sprite="Sprites/Effects/levelup",
                      active=False)),
        image("ShopOfferCoin", (0, 70), (110, 110), sprite="Sprites/UI/coin_icon"),
        text("ShopOffer", "Watch a short video and earn 400 coins", (0, -20), (900, 60),
             font=34),
        with_sound(button("ShopWatch", "Watch video", "ShopMenu", "AdsScript.GetCoins",
                          (0, -120), (340, 84), font=34), "PlayTapBtnSfx"),
        text("ShopNote", "One video, one reward. Come back any time.", (0, -200), (900, 50),
             font=24, color=[0.75, 0.75, 0.8, 1]),
        no_taps(pill("ShopReward", "+400 coins!", (0, 166), (420, 56), 40, GOLD)),
    ], behaviour, "ShopPanel", celebration)


def panels():
    """Panels added to the menu canvas (each starts inactive)."""
    return [ninja_panel(), shuriken_panel(), shop_panel()]


def picture(name, pos, size, display, field):
    """A loadout picture that follows the profile."""
    return image(name, pos, size, color=WHITE,
                 extra_components=[{"type": display, field: name}])


def home_widgets():
    """Widgets added to the menu's home page (loadout pictures, shop button...)."""
    return [
        picture("LoadoutNinja", (340, 150), (84, 84), "ShowCurrentNinjaScript", "currentPlayer"),
        with_sound(button("NinjasButton", "Ninjas", "Menu", "MenuController.OpenNinja",
                          (490, 150), (220, 64), font=30), "PlayTapBtnSfx"),
        picture("LoadoutShuriken", (340, 60), (64, 64), "ShowCurrentShurikenScript",
                "currentShuriken"),
        with_sound(button("ShurikensButton", "Shurikens", "Menu",
                          "MenuController.OpenShurikenMenu", (490, 60), (220, 64), font=30),
                   "PlayTapBtnSfx"),
        image("ShopButtonCoin", (340, -30), (56, 56), sprite="Sprites/UI/coin_icon"),
        with_sound(button("ShopButton", "Shop", "Menu", "MenuController.ShopMenu", (490, -30),
                          (220, 64), font=30), "PlayTapBtnSfx"),
        text("LoadoutLabel", "Loadout", (-520, -215), (200, 40), font=26, color=GOLD),
        picture("LoadoutAbility", (-565, -275), (72, 72), "ShowCurrentAbilityScript",
                "currentAbility"),
        picture("LoadoutPower", (-475, -275), (72, 72), "ShowCurrentPowerShot", "currentBtn"),
        picture("LoadoutDefense", (-385, -275), (72, 72), "ShowCurrentDefenseScript",
                "currentDefense"),
    ]


def objects():
    """Other objects of the menu scene."""
    return []


def menu_controller_fields():
    """Fields of the MenuController set by this module."""
    return {"ninja_Menu": "NinjaMenu", "shuriken_Menu": "ShurikenMenu", "shop_Menu": "ShopMenu",
            "closeNinjaMenuAnim": "NinjaMenu", "closeShurikenMenuAnim": "ShurikenMenu",
            "closeShopMenuAnim": "ShopMenu"}
