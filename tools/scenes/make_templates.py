#!/usr/bin/env python3
"""Writes the combat templates: the player's projectiles, the 24 ability shots, the demon and
its shot, the kunai, the ammunition pickup and the effects. Run it after changing it and
commit its output:

    python3 tools/scenes/make_templates.py
"""
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parents[2]
ASSETS = ROOT / "assets"

# Sorting orders: demons behind the ninja (10), projectiles in front, effects on top.
ENEMY_ORDER, HAZARD_ORDER, SHOT_ORDER, EFFECT_ORDER = 9, 11, 12, 20
SHIELD_ORDER = 8

# Resource paths other scenes and spawners use.
SHURIKEN = "Templates/Weapons/Shuriken"
AD_SHIELD = "Templates/Weapons/AdShield"
DEMON = "Templates/Enemies/Demon"
DEMON_SHOT = "Templates/Enemies/DemonShot"
KUNAI = ["Templates/Hazards/Kunai%d" % i for i in range(4)]
AMMO_PICKUP = "Templates/Pickups/AmmoPickup"
SPARKS = "Templates/Effects/Sparks"
EXPLOSION = "Templates/Effects/Explosion"
DEATH = "Templates/Effects/Death"
AMMO_EFFECT = "Templates/Effects/AmmoEffect"
SMOKE = "Templates/Effects/Smoke"

OFFENSE_COUNT, DEFENSE_COUNT = 15, 9


def sprite(path, size, order, px=64, **extra):
    """A sprite renderer showing a picture `px` pixels wide at `size` world units."""
    r = {"type": "SpriteRenderer", "sprite": path, "sortingOrder": order,
         "pixelsPerUnit": round(px / size, 3)}
    r.update(extra)
    return r


def moving_body():
    # Moved by position: a kinematic body reports contacts without pushing anything.
    return {"type": "Rigidbody2D", "bodyType": "kinematic", "gravityScale": 0}


def trigger_circle(radius):
    return {"type": "CircleCollider2D", "radius": radius, "isTrigger": True}


def effect(name, picture, lifetime, size=1.2, animation="Animations/EffectPop", px=64):
    return {"name": name, "components": [
        sprite(picture, size, EFFECT_ORDER, px),
        {"type": "Animator", "controller": animation},
        {"type": "EffectLifetime", "lifetime": lifetime}]}


def shuriken():
    return {"name": "Shuriken", "tag": "Shuriken", "components": [
        moving_body(), trigger_circle(0.3),
        {"type": "AudioSource"},
        {"type": "ShurikenSwitch", "shuriken": "shuriken", "sparks": SPARKS,
         "audioSource": "Shuriken", "clash1": "Sounds/clash", "speed": 10}],
        "children": [{"name": "shuriken", "components": [
            sprite("Sprites/Shuriken/shuriken0_lg", 0.6, SHOT_ORDER, 48),
            {"type": "Animator", "controller": "Animations/Spin"}]}]}


def ad_shield():
    # Behind the ninja (and the demons): it is launched from the ninja and stands over it while
    # the run waits under "Get ready".
    orbs = [{"name": "Orb%d" % k, "position": [0, y, 0],
             "components": [sprite("Sprites/Abilities/bShot4", 1.4, SHIELD_ORDER)]}
            for k, y in enumerate((-6, -3, 0, 3, 6))]
    wall = {"name": "Wall", "scale": [0.5, 14.8, 1], "components": [
        sprite("Sprites/UI/white", 1, SHIELD_ORDER - 1, 16, color=[0.4, 0.9, 1, 0.35])]}
    return {"name": "AdShield", "tag": "AdShield", "components": [
        moving_body(),
        {"type": "BoxCollider2D", "size": [1.2, 14.8], "isTrigger": True},
        {"type": "AdShieldScript", "AdShiled": "AdShield", "speed": 10}],
        "children": [wall] + orbs}


def steps(first, last, count, step):
    """count values from first to last, each rounded to a multiple of step."""
    return [round(round((first + (last - first) * i / (count - 1)) / step) * step, 2)
            for i in range(count)]


# The dearer abilities (higher index) recharge faster and fly faster.
OFFENSE_COOLDOWN = steps(8, 2, OFFENSE_COUNT, 0.25)
OFFENSE_SPEED = steps(5, 8, OFFENSE_COUNT, 0.05)
DEFENSE_COOLDOWN = steps(8, 2, DEFENSE_COUNT, 0.25)
DEFENSE_SPEED = steps(5, 8, DEFENSE_COUNT, 0.05)


def offense_shot(i):
    size = 0.9 + 0.1 * (i % 4)
    return {"name": "eShot%d_a" % i, "tag": "Ability", "components": [
        moving_body(), trigger_circle(round(size * 0.45, 3)),
        {"type": "AbilityShot", "ability": "eShot%d_a" % i,
         "cooldownTime": OFFENSE_COOLDOWN[i], "speed": OFFENSE_SPEED[i]},
        sprite("Sprites/Abilities/eShot%d" % i, size, SHOT_ORDER)]}


def defense_shot(i):
    size = 1.3 + 0.1 * (i % 3)
    return {"name": "bShot%d_a" % i, "tag": "AbilityDefense", "components": [
        moving_body(), trigger_circle(round(size * 0.45, 3)),
        {"type": "DefenseShotScript", "DefenseAbility": "bShot%d_a" % i,
         "cooldownTime": DEFENSE_COOLDOWN[i], "speed": DEFENSE_SPEED[i]},
        sprite("Sprites/Abilities/bShot%d" % i, size, SHOT_ORDER)]}


def demon():
    # The scene places demons under names of their own, so the template names no object of
    # its own: the demon finds its audio source itself.
    # It overtakes the ninja (3 units/s) at 2 units/s, so it comes in from behind, zigzags past
    # and fires back from ahead; a shuriken (10) or a fast ability catches it.
    return {"name": "Demon", "tag": "Demon", "components": [
        moving_body(), trigger_circle(0.6),
        # The summoning sound, at the level of the run's other effects.
        {"type": "AudioSource", "volume": 0.7},
        {"type": "DemonScript", "moveSpeed": 3, "fowardSpeed": 5,
         "demon_Shot": DEMON_SHOT, "smokeScreen": SMOKE, "startTime": 1, "repeatTime": 2.5,
         "dead_Effect": DEATH, "demonXp": 15, "rubyAmt": 3, "demonSummon": "Sounds/demonSummon"},
        sprite("Sprites/Enemies/demon", 1.5, ENEMY_ORDER, 96),
        # Each demon takes the next of the three looks, flapping.
        {"type": "LookCycle", "setPrefix": "Sprites/Enemies/demon", "looks": 3,
         "firstFrame": "_float0"},
        {"type": "Animator", "controller": "Animations/DemonFloat"}]}


def demon_shot():
    return {"name": "DemonShot", "tag": "DemonShot", "components": [
        moving_body(), trigger_circle(0.3),
        {"type": "DemonShotScript", "shotSpeed": 8, "effect": EXPLOSION},
        sprite("Sprites/Enemies/demonShot", 0.8, HAZARD_ORDER, 48)]}


def kunai(i):
    # Solid, so it collides with the ninja; the weapons' trigger colliders still meet it.
    return {"name": "Kunai%d" % i, "tag": "Kunai", "components": [
        moving_body(), {"type": "BoxCollider2D", "size": [0.9, 0.3]},
        {"type": "KunaiControl", "effect": SPARKS},
        sprite("Sprites/Hazards/kunai%d" % i, 1.0, HAZARD_ORDER)]}


def ammo_pickup():
    # It does not move, so it needs no body.
    return {"name": "AmmoPickup", "components": [
        trigger_circle(0.4),
        {"type": "AmmoItem", "AmmoEffect": AMMO_EFFECT},
        sprite("Sprites/Pickups/ammo", 0.8, HAZARD_ORDER, 48)]}


def write(resource, template):
    path = ASSETS / (resource + ".json")
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(template, indent=1) + "\n")


def main():
    write(SHURIKEN, shuriken())
    write(AD_SHIELD, ad_shield())
    for i in range(OFFENSE_COUNT):
        write("Abilities/Offense/eShot%d_a" % i, offense_shot(i))
    for i in range(DEFENSE_COUNT):
        write("Abilities/Defense/bShot%d_a" % i, defense_shot(i))
    write(DEMON, demon())
    write(DEMON_SHOT, demon_shot())
    for i, path in enumerate(KUNAI):
        write(path, kunai(i))
    write(AMMO_PICKUP, ammo_pickup())
    write(SPARKS, effect("Sparks", "Sprites/Effects/sparks", 0.4, 1.0))
    write(EXPLOSION, effect("Explosion", "Sprites/Effects/explosion", 0.4, 1.4))
    write(DEATH, effect("Death", "Sprites/Effects/death0", 0.4, 1.8, "Animations/DeathBurst"))
    write(AMMO_EFFECT, effect("AmmoEffect", "Sprites/Effects/ammo", 0.4, 1.2))
    write(SMOKE, effect("Smoke", "Sprites/Effects/smoke", 1.0, 1.8, "Animations/SmokePuff"))


if __name__ == "__main__":
    main()
