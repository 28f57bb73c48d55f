"""The course of the gameplay scene: boundary pieces and coins ahead of the start."""

from widgets import obj

COURSE_LENGTH = 1200  # world units of boundaries and coins laid out ahead of the start
SEGMENT = 4.0


def course():
    pieces = []
    n = int(COURSE_LENGTH / SEGMENT)
    for side, y in (("Top", 7.4), ("Bottom", -7.4)):
        for i in range(n):
            # A unit box and a one-unit picture, both stretched by the piece's scale.
            pieces.append(obj("Boundary%s%d" % (side, i), [
                {"type": "BoxCollider2D", "size": [1, 1]},
                {"type": "SpriteRenderer", "sprite": "Sprites/Boundary/boundary",
                 "sortingOrder": 5, "pixelsPerUnit": 64},
            ], tag="Boundary", position=[-12 + SEGMENT * i, y, 0], scale=[SEGMENT, 0.6, 1]))
    coins = []
    for g in range(int(COURSE_LENGTH / 12)):
        x0 = 6 + 12 * g
        for k in range(5):
            y = -6.5 + 1.5 * ((g * 3 + k) % 5) / 4
            coins.append(obj("Coin%d_%d" % (g, k), [
                {"type": "CircleCollider2D", "radius": 0.3, "isTrigger": True},
                {"type": "SpriteRenderer", "sprite": "Sprites/Pickups/coin", "sortingOrder": 6,
                 "pixelsPerUnit": 96},
            ], tag="CoinPickup", position=[x0 + 1.2 * k, round(y, 3), 0]))
    return [obj("Boundaries", [], pieces), obj("Coins", [], coins)]




def scenery():
    """Background layers that travel with the camera rig (its children)."""
    return [
        obj("Sky", [{"type": "SpriteRenderer", "sprite": "Sprites/Background/sky",
                     "sortingOrder": -10, "pixelsPerUnit": 9.5}], position=[0, 0, 0]),
    ]
