"""The gameplay scene's sound manager and its sources."""

from widgets import obj

# (field prefix, child object, clip, loops): one source per sound, in the manager's order.
# The two music tracks loop; the intro jingle and the effects play once. The music sits a
# little lower than the effects, and both leave headroom so that overlaps do not clip.
SOURCES = [
    ("mainMenu", "MainMenuAudio", "Sounds/music_menu", True),
    ("intro_Gameplay", "IntroGameplayAudio", "Sounds/intro", False),
    ("gameplay_background", "GameplayBackgroundAudio", "Sounds/music_gameplay", True),
    ("shoot", "ShootAudio", "Sounds/shoot", False),
    ("clash", "ClashAudio", "Sounds/clash", False),
    ("coin_pickup", "CoinPickupAudio", "Sounds/coin", False),
    ("demonDead", "DemonDeadAudio", "Sounds/demonDeath", False),
    ("explosionEnd", "ExplosionEndAudio", "Sounds/explosion", False),
    ("ammo", "AmmoAudio", "Sounds/ammo", False),
    ("jump", "JumpAudio", "Sounds/jump2", False),
    ("hit", "HitAudio", "Sounds/hit", False),
]
JUMP_CLIPS = ["Sounds/jump%d" % k for k in range(5)]
# The bounce sounds dozens of times a minute: quieter than the other effects.
VOLUMES = {"jump": 0.45}

MUSIC_VOLUME = 0.6
EFFECT_VOLUME = 0.7


def is_music(prefix):
    return prefix in ("mainMenu", "intro_Gameplay", "gameplay_background")


def objects():
    """Objects of the gameplay scene's audio."""
    manager = {"type": "SoundManagerScript"}
    for prefix, child, _, _ in SOURCES:
        manager[prefix + "_Audio"] = "SoundManager/" + child
    for prefix, _, clip, _ in SOURCES:
        if prefix not in ("jump", "hit"):  # the manager keeps no clip field for these
            manager[prefix + "_Clip"] = clip
    manager["jump_Clips"] = JUMP_CLIPS
    sources = [obj(child, [{"type": "AudioSource", "clip": clip, "loop": loops,
                            "volume": MUSIC_VOLUME if is_music(prefix) else
                            VOLUMES.get(prefix, EFFECT_VOLUME)}])
               for prefix, child, clip, loops in SOURCES]
    return [obj("SoundManager", [manager], sources)]
