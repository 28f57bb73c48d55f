"""The daily course and the ghost in the scenes: the home screen's Daily button, the ghost of
the best run with its marker in the run, the daily badge on the HUD and the daily line and
"Export replay" on the results."""

from widgets import GOLD, WHITE, button, image, no_taps, obj, text, with_sound

# Below the course's pickups (5, 6) and hazards (11 and up) and the ninja (10); above the
# scenery (negative orders).
GHOST_ORDER = 2
MARKER_ORDER = 1
GHOST_COLOR = [1, 1, 1, 0.5]
MARKER_COLOR = [1, 0.85, 0.3, 0.55]


def home_widgets():
    """The Daily button in the home screen's right column, with today's best below it."""
    return [
        image("DailyIcon", (340, -120), (56, 56), sprite="Sprites/UI/icon_daily"),
        with_sound(button("DailyButton", "Daily", "Menu", "DailyButton.PlayDaily", (490, -120),
                          (220, 64), font=30), "PlayTapBtnSfx"),
        text("DailyBest", "A new course every day", (490, -168), (300, 30), font=20,
             color=WHITE),
    ]


def menu_script():
    return {"type": "DailyButton", "label": "DailyBest"}


def sprite(path, order, color, ppu=100):
    return {"type": "SpriteRenderer", "sprite": path, "sortingOrder": order, "color": color,
            "pixelsPerUnit": ppu}


def ghost():
    """The see-through ninja and the marker where the best run ended; placed by GhostRunner."""
    ninja = obj("GhostNinja", [sprite("Sprites/Player/ghost_run0", GHOST_ORDER, GHOST_COLOR,
                                      ppu=64)], position=[-6, 0, 0])
    # A faint line across the play area under the pennant, and the label below the HUD strip.
    marker = obj("GhostMarker", [], [
        obj("GhostLine", [sprite("Sprites/UI/white", MARKER_ORDER, [1, 0.85, 0.3, 0.4])],
            position=[0, -1.25, 0], scale=[0.3, 69, 1]),
        obj("GhostFlag", [sprite("Sprites/UI/best_flag", MARKER_ORDER, MARKER_COLOR, ppu=64)],
            position=[0.2, 3.9, 0]),
        obj("GhostLabel", [{"type": "WorldText", "text": "Best 0 m", "height": 0.45,
                            "color": [1, 0.88, 0.45, 0.9], "sortingOrder": MARKER_ORDER}],
            position=[0, 4.75, 0]),
    ], active=False)
    return obj("Ghost", [{"type": "GhostRunner", "ghost": "GhostNinja", "marker": "GhostMarker",
                          "markerLabel": "GhostLabel"}], [ninja, marker])


def hud_badge(strip):
    """Names the day in a daily run, in the HUD strip above the experience bar's right half
    (between the level and the distance)."""
    return no_taps(text("DailyBadge", "Daily course", (635, strip / 2 + 22), (270, 30),
                        anchor=(0, 0), font=20, color=GOLD, active=False))


def results_script():
    return {"type": "DailyResults", "badge": "DailyBadge", "badgeText": "DailyBadge",
            "result": "DailyResult"}


def results_line(y):
    """The day's best and whether this run beat it, on the results of a daily run."""
    return text("DailyResult", "", (0, y), (700, 32), font=22, color=GOLD)


def export_button(x, size, replay="last", target="GameOverPanel", y=-205):
    return button("ExportReplay" if replay == "last" else "StatsExportReplay", "Export replay",
                  target, "ExportReplayButton.ExportReplay", (x, y), size, font=24)


def open_button(x, size):
    return button("StatsOpenReplay", "Open replay", "SettingsMenu", "OpenReplayButton.OpenReplay",
                  (x, -205), size, font=24)


def open_script():
    return {"type": "OpenReplayButton", "button": "StatsOpenReplay"}


def export_script(replay):
    return {"type": "ExportReplayButton", "replay": replay}
