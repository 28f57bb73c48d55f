"""The settings panel's Progress page: the ghost's switch, and the whole progress exported to
one file or imported from one (to move it between a browser and a desktop)."""

from widgets import GOLD, WHITE, button, image, no_taps, text, with_sounds

PANEL = [1, 1, 1, 1]  # the panel picture carries its own colours


def page(switch, small_button, switch_on):
    """switch and small_button build the settings page's switches, as the page has them."""
    ghost = switch(small_button("ProgressGhostButton", "SettingsMenu", "ProgressPage.GhostButton",
                                (150, 120), switch_on, (120, 52)), "ghost")
    return with_sounds(
        image("SettingsProgress", (0, 0), (880, 500), sprite="Sprites/UI/panel", color=PANEL,
              active=False, children=[
                  text("SettingsProgressTitle", "Progress", (0, 195), (500, 56), font=44,
                       color=GOLD),
                  text("ProgressGhostLabel", "Ghost of the best run", (-170, 120), (380, 56),
                       font=28, align="left"),
                  ghost,
                  text("ProgressHelp", "One file holds the profile, the progress, the settings, "
                       "the statistics\nand the daily results: export it here, import it there.",
                       (0, 35), (820, 70), font=22),
                  button("ProgressExport", "Export progress", "SettingsMenu",
                         "ProgressPage.ExportProgress", (-170, -50), (320, 60), font=26),
                  button("ProgressImport", "Import progress", "SettingsMenu",
                         "ProgressPage.ImportProgress", (170, -50), (320, 60), font=26),
                  no_taps(text("ProgressWhere", "", (0, -125), (820, 60), font=20,
                               color=WHITE)),
                  button("SettingsProgressBack", "Back", "SettingsMenu", "ProgressPage.Close",
                         (0, -205), (220, 52), font=26),
              ]), "PlayTapBtnSfx")


def script():
    return {"type": "ProgressPage", "page": "SettingsProgress", "settingsPage": "SettingsPage",
            "where": "ProgressWhere"}
