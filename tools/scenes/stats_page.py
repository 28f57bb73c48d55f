"""The settings panel's statistics page: what the player has done over every run."""

from widgets import settings_page, text

# The rows in the order of StatsPage's values.
ROWS = [("Runs", "Runs played"), ("Distance", "Total distance"), ("Coins", "Coins earned"),
        ("Rubies", "Rubies earned"), ("Demons", "Demons defeated"), ("Shots", "Shots fired"),
        ("Level", "Best level"), ("Time", "Time played")]
TOP, STEP = 140, 40


def _row(i, key, label):
    y = TOP - STEP * i
    return [
        text("Stats%sLabel" % key, label, (-150, y), (360, 40), font=26, align="left"),
        text("Stats%sValue" % key, "0", (180, y), (260, 40), font=26, align="right"),
    ]


def page():
    rows = [w for i, (k, label) in enumerate(ROWS) for w in _row(i, k, label)]
    return settings_page("SettingsStats", "Statistics", rows, "StatsPage.Close")


def script():
    return {"type": "StatsPage", "page": "SettingsStats", "settingsPage": "SettingsPage",
            "values": ["Stats%sValue" % k for k, _ in ROWS]}
