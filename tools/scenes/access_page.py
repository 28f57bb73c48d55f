"""The settings panel's accessibility page: the hazard outlines, the colour palette, reduced
motion, the text size, the sound cues, the game speed, larger weapon buttons and the language.
Each row's button shows its value and steps to the next one."""

from widgets import button, settings_page, text

# (operation and object stem, label), in the order of AccessibilityPage's values.
ROWS = [("Outlines", "Hazard outlines"), ("Palette", "Colours"), ("Motion", "Reduced motion"),
        ("TextSize", "Text size"), ("Cues", "Show sound cues"), ("Speed", "Game speed"),
        ("LargeButtons", "Large buttons"), ("Language", "Language")]
TOP, STEP = 190, 54


def _row(i, key, label):
    y = TOP - STEP * i
    return [
        text("Access%sName" % key, label, (-190, y), (400, 48), font=28, align="left"),
        button("Access%s" % key, "-", "SettingsMenu", "AccessibilityPage.%s" % key, (230, y),
               (300, 48), font=26),
    ]


def page():
    rows = [w for i, (k, label) in enumerate(ROWS) for w in _row(i, k, label)]
    return settings_page("SettingsAccess", "Accessibility", rows, "AccessibilityPage.Close",
                         height=600)


def script():
    return {"type": "AccessibilityPage", "page": "SettingsAccess", "settingsPage": "SettingsPage",
            "values": ["Access%sLabel" % k for k, _ in ROWS]}
