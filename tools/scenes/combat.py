"""Combat in the gameplay scene: the launcher on the ninja, the weapon buttons with their
cooldown locks and the ammunition count, and a few demons, kunai and pickups on the way."""

from widgets import obj, rect, text, GOLD
import course
import make_templates as t

BUTTON = 84  # side of a weapon button, reference pixels


def ninja_components():
    """Components added to the ninja object."""
    return [{"type": "PlayerShoot", "fireShuriken": t.SHURIKEN, "adShield": t.AD_SHIELD,
             "speed": 3}]


def _weapon_button(name, sprite, call, x, y, action, extra=(), children=()):
    # In the HUD's strip at the right end, clear of the lanes where things come into view. The
    # action's keys and pad button press it as a tap would (not while its cooldown lock
    # covers it).
    return obj(name, [
        rect((x, y), (BUTTON, BUTTON), anchor=(1, 0)),
        {"type": "Image", "sprite": sprite},
        {"type": "Button", "onClick": [{"object": "Ninja", "call": call}]},
        {"type": "InputBinding", "button": action, "pressButton": name},
        *extra,
    ], children)


def _lock(name):
    """The cooldown overlay: a dark radial fill over its button that swallows taps while shown."""
    return obj(name, [
        rect(stretch=True),
        {"type": "Image", "sprite": "Sprites/UI/cooldown", "color": [0.05, 0.05, 0.1, 0.75],
         "fillMethod": "radial360", "fillOrigin": 0, "fillClockwise": False,
         "raycastTarget": True},
    ], [obj(name + "Icon", [rect((0, 0), (36, 36)),
                            {"type": "Image", "sprite": "Sprites/UI/lock", "raycastTarget": False}])])


def hud(strip):
    """Widgets added to the HUD's strip (`strip` reference pixels high). Each weapon button shows
    the selected item's picture (the shot the run fires, for the two abilities)."""
    y = strip / 2
    shuriken = _weapon_button(
        "ShurikenButton", "Sprites/Shuriken/shuriken0_lg", "PlayerShoot.Fire", -248, y,
        "Shuriken",
        extra=[{"type": "ShowCurrentShurikenScript", "currentShuriken": "ShurikenButton"}])
    offense = _weapon_button(
        "OffenseButton", "Sprites/Abilities/eShot0", "PlayerShoot.AbilityShot", -152, y,
        "Offense",
        extra=[{"type": "ButtonLockControlScript", "lockImage": "OffenseLock",
                "offense1": "OffenseButton"},
               {"type": "ShowCurrentAbilityScript", "currentAbility": "OffenseButton"}],
        children=[_lock("OffenseLock")])
    defense = _weapon_button(
        "DefenseButton", "Sprites/Abilities/bShot0", "PlayerShoot.DefenseShot", -56, y,
        "Defense",
        extra=[{"type": "ButtonLockDefenseScript", "lockImage": "DefenseLock",
                "defense1": "DefenseButton"},
               {"type": "ShowCurrentDefenseScript", "currentDefense": "DefenseButton"}],
        children=[_lock("DefenseLock")])
    ammo = text("AmmoCount", "0", (-318, y), (50, 36), anchor=(1, 0), font=28, color=GOLD)
    ammo["components"].insert(1, {"type": "Image", "sprite": "Sprites/UI/white",
                                  "color": [0.03, 0.03, 0.06, 0.8], "raycastTarget": False})
    ammo["components"].append({"type": "AmmoText", "text": "AmmoCount"})
    # A plate behind each button, so the pictures read as buttons on the strip.
    plates = [obj(b["name"] + "Plate", [
        rect(b["components"][0]["anchoredPosition"], (BUTTON + 8, BUTTON + 8), anchor=(1, 0)),
        {"type": "Image", "sprite": "Sprites/UI/cooldown", "color": [0.16, 0.15, 0.24, 1],
         "raycastTarget": False}]) for b in (shuriken, offense, defense)]
    return [*plates, shuriken, offense, defense, ammo]


# Without the course's spawners, the scene holds its own: demons waiting behind the start
# (they overtake the ninja one after another), kunai near the start (they live 5 s) and
# ammunition pickups along the way, where the bouncing ninja passes.
DEMONS = [(-22, 3), (-60, -2), (-100, 5), (-150, -4)]
KUNAI = [(12, 1.5), (17, -1.0)]
PICKUPS = [(2 + 30 * k, -4.8 + 0.4 * (k % 3)) for k in range(40)]


def objects():
    """World objects of combat (the launcher on the ninja is added by ninja_components)."""
    if hasattr(course, "spawners"):
        return []  # the course's spawners bring demons, kunai and pickups
    placed = []
    for k, (x, y) in enumerate(DEMONS):
        placed.append({"name": "Demon%d" % k, "template": t.DEMON, "position": [x, y, 0]})
    for k, (x, y) in enumerate(KUNAI):
        placed.append({"name": "Kunai%d" % k, "template": t.KUNAI[k % len(t.KUNAI)],
                       "position": [x, y, 0]})
    for k, (x, y) in enumerate(PICKUPS):
        placed.append({"name": "AmmoPickup%d" % k, "template": t.AMMO_PICKUP,
                       "position": [x, round(y, 2), 0]})
    return [obj("Combat", [], placed)]
