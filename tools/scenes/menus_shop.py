"""Main menu panels: the ninja and shuriken catalogues, the shop, and the loadout display."""

from widgets import obj, rect, text, image, button, WHITE, GOLD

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


def panel(name, title, close_call, children, behaviour, animation):
    """A catalogue panel over the home page; the balances at the top stay in view. It slides
    in and out with its animation, which the menu controller plays."""
    parts = [text(name + "Title", title, (0, 235), (600, 70), font=50, color=GOLD),
             button(name + "Close", "Close", "Menu", close_call, (500, 235), (160, 60), font=28),
             *children]
    animator = {"type": "Animator", "controller": "Animations/" + animation,
                "unscaledTime": True}
    return image(name, (0, -80), (1220, 540), sprite="Sprites/UI/panel", children=parts,
                 extra_components=[animator, behaviour], active=False)


def tile_grid(prefix, count, columns, cell, origin, sprite, target, ops, picture):
    """Preview buttons: one tile per item, in rows of `columns` from the top left."""
    tiles = []
    for i in range(count):
        x = origin[0] + (i % columns) * cell
        y = origin[1] - (i // columns) * cell
        tiles.append(obj("%sTile%d" % (prefix, i), [
            rect((x, y), (cell - 10, cell - 10)),
            {"type": "Image", "sprite": DARK_BUTTON, "color": TILE_COLOR},
            {"type": "Button", "onClick": [{"object": target, "call": ops[i]}]},
        ], [image("%sTileIcon%d" % (prefix, i), (0, 0), (picture, picture), sprite=sprite(i))]))
    return tiles


def select_button(prefix, target, call, icon_name, icon_sprite):
    """The select/buy button with its label and the price currency icon."""
    return obj(prefix + "SelectBtn", [
        rect((300, -140), (320, 80)),
        {"type": "Image", "sprite": LIGHT},
        {"type": "Button", "onClick": [{"object": target, "call": call}]},
    ], [
        obj(prefix + "SelectLabel", [rect(stretch=True),
                                     {"type": "Text", "text": "Selected", "fontSize": 34,
                                      "color": [0.08, 0.08, 0.12, 1]}]),
        image(icon_name, (-125, 0), (44, 44), sprite=icon_sprite, active=False),
    ])


def previews(prefix, count, sprite, size):
    return obj(prefix + "Previews", [rect((300, 70), (size, size))], [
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
    return panel("NinjaMenu", "Ninjas", "MenuController.NinjaMenuClose", [
        *tile_grid("Ninja", NINJAS, 5, 104, (-520, 140), ninja_sprite, "NinjaMenu",
                   ["NinjaSelectScript." + op for op in NINJA_OPS], 80),
        previews("Ninja", NINJAS, ninja_sprite, 230),
        image("NinjaLock", (400, 165), (64, 64), sprite="Sprites/UI/lock", active=False),
        select_button("Ninja", "NinjaMenu", "NinjaSelectScript.NinjaSelect", "NinjaPriceRuby",
                      "Sprites/UI/ruby_icon"),
        button("NinjaNext", "Next", "NinjaMenu", "NinjaSelectScript.NextNinja", (300, -225),
               (200, 60), sprite=DARK_BUTTON, font=28),
    ], behaviour, "NinjaPanel")


def shuriken_panel():
    behaviour = {
        "type": "ShurikenSelectScript",
        "available_Shurikens": ["ShurikenPreview%d" % i for i in range(SHURIKENS)],
        "selectedShurikenText": "ShurikenSelectLabel", "coinScoreText": "CoinBalance",
        "CoinIcon": "ShurikenPriceCoin", "selectbtn_Image": "ShurikenSelectBtn",
        "button_Light": LIGHT, "button_Dark": DARK_BUTTON, "LockIcon": "ShurikenLock",
    }
    return panel("ShurikenMenu", "Shurikens", "MenuController.ShurikenMenuClose", [
        *tile_grid("Shuriken", SHURIKENS, 6, 92, (-540, 140), shuriken_sprite, "ShurikenMenu",
                   ["ShurikenSelectScript." + op for op in SHURIKEN_OPS], 64),
        previews("Shuriken", SHURIKENS, shuriken_sprite, 200),
        image("ShurikenLock", (390, 150), (64, 64), sprite="Sprites/UI/lock", active=False),
        select_button("Shuriken", "ShurikenMenu", "ShurikenSelectScript.SelectShuriken",
                      "ShurikenPriceCoin", "Sprites/UI/coin_icon"),
    ], behaviour, "ShurikenPanel")


def shop_panel():
    # The video's coins land in the home page's coin balance, which shows above the panel.
    behaviour = {"type": "AdsScript", "coinScoreText": "CoinBalance"}
    return panel("ShopMenu", "Shop", "MenuController.ShopMenuClose", [
        image("ShopOfferCoin", (0, 90), (120, 120), sprite="Sprites/UI/coin_icon"),
        text("ShopOffer", "Watch a short video and earn 400 coins", (0, -20), (900, 60),
             font=34),
        button("ShopWatch", "Watch video", "ShopMenu", "AdsScript.GetCoins", (0, -120),
               (340, 84), font=34),
        text("ShopNote", "One video, one reward. Come back any time.", (0, -200), (900, 50),
             font=24, color=[0.75, 0.75, 0.8, 1]),
    ], behaviour, "ShopPanel")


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
        button("NinjasButton", "Ninjas", "Menu", "MenuController.OpenNinja", (490, 150),
               (220, 64), font=30),
        picture("LoadoutShuriken", (340, 60), (64, 64), "ShowCurrentShurikenScript",
                "currentShuriken"),
        button("ShurikensButton", "Shurikens", "Menu", "MenuController.OpenShurikenMenu",
               (490, 60), (220, 64), font=30),
        image("ShopButtonCoin", (340, -30), (56, 56), sprite="Sprites/UI/coin_icon"),
        button("ShopButton", "Shop", "Menu", "MenuController.ShopMenu", (490, -30), (220, 64),
               font=30),
        text("LoadoutLabel", "Loadout", (-520, -215), (200, 40), font=26, color=GOLD),
        picture("LoadoutAbility", (-565, -275), (72, 72), "ShowCurrentAbilityScript",
                "currentAbility"),
        picture("LoadoutPower", (-475, -275), (72, 72), "ShowCurrentPowerShot", "currentBtn"),
    ]


def objects():
    """Other objects of the menu scene."""
    return []


def menu_controller_fields():
    """Fields of the MenuController set by this module."""
    return {"ninja_Menu": "NinjaMenu", "shuriken_Menu": "ShurikenMenu", "shop_Menu": "ShopMenu",
            "closeNinjaMenuAnim": "NinjaMenu", "closeShurikenMenuAnim": "ShurikenMenu",
            "closeShopMenuAnim": "ShopMenu"}
