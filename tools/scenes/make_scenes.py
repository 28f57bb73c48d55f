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

# The help pages' key lines: the text is the pattern HelpKeys fills with the action's keys.
HELP_KEYS = [("HelpJumpKeys", "Jump"), ("HelpShurikenKeys", "Shuriken"),
             ("HelpOffenseKeys", "Offense"), ("HelpDefenseKeys", "Defense"),
             ("HelpPauseKeys", "Pause")]
KEY_LINE = "{keys}   Gamepad: {pad}"


def help_pages():
    """Three pages with pictures of what they speak of: bouncing between the spiked edges, the
    three weapon buttons and the HUD. The key lines name the player's own bindings."""
    def picture(name, sprite, pos, size, plate=False):
        pic = no_taps(image(name, pos, size, sprite=sprite))
        if not plate:
            return pic
        return no_taps(image(name + "Plate", pos, (size[0] + 12, size[1] + 12),
                             sprite="Sprites/UI/cooldown", color=[0.16, 0.15, 0.24, 1],
                             children=[no_taps(image(name, (0, 0), size, sprite=sprite))]))

    def line(name, s, pos, size=(860, 40), font=26, color=WHITE, align="left"):
        return text(name, s, pos, size, font=font, color=color, align=align)

    bounce = obj("Page0", [rect(stretch=True)], [
        picture("HelpNinja", "Sprites/Player/ninja0_lg", (-400, 75), (120, 120)),
        picture("HelpSpikes", "Sprites/Boundary/boundary", (-400, -15), (240, 36)),
        picture("HelpKunai", "Sprites/Hazards/kunai0", (-450, -70), (80, 30)),
        picture("HelpShot", "Sprites/Enemies/demonShot", (-340, -70), (44, 44)),
        line("HelpBounce", "Tap or click the play area to bounce.", (160, 110)),
        line("HelpJumpKeys", "Keys: " + KEY_LINE, (160, 70), color=GOLD),
        line("HelpEdges", "The spiked edges at the top and the bottom end the run,", (160, 15)),
        line("HelpHazards", "and so do kunai and demon shots.", (160, -25)),
        line("HelpContinue", "Once a run, a short video lets you go on.", (160, -70)),
    ])
    weapons = []
    for k, (name, sprite, action, what) in enumerate([
            ("Shuriken", "Sprites/Shuriken/shuriken0_lg", "HelpShurikenKeys", "Throws a shuriken"),
            ("Offense", "Sprites/Abilities/eShot0", "HelpOffenseKeys", "Fires your offense"),
            ("Defense", "Sprites/Abilities/bShot0", "HelpDefenseKeys", "Fires your defense")]):
        x = -360 + 360 * k
        weapons += [picture("Help" + name + "Button", sprite, (x, 95), (84, 84), plate=True),
                    line("Help" + name + "Name", what, (x, 25), (340, 36), font=26,
                         align="center"),
                    line(action, KEY_LINE, (x, -15), (340, 36), font=22, color=GOLD,
                         align="center")]
    fight = obj("Page1", [rect(stretch=True)], weapons + [
        line("HelpAmmo", "Ammunition boxes give shurikens; each ability rests a while after a shot.",
             (0, -75), (1160, 40), font=24, align="center"),
    ])
    # Two columns: the pause button and the currencies from x = -430 to 140, the level, its bar
    # and the distance from 150 to 630.
    hud = obj("Page2", [rect(stretch=True)], [
        picture("HelpPause", "Sprites/UI/pause", (-470, 100), (56, 56)),
        line("HelpPauseKeys", "Pause: " + KEY_LINE, (-145, 100), (570, 40), font=24, color=GOLD),
        picture("HelpCoin", "Sprites/UI/coin_icon", (-470, 40), (40, 40)),
        line("HelpCoins", "Coins buy ninjas and shurikens.", (-145, 40), (570, 40), font=24),
        picture("HelpRuby", "Sprites/UI/ruby_icon", (-470, -15), (40, 40)),
        line("HelpRubies", "Rubies from demons buy abilities.", (-145, -15), (570, 40), font=24),
        # The level with its bar and the distance, as the strip shows them.
        line("HelpLevel", "Level", (195, 100), (90, 36), font=24, align="right"),
        line("HelpLevelNumber", "3", (263, 100), (36, 36), font=28, color=GOLD, align="center"),
        no_taps(image("HelpXpBar", (420, 100), (240, 26), sprite="Sprites/UI/bar_bg", children=[
            no_taps(image("HelpXpFill", (-48, 0), (144, 26), sprite="Sprites/UI/bar_fill",
                          color=[0.08, 0.36, 0.72, 1]))])),
        line("HelpXp", "A full experience bar raises your level.", (390, 50), (480, 40), font=24,
             align="center"),
        text("HelpDistanceNumber", "42", (195, -20), (90, 50), font=44, align="right"),
        line("HelpDistanceLabel", "distance", (293, -25), (90, 30), font=18,
             color=[0.8, 0.8, 0.9, 1]),
        line("HelpDistance", "is your score.", (487, -25), (285, 36), font=24),
        line("HelpStrip", "All of these sit in the strip below the run.", (0, -75), (1100, 40),
             font=24, align="center"),
    ])
    return [bounce, fight, hud]


def main_menu():
    help_pages_ = help_pages()
    help_overlay = image("ControlsHelp", (0, 0), (0, 0), stretch=True, color=OPAQUE, children=[
        text("HelpTitle", "How to play", (0, 200), (800, 80), font=54, color=GOLD),
        obj("Pages", [rect(stretch=True)], help_pages_),
        page_count("HelpPageCount", ["Page%d" % i for i in range(len(help_pages_))], (0, -125)),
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
            "panels": ["ControlsHelp", "SettingsControls", "SettingsAccess", "SettingsMenu",
                       "AbilitiesMenu", "NinjaMenu", "ShurikenMenu", "ShopMenu"],
            "closes": [{"object": "Menu", "call": c} for c in [
                "MainMenuScoreScript.ExitControls"]] +
                      [{"object": "SettingsMenu", "call": "SettingsMenuSelectScript.CloseControls"}] +
                      [{"object": "SettingsMenu", "call": "AccessibilityPage.Close"}] +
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
        {"type": "HelpKeys", "texts": [name for name, _ in HELP_KEYS],
         "actions": [action for _, action in HELP_KEYS]},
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

# The run's view: both spiked edges whole (their outer sides at y = 7.7 and -7.7) with the top
# one at the top of the screen, and below the lower one a strip of HUD_STRIP reference pixels
# of its own. 720 pixels show 2 x VIEW_SIZE units; the view's middle lies VIEW_Y below the
# rig's, where the course's heights are measured from.
VIEW_SIZE = 9.0
VIEW_Y = 7.75 - VIEW_SIZE
HUD_STRIP = 102


def camera_rig(follow=True):
    components = [{"type": "CameraFollowScript", "fowardSpeed": 3}, {"type": "CameraScript"}] \
        if follow else []
    cam = obj("MainCamera", [
        {"type": "Camera", "orthographicSize": VIEW_SIZE if follow else 7.5},
        {"type": "CameraShakeScript", "shakeAnim": "MainCamera"},
        {"type": "Animator", "controller": "Animations/CameraShake"},
    ], tag="Shake", position=[0, 0, -10])
    if not follow:
        return obj("CameraRig", components, [cam], position=[0, 0, 0])
    # The shake moves the camera about its place; the place itself is the view's.
    view = obj("CameraView", [], [cam], position=[0, VIEW_Y, 0])
    return obj("CameraRig", components, [view], position=[0, 0, 0])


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
CAUSE = [1, 0.72, 0.66, 1]  # what ended the run, on the offer and the results


def hud():
    """The HUD: a strip of its own below the lower edge, so that nothing a player must see or
    dodge is ever behind it. From the left: the pause button, the coins and rubies, the level
    with its bar, the distance; the weapon buttons fill the right end (combat.hud)."""
    mid = HUD_STRIP / 2
    at = lambda x, y=mid: (x, y)
    widgets = [
        image("HudStrip", (0, 0), (0, HUD_STRIP), anchor=(0.5, 0), sprite="Sprites/UI/white",
              color=[0.07, 0.06, 0.11, 1]),
        image("HudEdge", (0, HUD_STRIP - 2), (0, 4), anchor=(0.5, 0), sprite="Sprites/UI/white",
              color=[0.55, 0.16, 0.2, 1]),
        obj("PauseButton", [rect(at(56), (76, 76), anchor=(0, 0)),
                            {"type": "Image", "sprite": "Sprites/UI/pause"},
                            {"type": "Button", "onClick": [
                                {"object": "Canvas", "call": "GameplayController.PauseGame"}]}]),
        image("CoinIcon", at(132, mid + 22), (36, 36), anchor=(0, 0), sprite="Sprites/UI/coin_icon"),
        text("CoinText", "0", at(248, mid + 22), (180, 40), anchor=(0, 0), font=34, align="left",
             face="display"),
        image("RubyIcon", at(132, mid - 22), (36, 36), anchor=(0, 0), sprite="Sprites/UI/ruby_icon"),
        text("RubyText", "0", at(248, mid - 22), (180, 40), anchor=(0, 0), font=34, align="left",
             face="display"),
        # The label ends where the number begins, in any language and text size.
        text("LevelLabel", "Level", at(385, mid + 22), (110, 36), anchor=(0, 0), font=24,
             align="right"),
        text("LevelText", "1", at(472, mid + 22), (48, 36), anchor=(0, 0), font=28, color=GOLD,
             align="left"),
        image("XpBack", at(560, mid - 20), (400, 26), anchor=(0, 0), sprite="Sprites/UI/bar_bg"),
        image("XpFill", at(560, mid - 20), (400, 26), anchor=(0, 0), sprite="Sprites/UI/bar_fill",
              color=[0.08, 0.36, 0.72, 1], fill="horizontal", extra_components=[
                  {"type": "XpScript", "xptext": "XpText", "lerpSpeed": 1}]),
        text("XpText", "0 / 250", at(560, mid - 20), (400, 30), anchor=(0, 0), font=20),
        text("DistanceText", "0", at(850, mid + 10), (160, 56), anchor=(0, 0), font=44,
             align="right"),
        text("DistanceLabel", "distance", at(850, mid - 30), (160, 24), anchor=(0, 0), font=18,
             align="right", color=[0.8, 0.8, 0.9, 1]),
    ]
    for band in widgets[:2]:  # the strip and its edge line run the whole width
        band["components"][0].update(anchorMin=[0, 0], anchorMax=[1, 0])
    widgets[0]["components"][0]["pivot"] = [0.5, 0]
    return widgets


def prompts():
    """The start prompt and the get-ready banner over the frozen run. Taps go through them to
    the play area: a tap on "Tap to start" starts the run."""
    return [no_taps(o) for o in [
        # Beside the waiting ninja, not touching it.
        image("TapToStart", (40, 30), (560, 110), sprite="Sprites/UI/white",
              color=[0.02, 0.02, 0.06, 0.8], extra_components=[], children=[
                  text("TapToStartText", "Tap to start", (0, 8), (540, 70), font=52, color=GOLD),
                  text("TapToStartHint", "Tap, click, W, Up, Space, Enter or gamepad A", (0, -36),
                       (540, 30), font=20)]),
        # Right of the lifted ninja, clear of it.
        image("GetReady", (110, 0), (460, 120), sprite="Sprites/UI/white",
              color=[0.02, 0.02, 0.06, 0.8], active=False, children=[
                  text("GetReadyText", "Get ready", (0, 12), (440, 70), font=52, color=GOLD),
                  text("GetReadyHint", "Tap to go on", (0, -34), (440, 30), font=20)]),
        # 3, 2, 1 after a pause, while the pause panel closes (its closing animation's time).
        text("ResumeCount", "3", (0, 40), (170, 170), font=120, color=GOLD, active=False),
    ]]


def resume_count(prompt_list):
    """The count's own dark plate behind its number (it stands over the moving world)."""
    for o in prompt_list:
        if o["name"] == "ResumeCount":
            o["components"].insert(1, {"type": "Image", "sprite": "Sprites/UI/cooldown",
                                       "color": [0.02, 0.02, 0.06, 0.8], "raycastTarget": False})
    return prompt_list


def feedback_widgets():
    """The kill flash with the ruby popups, and the level-up burst."""
    flash = image("KillFlash", (0, 0), (0, 0), stretch=True, sprite="Sprites/UI/white",
                  color=[1, 1, 1, 0.45], active=False)
    popups = [text("RubyPopup%d" % k, "+1", (0, 0), (90, 44), font=34,
                   color=[1, 0.55, 0.62, 1], active=False) for k in range(6)]
    for p in popups:
        p["components"].insert(1, {"type": "Image", "sprite": "Sprites/UI/white",
                                   "color": [0.03, 0.03, 0.06, 0.75], "raycastTarget": False})
    # Within the HUD's strip at its largest (1.5 times this size).
    burst = image("LevelBurst", (460, HUD_STRIP / 2 + 6), (62, 62), anchor=(0, 0),
                  sprite="Sprites/Effects/levelup", active=False)
    for o in [flash, burst]:
        o["components"][1]["raycastTarget"] = False
    return [flash, *popups], burst


def hud_feedback():
    return {"type": "HudFeedback", "flash": "KillFlash",
            "popups": ["RubyPopup%d" % k for k in range(6)], "levelBurst": "LevelBurst",
            "coinIcon": "CoinIcon", "shurikenButton": "ShurikenButton",
            "audio": "Canvas", "levelUpClip": "Sounds/levelUp"}


def fatal_hit_objects():
    """What the fatal hit draws over the frozen world: the flash over the ninja, the thing that
    hit it drawn again, and two frames of four bars (the steady outlines)."""
    HIGHLIGHT = 30  # over everything of the world

    def frame(name):
        bars = [obj("%sBar%d" % (name, k), [{"type": "SpriteRenderer", "sprite": "Sprites/UI/white",
                                             "sortingOrder": HIGHLIGHT + 1, "pixelsPerUnit": 16,
                                             "color": [1, 0.9, 0.3, 1]}]) for k in range(4)]
        return obj(name, [], bars, active=False)
    return [
        obj("HitImpact", [{"type": "SpriteRenderer", "sprite": "Sprites/Effects/hit",
                           "sortingOrder": HIGHLIGHT + 2, "pixelsPerUnit": 64}], active=False),
        obj("HitGhost", [{"type": "SpriteRenderer", "sortingOrder": HIGHLIGHT}], active=False),
        frame("NinjaFrame"), frame("HazardFrame"),
    ]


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
                     text("AdTitle", "Continue?", (0, 125), font=54, color=GOLD),
                     text("AdCause", "", (0, 70), (560, 40), font=28, color=CAUSE),
                     text("AdText", "Watch a short video to go on.", (0, 15), (560, 50), font=28),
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
        y = 86 - 52 * i
        rows += [text(label + "Label", label, (-200, y), (200, 50)),
                 text(run_name, "0", (0, y), (180, 50)),
                 text(best_name, "0", (200, y), (180, 50), color=GOLD)]
    # Four buttons along the bottom: the run again, its replay watched or exported, home.
    return modal(image("GameOverPanel", (0, 0), (820, 600), sprite="Sprites/UI/panel",
                       color=PANEL_TINT, active=False, extra_components=[
                           {"type": "Animator", "controller": "Animations/GameOverPanel",
                            "unscaledTime": True}, {"type": "WatchReplayButton", "button": "OverReplay"},
                           daily.export_script("last")], children=[
            text("GameOverTitle", "Game over", (0, 256), font=60, color=RED),
            text("OverCause", "", (0, 212), (560, 36), font=26, color=CAUSE),
            text("NewBest", "New best!", (0, 172), (300, 44), font=34, color=GOLD),
            text("RunHeader", "This run", (0, 132), (180, 40), font=24),
            text("BestHeader", "Best", (200, 132), (180, 40), font=24, color=GOLD),
            *rows,
            # A run slowed by the speed assist says it sets no best distance.
            text("AssistNote", "", (0, -108), (700, 32), font=22, color=[0.8, 0.8, 0.9, 1]),
            daily.results_line(-144),
            button("OverRestart", "Restart", "Canvas", "GameplayController.RestartGame",
                   (-300, -222), (190, 70)),
            button("OverReplay", "Watch replay", "GameOverPanel", "WatchReplayButton.WatchReplay",
                   (-100, -222), (190, 70), font=24),
            daily.export_button(100, (190, 70), y=-222),
            button("OverHome", "Home", "Canvas", "GameplayController.HomeButton", (300, -222),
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
        {"type": "ResultsFeedback", "newBest": "NewBest", "coins": "FinalCoins",
         "assistNote": "AssistNote"},
        # The sound cues and the larger weapon buttons, when the settings ask for them.
        {"type": "AccessibleRun"},
        {"type": "StartPrompt", "tapPrompt": "TapToStart", "readyPrompt": "GetReady",
         "ninja": "Ninja", "countdown": "ResumeCount"},
        {"type": "FatalHit", "offerCause": "AdCause", "resultsCause": "OverCause",
         "ninjaBody": "Ninja/Body", "impact": "HitImpact", "ghost": "HitGhost",
         "ninjaFrame": "NinjaFrame", "hazardFrame": "HazardFrame"},
        daily.results_script(),
    ], [obj("Hud", [rect(stretch=True)],
            [burst] + hud() + [daily.hud_badge(HUD_STRIP)] + combat.hud(HUD_STRIP))] + over_play +
        resume_count(prompts()) + [pause_panel(), ad_panel(), game_over_panel()])
    rig = camera_rig()
    rig["children"].append(obj("Background", [], course.scenery()))
    return {"objects": profile_objects() + [rig, ninja()] + course.course() + combat.objects() +
            sound.objects() + fatal_hit_objects() + [daily.ghost(), ui]}


def replay_overlay():
    """The replay window's overlay (Templates/ReplayOverlay): "REPLAY" at the top left, the
    speed buttons and Close at the top right, over everything the recording shows."""
    speeds = [("ReplaySpeed%d" % k, "\u00d7%d" % k, "ReplayControls.Speed%d" % k)
              for k in (1, 2, 4)]
    buttons = [button(name, label, "ReplayOverlay", call, (-390 + 84 * i, -40), (76, 56),
                      anchor=(1, 1), font=26)
               for i, (name, label, call) in enumerate(speeds)]
    buttons.append(button("ReplayClose", "Close", "ReplayOverlay", "ReplayControls.Close",
                          (-90, -40), (150, 56), anchor=(1, 1), font=26))
    badge = image("ReplayBadge", (135, -40), (240, 56), anchor=(0, 1), sprite="Sprites/UI/white",
                  color=[0.55, 0.1, 0.14, 0.9], children=[
                      text("ReplayLabel", "REPLAY", (0, 0), (230, 50), font=44)])
    return obj("ReplayOverlay", [
        {"type": "Canvas", "referenceResolution": [1280, 720], "sortingOrder": 50},
        {"type": "ReplayControls", "speedButtons": ["ReplaySpeed%d" % k for k in (1, 2, 4)],
         "chosenPicture": "Sprites/UI/button_Light", "otherPicture": "Sprites/UI/button_Dark"},
    ], [no_taps(badge)] + buttons)


def write(name, scene):
    SCENES.mkdir(parents=True, exist_ok=True)
    path = SCENES / (name + ".json")
    path.write_text(json.dumps(scene, indent=1) + "\n")


if __name__ == "__main__":
    write("Loading", loading())
    write("MainMenu", main_menu())
    write("gameplay", gameplay())
    (ROOT / "assets" / "Templates" / "ReplayOverlay.json").write_text(
        json.dumps(replay_overlay(), indent=1) + "\n")
