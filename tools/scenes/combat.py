"""Combat in the gameplay scene: weapon launcher, ability buttons and hazards."""


def objects():
    """World objects of combat (the launcher on the ninja is added by ninja_components)."""
    return []


def ninja_components():
    """Components added to the ninja object."""
    return []


def hud():
    """Widgets added to the gameplay HUD canvas."""
    return []
