"""The settings panel's statistics page: what the player has done over every run."""

import daily
from widgets import GOLD, button, image, text, with_sounds

PANEL = [1, 1, 1, 1]  # the panel picture carries its own colours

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
    """Every button of the page makes the menu's tap."""
    rows = [w for i, (k, label) in enumerate(ROWS) for w in _row(i, k, label)]
    return with_sounds(
        image("SettingsStats", (0, 0), (880, 500), sprite="Sprites/UI/panel", color=PANEL,
              active=False, children=[
                  text("SettingsStatsTitle", "Statistics", (0, 195), (500, 56), font=44,
                       color=GOLD),
                  *rows,
                  button("SettingsStatsBack", "Back", "SettingsMenu", "StatsPage.Close",
                         (-250, -205), (220, 52), font=26),
                  # The best run's replay, as a file to show or keep; and one to watch (the
                  # browser's file chooser; hidden on the desktop).
                  daily.export_button(0, (220, 52), replay="best", target="SettingsMenu"),
                  daily.open_button(250, (220, 52)),
              ]), "PlayTapBtnSfx")


def script():
    return [{"type": "StatsPage", "page": "SettingsStats", "settingsPage": "SettingsPage",
             "values": ["Stats%sValue" % k for k, _ in ROWS]}, daily.export_script("best"), daily.open_script()]
