#!/usr/bin/env python3
"""Writes the game's scene files (assets/scenes/*.json) from one description.

The scenes are plain JSON that the engine loads; this script only saves typing the long
lists of widgets and course pieces. Run it after changing it and commit its output:

    python3 tools/scenes/make_scenes.py
"""
import json
import pathlib

from widgets import (obj, rect, text, image, button, canvas, modal, no_taps, page_count, with_sound, WHITE,
                     DARK, GOLD, RED, OPAQUE)
import combat
import daily
import menus_shop
import menus_abilities
import course
import sound

ROOT = pathlib.Path(__file__).resolve().parents[2]
SCENES = ROOT / "assets" / "scenes"

def profile_objects():
    """The profile and the progress store: the first scene that holds them keeps them."""
    return [obj("GameController", [{"type": "GameController"}]),
            obj("SaveManager", [{"type": "SaveManager"}])]

# The panel picture carries its own colours: drawn untinted.
PANEL_TINT = [1, 1, 1, 1]


# ---- the loading scene ----

def loading():
    ui = canvas("Canvas", [
        image("Backdrop", (0, 0), (0, 0), stretch=True, sprite="Sprites/UI/loading_bg"),
        # The title is the logo, large over the picture.
        image("Logo", (0, 110), (720, 240), sprite="Sprites/UI/logo"),
        obj("LoadingBar", [rect((0, -120), (640, 36)), {"type": "Slider"}], [
            image("Track", (0, 0), (0, 0), stretch=True, sprite="Sprites/UI/bar_bg"),
            image("Fill", (0, 0), (0, 0), stretch=True, sprite="Sprites/UI/bar_fill",
                  color=GOLD),
        ]),
        text("Percent", "0%", (0, -180), font=32),
    ])
    loader = obj("Loader", [{"type": "SceneLoaderScript", "slider": "LoadingBar",
                             "progressText": "Percent"}])
    return {"objects": profile_objects() + [camera_rig(follow=False), ui, loader]}


# ---- the main menu ----

def main_menu():
    help_pages = [
        text("Page%d" % i, s, (0, 20), (900, 200), font=34)
        for i, s in enumerate([
            "Tap, click, W or Up to bounce.\nStay between the edges!",
            "Collect coins. Shurikens, offense and\ndefense buttons fight demons.",
            "A fatal hit? Watch a short video\nonce per run to go on.",
        ])
    ]
    help_overlay = image("ControlsHelp", (0, 0), (0, 0), stretch=True, color=OPAQUE, children=[
        text("HelpTitle", "How to play", (0, 200), (800, 80), font=54, color=GOLD),
        obj("Pages", [rect(stretch=True)], help_pages),
        page_count("HelpPageCount", ["Page%d" % i for i in range(len(help_pages))], (0, -120)),
        with_sound(button("NextHelp", "Next", "Menu", "MainMenuScoreScript.NextControlSprite",
                          (-160, -220), sprite="Sprites/UI/button_Dark"), "PlayTapBtnSfx"),
        with_sound(button("CloseHelp", "Got it", "Menu", "MainMenuScoreScript.ExitControls",
                          (160, -220)), "PlayExitBtnSfx"),
    ])
    # The menu's mist: soft puffs drifting over the lower half, behind the buttons. The menu
    # controller shows it as the menu opens.
    mist = obj("Mist", [rect(stretch=True),
                        {"type": "Animator", "controller": "Animations/MenuMist",
                         "unscaledTime": True}],
               [no_taps(image("MistPuff%d" % k, (0, -200), (460, 220),
                              sprite="Sprites/Effects/smoke", color=[1, 1, 1, 0.22]))
                for k in range(5)], active=False)
    home = obj("Home", [rect(stretch=True)], [
        # The sky dimmed, so the texts over it read.
        image("Backdrop", (0, 0), (0, 0), stretch=True, sprite="Sprites/Background/sky",
              color=[0.4, 0.4, 0.48, 1]),
        mist,
        image("Title", (0, 225), (520, 162), sprite="Sprites/UI/logo"),
        text("BestLabel", "Best run", (0, 110), font=36, color=GOLD),
        text("BestDistanceLabel", "Distance", (-160, 60), (240, 50), font=28),
        text("BestDistance", "0", (160, 60), (240, 50), font=28),
        text("BestCoinsLabel", "Coins", (-160, 20), (240, 50), font=28),
        text("BestCoins", "0", (160, 20), (240, 50), font=28),
        text("BestRubiesLabel", "Rubies", (-160, -20), (240, 50), font=28),
        text("BestRubies", "0", (160, -20), (240, 50), font=28),
        text("BestGradeLabel", "Grade", (-160, -60), (240, 50), font=28),
        text("BestGrade", "-", (160, -60), (240, 50), font=40, color=GOLD),
        with_sound(button("Play", "Play", "Menu", "MenuController.PlayGame", (0, -170), (320, 90),
                          font=44), "PlayTapBtnSfx"),
        *menus_shop.home_widgets(),
        *menus_abilities.home_widgets(),
        *daily.home_widgets(),
    ])
    controller = {"type": "MenuController", "main_Menu": "Home", "CoinScoreText": "CoinBalance",
                  "RubyScoreText": "RubyBalance", "mistParticles": "Mist"}
    controller.update(menus_shop.menu_controller_fields())
    controller.update(menus_abilities.menu_controller_fields())
    # Esc, P or gamepad Start/B closes the open panel (the topmost first); Enter starts a run.
    back = {"type": "BackKey", "buttons": ["Pause", "Cancel"],
            "panels": ["ControlsHelp", "SettingsControls", "SettingsMenu", "AbilitiesMenu",
                       "NinjaMenu", "ShurikenMenu", "ShopMenu"],
            "closes": [{"object": "Menu", "call": c} for c in [
                "MainMenuScoreScript.ExitControls"]] +
                      [{"object": "SettingsMenu", "call": "SettingsMenuSelectScript.CloseControls"}] +
                      [{"object": "Menu", "call": "MenuController." + c} for c in [
                          "SettingsMenuClose", "AbilitiesMenuClose", "NinjaMenuClose",
                          "ShurikenMenuClose", "ShopMenuClose"]],
            "otherwise": [], "submit": [{"object": "Menu", "call": "MenuController.PlayGame"}]}
    menu = obj("Menu", [
        controller, back,
        {"type": "MainMenuScoreScript", "best_count_score": "BestDistance",
         "best_coin_score": "BestCoins", "best_ruby_score": "BestRubies",
         "best_grade_score": "BestGrade", "controlBg": "ControlsHelp",
         "controlSprites": ["Page0", "Page1", "Page2"]},
        daily.menu_script(),
    ])
    panels = [modal(p) for p in menus_shop.panels() + menus_abilities.panels()]
    # The balances stay in view above the panels (a price is read against them).
    balances = obj("Balances", [rect(stretch=True)], [
        image("CoinIcon", (40, -40), (48, 48), anchor=(0, 1), sprite="Sprites/UI/coin_icon"),
        text("CoinBalance", "0", (190, -40), (220, 50), anchor=(0, 1), align="left"),
        image("RubyIcon", (40, -100), (48, 48), anchor=(0, 1), sprite="Sprites/UI/ruby_icon"),
        text("RubyBalance", "0", (190, -100), (220, 50), anchor=(0, 1), align="left"),
    ])
    for b in balances["children"]:
        for c in b["components"]:
            if c["type"] == "Image":
                c["raycastTarget"] = False
    return {"objects": profile_objects() + [camera_rig(follow=False),
                                            canvas("Canvas", [home, *panels, balances,
                                                              help_overlay]), menu] +
            menus_shop.objects() + menus_abilities.objects()}


# ---- the gameplay scene ----

def camera_rig(follow=True):
    components = [{"type": "CameraFollowScript", "fowardSpeed": 3}, {"type": "CameraScript"}] \
        if follow else []
    cam = obj("MainCamera", [
        {"type": "Camera", "orthographicSize": 7.5},
        {"type": "CameraShakeScript", "shakeAnim": "MainCamera"},
        {"type": "Animator", "controller": "Animations/CameraShake"},
    ], tag="Shake", position=[0, 0, -10])
    return obj("CameraRig", components, [cam], position=[0, 0, 0])


def ninja():
    return obj("Ninja", [
        {"type": "Rigidbody2D", "bodyType": "dynamic", "gravityScale": 0.9},
        {"type": "CircleCollider2D", "radius": 0.4},
        {"type": "AudioSource"},
        {"type": "PlayerScript", "myRigidbody": "Ninja", "fowardSpeed": 3, "bounceSpeed": 4,
         "Xpscirpt": "XpFill", "coin_effect": "Templates/Effects/CoinEffect",
         "player": "Ninja/Body", "levelText": "LevelText", "level": 1},
        {"type": "NinjaPose", "animator": "Ninja/Body", "body": "Ninja"},
        *combat.ninja_components(),
    ], [
        obj("Body", [{"type": "SpriteRenderer", "sprite": "Sprites/Player/ninja0_lg",
                      "spriteSet": "Sprites/Player/ninja0", "sortingOrder": 10,
                      "pixelsPerUnit": 64},
                     {"type": "Animator", "controller": "Animations/NinjaRun"}]),
        obj("TriggerArea", [{"type": "BoxCollider2D", "isTrigger": True, "size": [0.9, 0.9]}]),
    ], tag="Player", position=[-6, 0, 0])


GAME_SCRIM = [0.02, 0.02, 0.05, 0.65]  # the frozen run stays in sight around a panel


def hud():
    # The top strip (above the play area) holds the counters, the level and its bar, the
    # distance and the pause button, so nothing covers the lanes where hazards fly.
    return [
        image("CoinIcon", (34, -28), (36, 36), anchor=(0, 1), sprite="Sprites/UI/coin_icon"),
        text("CoinText", "0", (150, -28), (180, 40), anchor=(0, 1), font=34, align="left",
             face="display"),
        image("RubyIcon", (34, -68), (36, 36), anchor=(0, 1), sprite="Sprites/UI/ruby_icon"),
        text("RubyText", "0", (150, -68), (180, 40), anchor=(0, 1), font=34, align="left",
             face="display"),
        text("LevelLabel", "Level", (300, -28), (100, 36), anchor=(0, 1), font=24),
        text("LevelText", "1", (360, -28), (60, 36), anchor=(0, 1), font=28, color=GOLD),
        image("XpBack", (-120, -66), (400, 26), anchor=(0.5, 1), sprite="Sprites/UI/bar_bg"),
        image("XpFill", (-120, -66), (400, 26), anchor=(0.5, 1), sprite="Sprites/UI/bar_fill",
              color=[0.08, 0.36, 0.72, 1], fill="horizontal", extra_components=[
                  {"type": "XpScript", "xptext": "XpText", "lerpSpeed": 1}]),
        text("XpText", "0 / 250", (-120, -66), (400, 30), anchor=(0.5, 1), font=20),
        text("DistanceText", "0", (-230, -40), (200, 56), anchor=(1, 1), font=44,
             align="right"),
        text("DistanceLabel", "distance", (-230, -80), (200, 24), anchor=(1, 1), font=18,
             align="right", color=[0.8, 0.8, 0.9, 1]),
        obj("PauseButton", [rect((-60, -45), (76, 76), anchor=(1, 1)),
                            {"type": "Image", "sprite": "Sprites/UI/pause"},
                            {"type": "Button", "onClick": [
                                {"object": "Canvas", "call": "GameplayController.PauseGame"}]}]),
    ]


def prompts():
    """The start prompt and the get-ready banner over the frozen run. Taps go through them to
    the play area: a tap on "Tap to start" starts the run."""
    return [no_taps(o) for o in [
        # Beside the waiting ninja, not touching it.
        image("TapToStart", (40, 30), (560, 110), sprite="Sprites/UI/white",
              color=[0.02, 0.02, 0.06, 0.8], extra_components=[], children=[
                  text("TapToStartText", "Tap to start", (0, 8), (540, 70), font=52, color=GOLD),
                  text("TapToStartHint", "Tap, click, W, Up or gamepad A to bounce", (0, -36),
                       (540, 30), font=20)]),
        image("GetReady", (0, 0), (420, 100), sprite="Sprites/UI/white",
              color=[0.02, 0.02, 0.06, 0.8], active=False, children=[
                  text("GetReadyText", "Get ready", (0, 0), (400, 80), font=52, color=GOLD)]),
    ]]


def feedback_widgets():
    """The kill flash with the ruby popups, and the level-up burst."""
    flash = image("KillFlash", (0, 0), (0, 0), stretch=True, sprite="Sprites/UI/white",
                  color=[1, 1, 1, 0.45], active=False)
    popups = [text("RubyPopup%d" % k, "+1", (0, 0), (90, 44), font=34,
                   color=[1, 0.55, 0.62, 1], active=False) for k in range(6)]
    for p in popups:
        p["components"].insert(1, {"type": "Image", "sprite": "Sprites/UI/white",
                                   "color": [0.03, 0.03, 0.06, 0.75], "raycastTarget": False})
    burst = image("LevelBurst", (360, -28), (150, 150), anchor=(0, 1),
                  sprite="Sprites/Effects/levelup", active=False)
    for o in [flash, burst]:
        o["components"][1]["raycastTarget"] = False
    return [flash, *popups], burst


def hud_feedback():
    return {"type": "HudFeedback", "flash": "KillFlash",
            "popups": ["RubyPopup%d" % k for k in range(6)], "levelBurst": "LevelBurst",
            "coinIcon": "CoinIcon", "shurikenButton": "ShurikenButton",
            "audio": "Canvas", "levelUpClip": "Sounds/levelUp"}


def pause_panel():
    return modal(image("PausePanel", (0, 0), (620, 460), sprite="Sprites/UI/panel", color=PANEL_TINT,
                 active=False, extra_components=[
                     {"type": "Animator", "controller": "Animations/PausePanel",
                      "unscaledTime": True},
                     {"type": "animationEvents"}], children=[
            text("PauseTitle", "Paused", (0, 170), font=54, color=GOLD),
            text("PauseDistanceLabel", "Distance", (-120, 90), (220, 50)),
            text("PauseDistance", "0", (120, 90), (220, 50)),
            text("PauseCoinsLabel", "Coins", (-120, 40), (220, 50)),
            text("PauseCoins", "0", (120, 40), (220, 50)),
            text("PauseRubiesLabel", "Rubies", (-120, -10), (220, 50)),
            text("PauseRubies", "0", (120, -10), (220, 50)),
            button("Resume", "Resume", "Canvas", "GameplayController.ResumeGame", (0, -90)),
            button("PauseHome", "Home", "Canvas", "GameplayController.HomeButton", (-150, -180),
                   (240, 64)),
            button("PauseRestart", "Restart", "Canvas", "GameplayController.RestartGame",
                   (150, -180), (240, 64)),
        ]), GAME_SCRIM)


def ad_panel():
    return modal(image("AdPanel", (0, 0), (620, 360), sprite="Sprites/UI/panel", color=PANEL_TINT,
                 active=False, children=[
                     text("AdTitle", "Continue?", (0, 110), font=54, color=GOLD),
                     text("AdText", "Watch a short video to go on.", (0, 30), (560, 60), font=28),
                     button("Watch", "Watch", "Canvas", "GameplayController.PlayAd", (-150, -100),
                            (240, 70)),
                     button("NoThanks", "No thanks", "Canvas", "GameplayController.DeclineAd",
                            (150, -100), (240, 70), sprite="Sprites/UI/button_Dark"),
                 ]), GAME_SCRIM)


def game_over_panel():
    rows = []
    for i, (label, run_name, best_name) in enumerate([
            ("Distance", "FinalDistance", "BestDistance"), ("Coins", "FinalCoins", "BestCoins"),
            ("Rubies", "FinalRubies", "BestRubies"), ("Grade", "FinalGrade", "BestGrade")]):
        y = 85 - 55 * i
        rows += [text(label + "Label", label, (-200, y), (200, 50)),
                 text(run_name, "0", (0, y), (180, 50)),
                 text(best_name, "0", (200, y), (180, 50), color=GOLD)]
    # Four buttons along the bottom: the run again, its replay watched or exported, home.
    return modal(image("GameOverPanel", (0, 0), (820, 540), sprite="Sprites/UI/panel",
                       color=PANEL_TINT, active=False, extra_components=[
                           {"type": "Animator", "controller": "Animations/GameOverPanel",
                            "unscaledTime": True}, {"type": "WatchReplayButton", "button": "OverReplay"},
                           daily.export_script("last")], children=[
            text("GameOverTitle", "Game over", (0, 210), font=60, color=RED),
            text("NewBest", "New best!", (0, 167), (300, 44), font=34, color=GOLD),
            text("RunHeader", "This run", (0, 128), (180, 40), font=24),
            text("BestHeader", "Best", (200, 128), (180, 40), font=24, color=GOLD),
            *rows,
            daily.results_line(),
            button("OverRestart", "Restart", "Canvas", "GameplayController.RestartGame",
                   (-300, -190), (190, 70)),
            button("OverReplay", "Watch replay", "GameOverPanel", "WatchReplayButton.WatchReplay",
                   (-100, -190), (190, 70), font=24),
            daily.export_button(100, (190, 70)),
            button("OverHome", "Home", "Canvas", "GameplayController.HomeButton", (300, -190),
                   (190, 70)),
        ]), GAME_SCRIM)


def gameplay():
    # The level-up burst stands behind the HUD's texts; the flash and popups over the play.
    over_play, burst = feedback_widgets()
    ui = obj("Canvas", [
        {"type": "Canvas", "referenceResolution": [1280, 720]},
        {"type": "GameplayController",
         "pause_Panel": "PausePanel", "gameOver_Panel": "GameOverPanel", "ad_Panel": "AdPanel",
         "pause_Anim": "PausePanel", "ad_Anim": "Canvas",
         "running_count_text": "DistanceText", "running_coin_score": "CoinText",
         "running_ruby_text": "RubyText", "pause_count_text": "PauseDistance",
         "pause_coin_text": "PauseCoins", "pause_ruby_text": "PauseRubies",
         "final_count_score": "FinalDistance", "final_coin_score": "FinalCoins",
         "final_ruby_score": "FinalRubies", "final_grade_score": "FinalGrade",
         "best_count_score": "BestDistance", "best_coin_score": "BestCoins",
         "best_ruby_score": "BestRubies", "best_grade_score": "BestGrade",
         "distance_Factor": 1},
        # The continue offer's slide in and out; its end calls ExitAdPanel on this object.
        {"type": "Animator", "controller": "Animations/AdPanel", "unscaledTime": True},
        # Esc, P or gamepad Start pauses, and resumes while paused; gamepad B resumes.
        {"type": "BackKey", "buttons": ["Pause", "Cancel"],
         "panels": ["PausePanel"],
         "closes": [{"object": "Canvas", "call": "GameplayController.ResumeGame"}],
         "otherwise": [{"object": "Canvas", "call": "GameplayController.PauseGame"}],
         "otherwiseButton": "Pause"},
        {"type": "AudioSource", "volume": 0.8},
        hud_feedback(),
        # On the canvas, so it knows the best distance from before the run.
        {"type": "ResultsFeedback", "newBest": "NewBest", "coins": "FinalCoins"},
        {"type": "StartPrompt", "tapPrompt": "TapToStart", "readyPrompt": "GetReady",
         "ninja": "Ninja"},
        daily.results_script(),
    ], [burst] + hud() + [daily.hud_badge()] + combat.hud() + over_play + prompts() +
        [pause_panel(), ad_panel(), game_over_panel()])
    rig = camera_rig()
    rig["children"].append(obj("Background", [], course.scenery()))
    return {"objects": profile_objects() + [rig, ninja()] + course.course() + combat.objects() +
            sound.objects() + [daily.ghost(), ui]}


def write(name, scene):
    SCENES.mkdir(parents=True, exist_ok=True)
    path = SCENES / (name + ".json")
    path.write_text(json.dumps(scene, indent=1) + "\n")


if __name__ == "__main__":
    write("Loading", loading())
    write("MainMenu", main_menu())
    write("gameplay", gameplay())
