#!/usr/bin/env python3
"""Writes the game's scene files (assets/scenes/*.json) from one description.

The scenes are plain JSON that the engine loads; this script only saves typing the long
lists of widgets and course pieces. Run it after changing it and commit its output:

    python3 tools/scenes/make_scenes.py
"""
import json
import pathlib

from widgets import obj, rect, text, image, button, canvas, WHITE, DARK, GOLD, RED
import combat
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


# ---- the loading scene ----

def loading():
    ui = canvas("Canvas", [
        image("Backdrop", (0, 0), (0, 0), stretch=True, color=[0.08, 0.07, 0.12, 1]),
        text("Title", "Kagehop", (0, 120), (800, 120), font=96, color=GOLD),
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
            "Tap, click, W or Up to bounce. Stay between the edges!",
            "Collect coins. Shurikens, offense and defense buttons fight demons.",
            "A fatal hit? Watch a short video once per run to go on.",
        ])
    ]
    help_overlay = image("ControlsHelp", (0, 0), (0, 0), stretch=True, color=DARK, children=[
        text("HelpTitle", "How to play", (0, 200), (800, 80), font=54, color=GOLD),
        obj("Pages", [rect(stretch=True)], help_pages),
        button("NextHelp", "Next", "Menu", "MainMenuScoreScript.NextControlSprite", (-160, -220)),
        button("CloseHelp", "Got it", "Menu", "MainMenuScoreScript.ExitControls", (160, -220)),
    ])
    home = obj("Home", [rect(stretch=True)], [
        image("Backdrop", (0, 0), (0, 0), stretch=True, sprite="Sprites/Background/sky"),
        text("Title", "Kagehop", (0, 230), (800, 120), font=96, color=GOLD),
        image("CoinIcon", (40, -40), (48, 48), anchor=(0, 1), sprite="Sprites/UI/coin_icon"),
        text("CoinBalance", "0", (190, -40), (220, 50), anchor=(0, 1), align="left"),
        image("RubyIcon", (40, -100), (48, 48), anchor=(0, 1), sprite="Sprites/UI/ruby_icon"),
        text("RubyBalance", "0", (190, -100), (220, 50), anchor=(0, 1), align="left"),
        text("BestLabel", "Best run", (0, 110), font=36, color=GOLD),
        text("BestDistanceLabel", "Distance", (-160, 60), (240, 50), font=28),
        text("BestDistance", "0", (160, 60), (240, 50), font=28),
        text("BestCoinsLabel", "Coins", (-160, 20), (240, 50), font=28),
        text("BestCoins", "0", (160, 20), (240, 50), font=28),
        text("BestRubiesLabel", "Rubies", (-160, -20), (240, 50), font=28),
        text("BestRubies", "0", (160, -20), (240, 50), font=28),
        text("BestGradeLabel", "Grade", (-160, -60), (240, 50), font=28),
        text("BestGrade", "-", (160, -60), (240, 50), font=40, color=GOLD),
        button("Play", "Play", "Menu", "MenuController.PlayGame", (0, -170), (320, 90), font=44),
        *menus_shop.home_widgets(),
        *menus_abilities.home_widgets(),
    ])
    controller = {"type": "MenuController", "main_Menu": "Home", "CoinScoreText": "CoinBalance",
                  "RubyScoreText": "RubyBalance"}
    controller.update(menus_shop.menu_controller_fields())
    controller.update(menus_abilities.menu_controller_fields())
    menu = obj("Menu", [
        controller,
        {"type": "MainMenuScoreScript", "best_count_score": "BestDistance",
         "best_coin_score": "BestCoins", "best_ruby_score": "BestRubies",
         "best_grade_score": "BestGrade", "controlBg": "ControlsHelp",
         "controlSprites": ["Page0", "Page1", "Page2"]},
    ])
    panels = menus_shop.panels() + menus_abilities.panels()
    return {"objects": profile_objects() + [camera_rig(follow=False),
                                            canvas("Canvas", [home, *panels, help_overlay]), menu] +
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
        *combat.ninja_components(),
    ], [
        obj("Body", [{"type": "SpriteRenderer", "sprite": "Sprites/Player/ninja0_lg",
                      "sortingOrder": 10, "pixelsPerUnit": 80}]),
        obj("TriggerArea", [{"type": "BoxCollider2D", "isTrigger": True, "size": [0.9, 0.9]}]),
    ], tag="Player", position=[-6, 0, 0])


def hud():
    return [
        text("DistanceText", "0", (0, -40), (300, 60), anchor=(0.5, 1), font=48),
        image("CoinIcon", (40, -40), (44, 44), anchor=(0, 1), sprite="Sprites/UI/coin_icon"),
        text("CoinText", "0", (170, -40), (200, 50), anchor=(0, 1), align="left"),
        image("RubyIcon", (40, -95), (44, 44), anchor=(0, 1), sprite="Sprites/UI/ruby_icon"),
        text("RubyText", "0", (170, -95), (200, 50), anchor=(0, 1), align="left"),
        text("LevelLabel", "Level", (60, 80), (120, 40), anchor=(0, 0), font=24),
        text("LevelText", "1", (140, 80), (60, 40), anchor=(0, 0), font=28, color=GOLD),
        image("XpBack", (330, 40), (400, 26), anchor=(0, 0), sprite="Sprites/UI/bar_bg"),
        image("XpFill", (330, 40), (400, 26), anchor=(0, 0), sprite="Sprites/UI/bar_fill",
              color=[0.4, 0.8, 1, 1], extra_components=[
                  {"type": "XpScript", "xptext": "XpText", "lerpSpeed": 1}]),
        text("XpText", "0 / 250", (330, 40), (400, 30), anchor=(0, 0), font=20),
        button("PauseButton", "II", "Canvas", "GameplayController.PauseGame", (-60, -50),
               (80, 80), anchor=(1, 1), sprite="Sprites/UI/pause"),
    ]


def pause_panel():
    return image("PausePanel", (0, 0), (620, 460), sprite="Sprites/UI/panel", color=DARK,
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
        ])


def ad_panel():
    return image("AdPanel", (0, 0), (620, 360), sprite="Sprites/UI/panel", color=DARK,
                 active=False, children=[
                     text("AdTitle", "Continue?", (0, 110), font=54, color=GOLD),
                     text("AdText", "Watch a short video to go on.", (0, 30), (560, 60), font=28),
                     button("Watch", "Watch", "Canvas", "GameplayController.PlayAd", (-150, -100),
                            (240, 70)),
                     button("NoThanks", "No thanks", "Canvas", "GameplayController.GameOver",
                            (150, -100), (240, 70), sprite="Sprites/UI/button_Dark"),
                 ])


def game_over_panel():
    rows = []
    for i, (label, run_name, best_name) in enumerate([
            ("Distance", "FinalDistance", "BestDistance"), ("Coins", "FinalCoins", "BestCoins"),
            ("Rubies", "FinalRubies", "BestRubies"), ("Grade", "FinalGrade", "BestGrade")]):
        y = 90 - 55 * i
        rows += [text(label + "Label", label, (-200, y), (200, 50)),
                 text(run_name, "0", (0, y), (180, 50)),
                 text(best_name, "0", (200, y), (180, 50), color=GOLD)]
    return image("GameOverPanel", (0, 0), (700, 520), sprite="Sprites/UI/panel", color=DARK,
                 active=False, extra_components=[
                     {"type": "Animator", "controller": "Animations/GameOverPanel",
                      "unscaledTime": True}, {"type": "WatchReplayButton"}], children=[
            text("GameOverTitle", "Game over", (0, 210), font=60, color=RED),
            text("RunHeader", "This run", (0, 150), (180, 40), font=24),
            text("BestHeader", "Best", (200, 150), (180, 40), font=24, color=GOLD),
            *rows,
            button("OverRestart", "Restart", "Canvas", "GameplayController.RestartGame",
                   (-225, -190), (210, 70)),
            button("OverReplay", "Watch replay", "GameOverPanel", "WatchReplayButton.WatchReplay",
                   (0, -190), (210, 70), font=26),
            button("OverHome", "Home", "Canvas", "GameplayController.HomeButton", (225, -190),
                   (210, 70)),
        ])


def gameplay():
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
        {"type": "InputBinding", "button": "Pause",
         "onDown": [{"object": "Canvas", "call": "GameplayController.PauseGame"}]},
    ], hud() + combat.hud() + [pause_panel(), ad_panel(), game_over_panel()])
    rig = camera_rig()
    rig["children"].append(obj("Background", [], course.scenery()))
    return {"objects": profile_objects() + [rig, ninja()] + course.course() + combat.objects() +
            sound.objects() + [ui]}


def write(name, scene):
    SCENES.mkdir(parents=True, exist_ok=True)
    path = SCENES / (name + ".json")
    path.write_text(json.dumps(scene, indent=1) + "\n")


if __name__ == "__main__":
    write("Loading", loading())
    write("MainMenu", main_menu())
    write("gameplay", gameplay())
