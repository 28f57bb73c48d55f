"""The settings panel's controls page: each action's keys and gamepad button, rebound by
selecting one and pressing the new key or button."""

from widgets import GOLD, WHITE, button, image, text, with_sounds

PANEL = [1, 1, 1, 1]  # the panel picture carries its own colours

# The actions in the order of the rows (ControlsPage::kActions).
ACTIONS = ["Jump", "Pause", "Shuriken", "Offense", "Defense"]
TOP, STEP = 105, 52


def _row(i, action):
    y = TOP - STEP * i
    return [
        text("Controls%sLabel" % action, action, (-250, y), (220, 48), font=28, align="left"),
        button("Controls%sKeys" % action, "-", "SettingsMenu", "ControlsPage.SelectKey%d" % i,
               (20, y), (280, 48), font=24),
        button("Controls%sPad" % action, "-", "SettingsMenu", "ControlsPage.SelectPad%d" % i,
               (290, y), (200, 48), font=24),
    ]


def page():
    """Every button of the page makes the menu's tap."""
    return with_sounds(_page(), "PlayTapBtnSfx")


def _page():
    rows = [w for i, a in enumerate(ACTIONS) for w in _row(i, a)]
    return image("SettingsKeys", (0, 0), (880, 500), sprite="Sprites/UI/panel", color=PANEL,
                 active=False, children=[
                     text("SettingsKeysTitle", "Controls", (0, 195), (500, 56), font=44,
                          color=GOLD),
                     text("SettingsKeysKeyHead", "Keyboard", (20, 150), (280, 40), font=24),
                     text("SettingsKeysPadHead", "Gamepad", (290, 150), (200, 40), font=24),
                     *rows,
                     text("SettingsKeysHint", "", (0, -160), (820, 40), font=22, color=WHITE),
                     button("SettingsKeysDefaults", "Defaults", "SettingsMenu",
                            "ControlsPage.Defaults", (-150, -205), (220, 52), font=26),
                     button("SettingsKeysBack", "Back", "SettingsMenu", "ControlsPage.Close",
                            (150, -205), (220, 52), font=26),
                 ])


def script():
    return {"type": "ControlsPage", "page": "SettingsKeys", "settingsPage": "SettingsPage",
            "keyTexts": ["Controls%sKeysLabel" % a for a in ACTIONS],
            "padTexts": ["Controls%sPadLabel" % a for a in ACTIONS],
            "hint": "SettingsKeysHint"}
