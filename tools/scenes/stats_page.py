"""The settings panel's statistics page: what the player has done over every run."""

import daily
from widgets import settings_page, text

# The rows in the order of StatsPage's values.
ROWS = [("Runs", "Runs played"), ("Distance", "Total distance"), ("Coins", "Coins earned"),
        ("Rubies", "Rubies earned"), ("Demons", "Demons defeated"), ("Shots", "Shots fired"),
        ("Level", "Best level"), ("Time", "Time played"), ("Daily", "Daily runs")]
TOP, STEP = 150, 36


def _row(i, key, label):
    y = TOP - STEP * i
    return [
        text("Stats%sLabel" % key, label, (-150, y), (360, 40), font=26, align="left"),
        text("Stats%sValue" % key, "0", (180, y), (260, 40), font=26, align="right"),
    ]


def page():
    rows = [w for i, (k, label) in enumerate(ROWS) for w in _row(i, k, label)]
    # Back, the best run's replay as a file to show or keep, and one to watch (the browser's
    # file chooser; hidden on the desktop).
    return settings_page("SettingsStats", "Statistics", rows, "StatsPage.Close", back_x=-250,
                         extra=[daily.export_button(0, (240, 52), replay="best",
                                                    target="SettingsMenu"),
                                daily.open_button(250, (240, 52))])


def script():
    return [{"type": "StatsPage", "page": "SettingsStats", "settingsPage": "SettingsPage",
             "values": ["Stats%sValue" % k for k, _ in ROWS]}, daily.export_script("best"), daily.open_script()]
