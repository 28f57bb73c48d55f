"""Main menu panels: the abilities panel (offense and defense catalogues, upgrades), the settings panel, the menu sound manager."""

from widgets import (DARK, GOLD, RED, WHITE, OPAQUE, INK, button, contrast_label, image, no_taps,
                     obj, page_count, rect, text, with_sound)
from menus_shop import (badges, tiles_behaviour, feedback, notice_text, buy_ring, caption,
                        BADGE_ORDER)
import access_page
import controls_page
import progress_page
import stats_page

LIGHT = "Sprites/UI/button_Light"
DARK_BTN = "Sprites/UI/button_Dark"
LOCK = "Sprites/UI/lock"
PANEL = [0.06, 0.06, 0.12, 1]

OFFENSE_LOCKS = ["bLockIcon1", "bLockIcon2", "bLockIcon3", "bLockIcon4",
                 "rLockIcon1", "rLockIcon2", "rLockIcon3", "rLockIcon4", "rLockIcon5",
                 "pLockIcon1", "pLockIcon2", "pLockIcon3", "pLockIcon4", "pLockIcon5"]
OFFENSE_LOCK_LEVELS = [3, 6, 9, 12, 11, 13, 15, 17, 19, 18, 20, 22, 24, 26]
DEFENSE_LOCKS = ["dLockIcon%d" % i for i in range(1, 8)]
DEFENSE_LOCK_LEVELS = [4, 7, 10, 13, 16, 19, 22]
OFFENSE_OPS = ["Offense%d" % i if i != 6 else "Offense6A" for i in range(1, 16)]
DEFENSE_OPS = ["Defense%d" % i if i != 7 else "Defense7A" for i in range(0, 9)]
UPGRADE_LEVELS = [2, 3, 4, 7, 9]

# The panel picture carries its own colours: drawn untinted.
PANEL_TINT = [1, 1, 1, 1]


def small_button(name, target, call, pos, sprite, size=(84, 84)):
    return obj(name, [rect(pos, size), {"type": "Image", "sprite": sprite},
                      {"type": "Button", "onClick": [{"object": target, "call": call}]}])


SWITCH_ON = "Sprites/UI/switch_on"
SWITCH_OFF = "Sprites/UI/switch_off"


def switch(b, setting):
    """A sound switch: its on or off picture and "On"/"Off" beside it follow the profile."""
    label = b["name"] + "State"
    b["children"] = [no_taps(text(label, "On", (100, 0), (80, 50), font=26, color=WHITE))]
    b["components"].append({"type": "SwitchLook", "setting": setting, "image": b["name"],
                            "label": label, "onSprite": SWITCH_ON, "offSprite": SWITCH_OFF})
    return b


def catalogue_page(prefix, script, ops, shot, locks, lock_levels, currency, icon_field,
                   balance_field, balance, select_op, extra_fields):
    """A catalogue page: a grid of ability buttons with lock icons, a large preview per ability
    and the select/buy button with its price icon."""
    grid, previews, all_badges = [], [], []
    for i, op in enumerate(ops):
        col, row = i % 5, i // 5
        pos = (-430 + col * 96, 120 - row * 96)
        cell = with_sound(small_button("%sBtn%d" % (prefix, i), prefix + "Menu",
                                       "%s.%s" % (script, op), pos, "%s%d" % (shot, i)),
                          "PlayTapBtnSfx")
        # The page's level lock icon stands where a tile's padlock would: shown while the
        # player is below the ability's level (the page's own Locked checks hide it), beside
        # the level asked for. An ability the level allows shows its price, no padlock.
        b = badges(cell["name"], 84, padlock=False)
        all_badges.append(b)
        cell["children"] = [b[k] for k in BADGE_ORDER if b[k]]
        if 1 <= i <= len(locks):
            cell["children"].insert(BADGE_ORDER.index("lock"),
                                    no_taps(image(locks[i - 1], (28, 28), (30, 30), sprite=LOCK)))
        grid.append(cell)
        previews.append(image("%sPreview%d" % (prefix, i), (250, 92), (150, 150),
                              sprite="%s%d" % (shot, i)))  # the ability's own shot
    select = feedback(contrast_label(with_sound(
        button(prefix + "Select", "Selected", prefix + "Menu", "%s.%s" % (script, select_op),
               (250, -104), (260, 64), sprite=LIGHT), "PlaySelectBtnSfx")),
        prefix.lower(), prefix + "Notice")
    icon = image(prefix + "PriceIcon", (90, -104), (44, 44), sprite=currency, active=False)
    words, about = caption(prefix, prefix.lower(), 250, 190, -2, -44, {
        "button": prefix + "Select", "marks": [b["preview"]["name"] for b in all_badges]},
        line_size=(510, 46), line_x=262)
    fields = {"type": script, "selectedText": prefix + "SelectLabel", icon_field: prefix + "PriceIcon",
              "selectbtn_Image": prefix + "Select", "button_Light": LIGHT, "button_Dark": DARK_BTN,
              balance_field: balance}
    fields.update(extra_fields)
    for name in locks:
        fields[name] = name
    return obj(prefix + "Menu", [rect(stretch=True), fields,
                                 tiles_behaviour(prefix.lower(), all_badges), about], [
        # Between the grid's prices and the upgrade strip.
        text(prefix + "Hint", "Level icons show the level each ability is meant for.",
             (-240, -145), (500, 34), font=18, color=WHITE),
        *grid, *previews, *words, buy_ring(prefix, (250, -104), (260, 64)), select, icon,
        notice_text(prefix + "Notice", (250, 92))])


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
    # The page prices in rubies: it shows the ruby balance beside the strip's coins.
    page["children"] += [
        image("DefenseBalanceIcon", (-280, 195), (30, 30), sprite="Sprites/UI/ruby_icon"),
        text("DefenseRubyBalance", "0", (-175, 195), (180, 36), font=24, align="left"),
    ]
    page["children"][-1]["components"].append({"type": "BalanceLabel",
                                               "text": "DefenseRubyBalance", "rubies": True})
    page["active"] = False
    return page


# What the upgrade strip's parts do, in a line each above them.
UPGRADE_CAPTION = "Upgrades: ranks to collect (a run plays the same)"
LEVEL_CAPTION = "Lv: a level still to reach for upgrades"
FILL_CAPTION = "10 rubies fill a fifth"
CAPTION_COLOR = [0.8, 0.8, 0.88, 1]


def upgrades():
    """The upgrade strip below the catalogue pages, with the ruby fill bar; a caption above
    each part says what it does."""
    cells = []
    for i in range(4):
        cells.append(with_sound(small_button(
            "UpgradeBtn%d" % i, "AbilitiesMenu", "AbilitiesSelectScript.SelectAbility%d" % (i + 1),
            (-470 + i * 72, -236), "Sprites/PowerBtns/btn%d_lg" % i, (62, 62)), "PlayTapBtnSfx"))
    previews = [no_taps(text("UpgradePreview%d" % i, "Upgrade %d" % (i + 1), (-110, -218),
                             (160, 30), font=20, color=GOLD)) for i in range(15)]
    indicators = [no_taps(text("LevelIndicatorOffense%d" % (k + 1), "Lv%d" % lvl,
                               (-175 + k * 46, -252), (44, 24), font=16, color=RED))
                  for k, lvl in enumerate(UPGRADE_LEVELS)]
    select = feedback(contrast_label(with_sound(
        button("UpgradeSelect", "Upgraded", "AbilitiesMenu",
               "AbilitiesSelectScript.SelectAbilities", (175, -236), (180, 56), sprite=LIGHT,
               font=24), "PlayPurchaseBtnSfx")), "upgrade", "UpgradeNotice")
    select["components"].append({"type": "PriceTag", "label": "UpgradeSelectLabel",
                                 "icon": "UpgradeCoinIcon"})
    fill = image("UpgradeBar", (405, -218), (200, 22), sprite="Sprites/UI/bar_bg", children=[
        image("UpgradeBarFill", (0, 0), (0, 0), stretch=True, sprite="Sprites/UI/bar_fill",
              fill="horizontal")])
    captions = [no_taps(text(name, words, pos, size, font=15, color=CAPTION_COLOR))
                for name, words, pos, size in [
                    ("UpgradeCaption", UPGRADE_CAPTION, (-310, -184), (440, 24)),
                    ("LevelCaption", LEVEL_CAPTION, (60, -184), (300, 24)),
                    ("FillCaption", FILL_CAPTION, (405, -184), (220, 24))]]
    return [
        image("UpgradeStrip", (0, -223), (1060, 118), color=[0, 0, 0, 0.35]),
        *captions, *cells, *previews, *indicators, select,
        image("UpgradeCoinIcon", (72, -236), (32, 32), sprite="Sprites/UI/coin_icon",
              active=False),
        obj("UpgradeMarkA", [rect((-110, -240), (60, 20))], active=False),
        obj("UpgradeMarkB", [rect((-50, -240), (60, 20))], active=False),
        fill,
        # Over the full bar, inside the strip.
        text("UpgradeMaxed", "MAX", (405, -218), (70, 22), font=18, color=INK, active=False),
        feedback(with_sound(button("UpgradeFillButton", "Fill: 10 rubies", "AbilitiesMenu",
                                   "AbilitiesTestScript.IncreaseOffenseFill", (405, -254),
                                   (190, 48), font=18), "PlayPurchaseBtnSfx"),
                 "fill", "UpgradeNotice"),
        notice_text("UpgradeNotice", (300, -140)),
    ]


def tab(b, page):
    """A page tab: light while its page is open, dark while the other one is."""
    b["components"].append({"type": "TabLook", "page": page, "image": b["name"],
                            "currentSprite": LIGHT, "otherSprite": DARK_BTN})
    return contrast_label(b)


def abilities_menu():
    upgrade_fields = {
        "type": "AbilitiesSelectScript",
        "available_Abilities": ["UpgradePreview%d" % i for i in range(15)],
        "selectedAbilitiesText": "UpgradeSelectLabel", "coinScoreText": "UpgradeCoinBalance",
        "CoinIcon": "UpgradeCoinIcon", "selectbtn_Image": "UpgradeSelect",
        "button_Light": LIGHT, "button_Dark": DARK_BTN,
        "testAdd": "UpgradeMarkA", "testAdd2": "UpgradeMarkB"}
    for k in range(1, 6):
        upgrade_fields["LevelIndicatorOffense%d" % k] = "LevelIndicatorOffense%d" % k
    return image("AbilitiesMenu", (0, -55), (1100, 580), sprite="Sprites/UI/panel", color=PANEL_TINT,
                 active=False, extra_components=[
                     {"type": "Animator", "controller": "Animations/AbilitiesPanel",
                      "unscaledTime": True},
                     upgrade_fields,
                     {"type": "AbilitiesTestScript", "offenseContent": "UpgradeBarFill",
                      "rubyScoreText": "RubyBalance", "MaxedOut": "UpgradeMaxed"}],
                 children=[
                     text("AbilitiesTitle", "Abilities", (-330, 245), (360, 60), font=44,
                          color=GOLD),
                     # The upgrade panel's own coin balance (plain digits, as it writes them).
                     image("UpgradeBalanceIcon", (-500, 195), (30, 30),
                           sprite="Sprites/UI/coin_icon"),
                     text("UpgradeCoinBalance", "0", (-395, 195), (180, 36), font=24,
                          align="left"),
                     tab(with_sound(button("OffenseTab", "Offense", "Menu",
                                           "MenuController.openOffense", (40, 245), (200, 56),
                                           font=26), "PlayTapBtnSfx"), "OffenseMenu"),
                     tab(with_sound(button("DefenseTab", "Defense", "Menu",
                                           "MenuController.openDefense", (260, 245), (200, 56),
                                           font=26), "PlayTapBtnSfx"), "DefenseMenu"),
                     with_sound(button("AbilitiesClose", "Close", "Menu",
                                       "MenuController.AbilitiesMenuClose", (455, 245),
                                       (160, 56), font=28), "PlayExitBtnSfx"),
                     offense_page(), defense_page(), *upgrades(),
                 ])


# The settings page's rows, top down, and its labels' place: wide enough for the longer
# languages, clear of the switches and the - buttons.
SETTING_ROWS = [135, 82, 29, -24, -77]


def label_text(name, label, y):
    return text(name, label, (-190, y), (330, 52), align="left")


def volume_row(name, label, y, kind, also=()):
    """A labelled volume slider of the settings page with its value: drag it (0 to 100), or
    step it by ten with its - and + buttons (which keyboard and gamepad focus reach)."""
    script = "SettingsMenuSelectScript."
    track = obj(name, [rect((130, y), (200, 28)),
                       {"type": "Image", "sprite": "Sprites/UI/white", "color": [0.2, 0.2, 0.26, 1]},
                       {"type": "Slider", "value": 1, "interactable": True,
                        "onValueChanged": [*also, {"object": "SettingsMenu",
                                                   "call": script + kind + "VolumeChanged"}]}],
                [obj("Fill", [rect(stretch=True),
                              {"type": "Image", "sprite": "Sprites/UI/white",
                               "color": [0.35, 0.8, 0.45, 1], "raycastTarget": False}])])
    return [label_text(name + "Label", label, y),
            with_sound(button(name + "Down", "-", "SettingsMenu", script + kind + "VolumeDown",
                              (0, y), (48, 48), font=28), "PlayTapBtnSfx"),
            track,
            with_sound(button(name + "Up", "+", "SettingsMenu", script + kind + "VolumeUp",
                              (260, y), (48, 48), font=28), "PlayTapBtnSfx"),
            text(name + "Value", "100%", (330, y), (80, 48), font=24, align="right")]


def settings_menu():
    pages = [text("SettingsHelp%d" % i, s, (0, 30), (760, 160), font=30)
             for i, s in enumerate([
                 "Tap, click, W or Up: bounce.\nEsc or P: pause.",
                 "Shurikens, the offense and the defense\nbuttons fight demons and their shots.",
                 "Coins buy offense abilities and upgrades;\nrubies buy defense abilities.",
             ])]
    # The help pages and the controls page each cover the settings page whole.
    controls = image("SettingsControls", (0, 0), (880, 500), sprite="Sprites/UI/panel", color=PANEL_TINT,
                     children=[
                         text("SettingsControlsTitle", "How to play", (0, 195), (500, 60), font=44,
                              color=GOLD),
                         *pages,
                         page_count("SettingsHelpPageCount",
                                    ["SettingsHelp%d" % i for i in range(len(pages))], (0, -95)),
                         with_sound(button("SettingsHelpPrev", "<", "SettingsMenu",
                                           "SettingsMenuSelectScript.PreviousControlSprite",
                                           (-300, -170), (90, 60)), "PlayTapBtnSfx"),
                         with_sound(button("SettingsHelpNext", ">", "SettingsMenu",
                                           "SettingsMenuSelectScript.NextControlSprite",
                                           (300, -170), (90, 60)), "PlayTapBtnSfx"),
                         with_sound(button("SettingsHelpBack", "Back", "SettingsMenu",
                                           "SettingsMenuSelectScript.CloseControls", (0, -170)),
                                    "PlayExitBtnSfx"),
                     ])
    rows = SETTING_ROWS
    page = obj("SettingsPage", [rect(stretch=True)], [
        text("SettingsTitle", "Settings", (0, 195), (500, 70), font=50, color=GOLD),
        label_text("SettingsMusicLabel", "Menu music", rows[0]),
        with_sound(switch(small_button("SettingsMusicButton", "SettingsMenu",
                                       "SettingsMenuSelectScript.MusicButton", (150, rows[0]),
                                       SWITCH_ON, (120, 52)), "menuMusic"), "PlayTapBtnSfx"),
        label_text("SettingsSfxLabel", "Sound effects", rows[1]),
        # The effects switch makes no click: switched off it stops the effects, switched on
        # it plays nothing at once.
        switch(small_button("SettingsSfxButton", "SettingsMenu",
                            "SettingsMenuSelectScript.SFXButton", (150, rows[1]), SWITCH_ON,
                            (120, 52)), "effects"),
        label_text("SettingsGameplayLabel", "Run music", rows[2]),
        with_sound(switch(small_button("SettingsGameplayButton", "SettingsMenu",
                                       "SettingsMenuSelectScript.GameplayMusicButton",
                                       (150, rows[2]), SWITCH_ON, (120, 52)), "runMusic"),
                   "PlayTapBtnSfx"),
        # The music's slider drives the menu music's source and is kept in the settings.
        *volume_row("SettingsMusicVolume", "Music volume", rows[3], "Music",
                    [{"object": "MenuSound/MenuMusicAudio",
                      "call": "VolumeControlScript.SetVolume"}]),
        *volume_row("SettingsEffectsVolume", "Effects volume", rows[4], "Effects"),
        # The pages: three, then two.
        with_sound(button("SettingsControlsButton", "Help", "SettingsMenu",
                          "SettingsMenuSelectScript.ActivateControls", (-245, -142), (230, 50),
                          font=28), "PlayTapBtnSfx"),
        with_sound(button("SettingsKeysButton", "Controls", "SettingsMenu", "ControlsPage.Open",
                          (0, -142), (230, 50), font=28), "PlayTapBtnSfx"),
        with_sound(button("SettingsStatsButton", "Statistics", "SettingsMenu", "StatsPage.Open",
                          (245, -142), (230, 50), font=28), "PlayTapBtnSfx"),
        with_sound(button("SettingsAccessButton", "Accessibility", "SettingsMenu",
                          "AccessibilityPage.Open", (-170, -202), (320, 50), font=28),
                   "PlayTapBtnSfx"),
        with_sound(button("SettingsProgressButton", "Progress", "SettingsMenu", "ProgressPage.Open",
                          (170, -202), (320, 50), font=28), "PlayTapBtnSfx"),
        with_sound(button("SettingsClose", "Close", "Menu", "MenuController.SettingsMenuClose",
                          (290, 195), (150, 56), font=28), "PlayExitBtnSfx"),
    ])
    script = {"type": "SettingsMenuSelectScript", "music_Img": "SettingsMusicButton",
              "sfx_Img": "SettingsSfxButton", "music_On": SWITCH_ON, "music_Off": SWITCH_OFF,
              "sfx_On": SWITCH_ON, "sfx_Off": SWITCH_OFF,
              "controlSprites": ["SettingsHelp%d" % i for i in range(len(pages))],
              "controlsBg": "SettingsControls", "SettingsPanel": "SettingsPage",
              "musicVolumeSlider": "SettingsMusicVolume",
              "effectsVolumeSlider": "SettingsEffectsVolume",
              "musicVolumeText": "SettingsMusicVolumeValue",
              "effectsVolumeText": "SettingsEffectsVolumeValue"}
    return image("SettingsMenu", (0, -30), (760, 500), sprite="Sprites/UI/panel", color=PANEL_TINT,
                 active=False, extra_components=[
                     {"type": "Animator", "controller": "Animations/SettingsPanel",
                      "unscaledTime": True}, script, controls_page.script(),
                     *stats_page.script(), access_page.script(), progress_page.script()],
                 children=[page, controls, controls_page.page(), stats_page.page(),
                           access_page.page(), progress_page.page(switch, small_button, SWITCH_ON)])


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


MENU_MUSIC_VOLUME = 0.6

# (field, child, clip, loops, volume): the menu sound manager's sources, in its order.
MENU_SOURCES = [
    ("mainMenu_Audio", "MenuMusicAudio", "Sounds/music_menu", True, MENU_MUSIC_VOLUME),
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
    # One-shots of the purchase feedback and the shop's reward.
    sources.append(obj("MenuFeedbackAudio", [{"type": "AudioSource", "volume": 0.7}]))
    # The music's volume follows the settings panel's slider.
    sources[0]["components"].append({"type": "VolumeControlScript"})
    return [obj("MenuSound", [manager], sources)]


def menu_controller_fields():
    """Fields of the MenuController set by this module."""
    return {"abilities_Menu": "AbilitiesMenu", "offense_Menu": "OffenseMenu",
            "defense_menu": "DefenseMenu", "settings_Menu": "SettingsMenu",
            "closeAbilitiesMennuAnim": "AbilitiesMenu", "closeSettingsMenuAnim": "SettingsMenu"}
