"""Main menu panels: the ninja and shuriken catalogues, the shop, and the loadout display."""


def panels():
    """Panels added to the menu canvas (each starts inactive)."""
    return []


def home_widgets():
    """Widgets added to the menu's home page (loadout pictures, shop button...)."""
    return []


def objects():
    """Other objects of the menu scene."""
    return []


def menu_controller_fields():
    """Fields of the MenuController set by this module, e.g. {"ninja_Menu": "NinjaMenu"}."""
    return {}
