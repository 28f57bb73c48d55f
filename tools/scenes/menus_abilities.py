"""Main menu panels: the abilities panel (offense and defense catalogues, upgrades), the settings panel, the menu sound manager."""

from widgets import DARK, GOLD, RED, WHITE, button, image, obj, rect, text
import controls_page

LIGHT = "Sprites/UI/button_Light"
DARK_BTN = "Sprites/UI/button_Dark"
LOCK = "Sprites/UI/lock"
PANEL = [0.06, 0.06, 0.12, 0.97]

OFFENSE_LOCKS = ["bLockIcon1", "bLockIcon2", "bLockIcon3", "bLockIcon4",
                 "rLockIcon1", "rLockIcon2", "rLockIcon3", "rLockIcon4", "rLockIcon5",
                 "pLockIcon1", "pLockIcon2", "pLockIcon3", "pLockIcon4", "pLockIcon5"]
OFFENSE_LOCK_LEVELS = [3, 6, 9, 12, 11, 13, 15, 17, 19, 18, 20, 22, 24, 26]
DEFENSE_LOCKS = ["dLockIcon%d" % i for i in range(1, 8)]
DEFENSE_LOCK_LEVELS = [4, 7, 10, 13, 16, 19, 22]
OFFENSE_OPS = ["Offense%d" % i if i != 6 else "Offense6A" for i in range(1, 16)]
DEFENSE_OPS = ["Defense%d" % i if i != 7 else "Defense7A" for i in range(0, 9)]
UPGRADE_LEVELS = [2, 3, 4, 7, 9]


def no_taps(o):
    """Lets taps through a decoration lying over a button."""
    for c in o["components"]:
        if c["type"] == "Image":
            c["raycastTarget"] = False
    return o


def small_button(name, target, call, pos, sprite, size=(84, 84)):
    return obj(name, [rect(pos, size), {"type": "Image", "sprite": sprite},
                      {"type": "Button", "onClick": [{"object": target, "call": call}]}])


def labelled(b, label):
    """Puts a fixed label on a button whose picture shows its state (light on, dark off)."""
    b["children"] = [no_taps(text(b["name"] + "Label", label, (0, 0), (110, 50), font=24,
                                  color=[0.08, 0.08, 0.12, 1]))]
    return b


def sound_call(call):
    return {"object": "MenuSound", "call": "MenuSoundManager." + call}


def with_sound(b, call):
    """Adds a menu sound to a button's press."""
    for c in b["components"]:
        if c["type"] == "Button":
            c["onClick"].append(sound_call(call))
    return b


def catalogue_page(prefix, script, ops, shot, locks, lock_levels, currency, icon_field,
                   balance_field, balance, select_op, extra_fields):
    """A catalogue page: a grid of ability buttons with lock icons, a large preview per ability
    and the select/buy button with its price icon."""
    grid, previews = [], []
    for i, op in enumerate(ops):
        col, row = i % 5, i // 5
        pos = (-430 + col * 96, 120 - row * 96)
        cell = with_sound(small_button("%sBtn%d" % (prefix, i), prefix + "Menu",
                                       "%s.%s" % (script, op), pos, "%s%d" % (shot, i)),
                          "PlayTapBtnSfx")
        grid.append(cell)
        if 1 <= i <= len(locks):
            lock = no_taps(image(locks[i - 1], (pos[0] + 28, pos[1] - 28), (34, 34), sprite=LOCK))
            lock["children"] = [no_taps(text(locks[i - 1] + "Level", "Lv%d" % lock_levels[i - 1],
                                             (0, -26), (80, 26), font=18, color=GOLD))]
            grid.append(lock)
        previews.append(image("%sPreview%d" % (prefix, i), (250, 70), (220, 220),
                              sprite="Sprites/PowerBtns/btn%d_lg" % i if prefix == "Offense"
                              else "%s%d" % (shot, i)))
    select = with_sound(button(prefix + "Select", "Selected", prefix + "Menu",
                               "%s.%s" % (script, select_op), (250, -110), (260, 70),
                               sprite=LIGHT), "PlaySelectBtnSfx")
    icon = image(prefix + "PriceIcon", (90, -110), (44, 44), sprite=currency, active=False)
    fields = {"type": script, "selectedText": prefix + "SelectLabel", icon_field: prefix + "PriceIcon",
              "selectbtn_Image": prefix + "Select", "button_Light": LIGHT, "button_Dark": DARK_BTN,
              balance_field: balance}
    fields.update(extra_fields)
    for name in locks:
        fields[name] = name
    return obj(prefix + "Menu", [rect(stretch=True), fields], [
        text(prefix + "Hint", "Level icons show the level each ability is meant for.",
             (-240, -150), (480, 40), font=18, color=WHITE),
        *grid, *previews, select, icon])


def offense_page():
    return catalogue_page(
        "Offense", "OffenseSelectionScript", OFFENSE_OPS, "Sprites/Abilities/eShot", OFFENSE_LOCKS,
        OFFENSE_LOCK_LEVELS, "Sprites/UI/coin_icon", "CoinIcon", "coinScoreText", "CoinBalance",
        "SelectOffense", {"available_Offense": ["OffensePreview%d" % i for i in range(15)]})


def defense_page():
    page = catalogue_page(
        "Defense", "DefenseSelectionScript", DEFENSE_OPS, "Sprites/Abilities/bShot", DEFENSE_LOCKS,
        DEFENSE_LOCK_LEVELS, "Sprites/UI/ruby_icon", "RubyIcon", "rubyScoreText", "RubyBalance",
        "SelectDefense", {"available_Defense": ["DefensePreview%d" % i for i in range(9)]})
    page["active"] = False
    return page


def upgrades():
    """The upgrade strip below the catalogue pages, with the ruby fill bar."""
    cells = []
    for i in range(4):
        cells.append(with_sound(small_button(
            "UpgradeBtn%d" % i, "AbilitiesMenu", "AbilitiesSelectScript.SelectAbility%d" % (i + 1),
            (-430 + i * 80, -225), "Sprites/PowerBtns/btn%d_lg" % i, (70, 70)), "PlayTapBtnSfx"))
    previews = [no_taps(text("UpgradePreview%d" % i, "Upgrade %d" % (i + 1), (-80, -200),
                             (180, 36), font=22, color=GOLD)) for i in range(15)]
    indicators = [no_taps(text("LevelIndicatorOffense%d" % (k + 1), "Lv%d" % lvl,
                               (-130 + k * 52, -250), (50, 26), font=18, color=RED))
                  for k, lvl in enumerate(UPGRADE_LEVELS)]
    select = with_sound(button("UpgradeSelect", "Upgraded", "AbilitiesMenu",
                               "AbilitiesSelectScript.SelectAbilities", (190, -225), (200, 60),
                               sprite=LIGHT, font=26), "PlayPurchaseBtnSfx")
    fill = image("UpgradeBar", (415, -205), (220, 26), sprite="Sprites/UI/bar_bg", children=[
        image("UpgradeBarFill", (0, 0), (0, 0), stretch=True, sprite="Sprites/UI/bar_fill",
              extra_components=[])])
    fill["children"][0]["components"][1].update(fillMethod="horizontal")
    return [
        image("UpgradeStrip", (0, -225), (1000, 100), color=[0, 0, 0, 0.35]),
        *cells, *previews, *indicators, select,
        image("UpgradeCoinIcon", (70, -225), (36, 36), sprite="Sprites/UI/coin_icon",
              active=False),
        obj("UpgradeMarkA", [rect((-80, -240), (60, 20))], active=False),
        obj("UpgradeMarkB", [rect((-20, -240), (60, 20))], active=False),
        fill,
        text("UpgradeMaxed", "MAX", (540, -205), (70, 30), font=22, color=GOLD, active=False),
        with_sound(button("UpgradeFillButton", "+10 rubies", "AbilitiesMenu",
                          "AbilitiesTestScript.IncreaseOffenseFill", (415, -245), (200, 40),
                          font=20), "PlayPurchaseBtnSfx"),
    ]


def abilities_menu():
    upgrade_fields = {
        "type": "AbilitiesSelectScript",
        "available_Abilities": ["UpgradePreview%d" % i for i in range(15)],
        "selectedAbilitiesText": "UpgradeSelectLabel", "coinScoreText": "CoinBalance",
        "CoinIcon": "UpgradeCoinIcon", "selectbtn_Image": "UpgradeSelect",
        "button_Light": LIGHT, "button_Dark": DARK_BTN,
        "testAdd": "UpgradeMarkA", "testAdd2": "UpgradeMarkB"}
    for k in range(1, 6):
        upgrade_fields["LevelIndicatorOffense%d" % k] = "LevelIndicatorOffense%d" % k
    return image("AbilitiesMenu", (0, -30), (1100, 580), sprite="Sprites/UI/panel", color=PANEL,
                 active=False, extra_components=[
                     {"type": "Animator", "controller": "Animations/AbilitiesPanel",
                      "unscaledTime": True},
                     upgrade_fields,
                     {"type": "AbilitiesTestScript", "offenseContent": "UpgradeBarFill",
                      "rubyScoreText": "RubyBalance", "MaxedOut": "UpgradeMaxed"}],
                 children=[
                     text("AbilitiesTitle", "Abilities", (-330, 245), (360, 60), font=44,
                          color=GOLD),
                     with_sound(button("OffenseTab", "Offense", "Menu", "MenuController.openOffense",
                                       (40, 245), (200, 56), font=26), "PlayTapBtnSfx"),
                     with_sound(button("DefenseTab", "Defense", "Menu", "MenuController.openDefense",
                                       (260, 245), (200, 56), font=26), "PlayTapBtnSfx"),
                     with_sound(button("AbilitiesClose", "X", "Menu",
                                       "MenuController.AbilitiesMenuClose", (495, 245), (70, 56)),
                                "PlayExitBtnSfx"),
                     offense_page(), defense_page(), *upgrades(),
                 ])


def volume_row(name, label, y, kind):
    """A labelled volume slider of the settings page with its value: drag it (0 to 100), or
    step it by ten with its - and + buttons (which keyboard and gamepad focus reach)."""
    script = "SettingsMenuSelectScript."
    track = obj(name, [rect((130, y), (200, 28)),
                       {"type": "Image", "sprite": "Sprites/UI/white", "color": [0.2, 0.2, 0.26, 1]},
                       {"type": "Slider", "value": 1,
                        "onValueChanged": [{"object": "SettingsMenu",
                                            "call": script + kind + "VolumeChanged"}]}],
                [obj("Fill", [rect(stretch=True),
                              {"type": "Image", "sprite": "Sprites/UI/white",
                               "color": [0.35, 0.8, 0.45, 1], "raycastTarget": False}])])
    return [text(name + "Label", label, (-160, y), (300, 56), align="left"),
            with_sound(button(name + "Down", "-", "SettingsMenu", script + kind + "VolumeDown",
                              (0, y), (48, 44), font=28), "PlayTapBtnSfx"),
            track,
            with_sound(button(name + "Up", "+", "SettingsMenu", script + kind + "VolumeUp",
                              (260, y), (48, 44), font=28), "PlayTapBtnSfx"),
            text(name + "Value", "100%", (330, y), (80, 48), font=24, align="right")]


def settings_menu():
    pages = [text("SettingsHelp%d" % i, s, (0, 30), (760, 160), font=30)
             for i, s in enumerate([
                 "Tap, click, W or Up: bounce. Esc or P: pause.",
                 "Shurikens, the offense and the defense buttons fight demons and their shots.",
                 "Coins buy offense abilities and upgrades; rubies buy defense abilities.",
             ])]
    controls = image("SettingsControls", (0, 0), (880, 420), sprite="Sprites/UI/panel", color=DARK,
                     children=[
                         text("SettingsControlsTitle", "Controls", (0, 160), (500, 60), font=44,
                              color=GOLD),
                         *pages,
                         with_sound(button("SettingsHelpPrev", "<", "SettingsMenu",
                                           "SettingsMenuSelectScript.PreviousControlSprite",
                                           (-300, -140), (90, 60)), "PlayTapBtnSfx"),
                         with_sound(button("SettingsHelpNext", ">", "SettingsMenu",
                                           "SettingsMenuSelectScript.NextControlSprite",
                                           (300, -140), (90, 60)), "PlayTapBtnSfx"),
                         with_sound(button("SettingsHelpBack", "Back", "SettingsMenu",
                                           "SettingsMenuSelectScript.CloseControls", (0, -140)),
                                    "PlayExitBtnSfx"),
                     ])
    page = obj("SettingsPage", [rect(stretch=True)], [
        text("SettingsTitle", "Settings", (0, 195), (500, 70), font=50, color=GOLD),
        text("SettingsMusicLabel", "Menu music", (-160, 125), (300, 56), align="left"),
        labelled(small_button("SettingsMusicButton", "SettingsMenu",
                              "SettingsMenuSelectScript.MusicButton", (150, 125), LIGHT, (120, 52)),
                 "Music"),
        text("SettingsSfxLabel", "Sound effects", (-160, 65), (300, 56), align="left"),
        with_sound(labelled(small_button("SettingsSfxButton", "SettingsMenu",
                                         "SettingsMenuSelectScript.SFXButton", (150, 65), LIGHT,
                                         (120, 52)), "Sound"), "PlayTapBtnSfx"),
        text("SettingsGameplayLabel", "Run music", (-160, 5), (300, 56), align="left"),
        with_sound(button("SettingsGameplayButton", "On / Off", "SettingsMenu",
                          "SettingsMenuSelectScript.GameplayMusicButton", (150, 5), (160, 52),
                          font=24), "PlayTapBtnSfx"),
        *volume_row("SettingsMusicVolume", "Music volume", -55, "Music"),
        *volume_row("SettingsEffectsVolume", "Effects volume", -115, "Effects"),
        with_sound(button("SettingsControlsButton", "Help", "SettingsMenu",
                          "SettingsMenuSelectScript.ActivateControls", (-140, -190), (240, 64)),
                   "PlayTapBtnSfx"),
        with_sound(button("SettingsKeysButton", "Controls", "SettingsMenu", "ControlsPage.Open",
                          (140, -190), (240, 64)), "PlayTapBtnSfx"),
        with_sound(button("SettingsClose", "X", "Menu", "MenuController.SettingsMenuClose",
                          (320, 195), (70, 56)), "PlayExitBtnSfx"),
    ])
    script = {"type": "SettingsMenuSelectScript", "music_Img": "SettingsMusicButton",
              "sfx_Img": "SettingsSfxButton", "music_On": LIGHT, "music_Off": DARK_BTN,
              "sfx_On": LIGHT, "sfx_Off": DARK_BTN,
              "controlSprites": ["SettingsHelp%d" % i for i in range(len(pages))],
              "controlsBg": "SettingsControls", "SettingsPanel": "SettingsPage",
              "musicVolumeSlider": "SettingsMusicVolume",
              "effectsVolumeSlider": "SettingsEffectsVolume",
              "musicVolumeText": "SettingsMusicVolumeValue",
              "effectsVolumeText": "SettingsEffectsVolumeValue"}
    return image("SettingsMenu", (0, -30), (760, 500), sprite="Sprites/UI/panel", color=PANEL,
                 active=False, extra_components=[
                     {"type": "Animator", "controller": "Animations/SettingsPanel",
                      "unscaledTime": True}, script, controls_page.script()],
                 children=[page, controls, controls_page.page()])


def panels():
    """Panels added to the menu canvas (each starts inactive)."""
    return [abilities_menu(), settings_menu()]


def home_widgets():
    """Buttons on the menu's home page that open this module's panels."""
    return [
        with_sound(button("HomeAbilities", "Abilities", "Menu", "MenuController.OpenAbilitiesMenu",
                          (-200, -270), (260, 70)), "PlayTapBtnSfx"),
        with_sound(button("HomeSettings", "Settings", "Menu", "MenuController.OpenSettingsMenu",
                          (200, -270), (260, 70)), "PlayTapBtnSfx"),
    ]


# (field, child, clip, loops, volume): the menu sound manager's sources, in its order.
MENU_SOURCES = [
    ("mainMenu_Audio", "MenuMusicAudio", "Sounds/music_menu", True, 0.6),
    ("purchase_Audio", "MenuPurchaseAudio", "Sounds/button", False, 0.7),
    ("tap_Audio", "MenuTapAudio", "Sounds/button", False, 0.7),
    ("exit_Audio", "MenuExitAudio", "Sounds/button", False, 0.7),
    ("select_Audio", "MenuSelectAudio", "Sounds/button", False, 0.7),
    ("purchasedItem_Audio", "MenuPurchasedItemAudio", "Sounds/coin", False, 0.7),
]


def objects():
    """The menu sound manager with one source per sound."""
    manager = {"type": "MenuSoundManager"}
    for field, child, _, _, _ in MENU_SOURCES:
        manager[field] = "MenuSound/" + child
    sources = [obj(child, [{"type": "AudioSource", "clip": clip, "loop": loops, "volume": vol}])
               for _, child, clip, loops, vol in MENU_SOURCES]
    return [obj("MenuSound", [manager], sources)]


def menu_controller_fields():
    """Fields of the MenuController set by this module."""
    return {"abilities_Menu": "AbilitiesMenu", "offense_Menu": "OffenseMenu",
            "defense_menu": "DefenseMenu", "settings_Menu": "SettingsMenu",
            "closeAbilitiesMennuAnim": "AbilitiesMenu", "closeSettingsMenuAnim": "SettingsMenu"}
