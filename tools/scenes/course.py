"""The endless course of the gameplay scene.

The camera rig runs right at 3 units per second from x 0. The view (make_scenes.VIEW) spans 16
units either side of it; from top to bottom it shows the whole of both spiked edges, and below
the lower one the HUD's strip, so nothing of the play is ever behind the HUD. Spawn points ride
on the rig just beyond the right edge of the view (demons come from behind the left edge and
overtake the ninja); collectors ride just behind the left edge and move the coin holders and
boundary segments they meet to the far end of their chains, so both chains always reach past
the right edge.
"""

from widgets import obj

AHEAD = 17.5    # spawn points: just beyond the right edge of the view
BEHIND = -19.5  # collectors: just behind the left edge

COIN_GROUPS = ["Templates/Course/CoinGroup%d" % i for i in range(4)]
KUNAI = ["Templates/Hazards/Kunai%d" % i for i in range(4)]
DEMON_RUN = "Templates/Course/DemonRun"  # a demon that is removed 20 s after it came
AMMO_DROP = "Templates/Course/AmmoDrop"  # an ammunition pickup, removed after 12 s

# Kunai heights: the coin band at the bottom is among them, so collecting is not free.
KUNAI_HEIGHTS = [-6.2, -5.0, -3.4, -1.6, 0.4, 2.2, 4.0, 5.6]
DEMON_HEIGHTS = [-3.0, 0.0, 3.0]
AMMO_HEIGHTS = [-5.4, -4.4, -3.4]

COIN_HOLDERS = 10     # 4 apart: 40 units, past the right edge from behind the left one
COIN_SPACING = 4.0
SEGMENTS = 4          # boundary segments of 16 units
SEGMENT = 16.0
PIECE = 4.0           # a segment is four boundary pieces on each side
EDGE_Y = 7.4
EDGE_OUTER = EDGE_Y + 0.3  # the outer side of an edge's pieces


def sprite(path, order, ppu, color=None):
    s = {"type": "SpriteRenderer", "sprite": path, "sortingOrder": order, "pixelsPerUnit": ppu}
    if color:
        s["color"] = color
    return s


def spawn_points():
    """Spawn points on the rig: they travel with the camera."""
    points = [obj("CoinPoint%d" % i, position=[AHEAD + 1.5 * i, -5.75, 0]) for i in range(2)]
    points += [obj("KunaiPoint%d" % i, position=[AHEAD - 0.5, y, 0])
               for i, y in enumerate(KUNAI_HEIGHTS)]
    points += [obj("DemonPoint%d" % i, position=[-AHEAD, y, 0])
               for i, y in enumerate(DEMON_HEIGHTS)]
    points += [obj("AmmoPoint%d" % i, position=[AHEAD, y, 0]) for i, y in enumerate(AMMO_HEIGHTS)]
    return points


def spawners():
    names = lambda prefix, n: ["%s%d" % (prefix, i) for i in range(n)]
    return obj("Spawners", [], [
        obj("CoinSpawner", [{"type": "CoinSpawner", "spawnPoints": names("CoinPoint", 2),
                             "coins": COIN_GROUPS}]),
        # Kunai every 2 s, every 0.5 s from a distance of 70.
        obj("KunaiSpawner", [{"type": "IncreaseKunaiSpawn",
                              "spawnPoint": names("KunaiPoint", len(KUNAI_HEIGHTS)),
                              "prefab": KUNAI}]),
        obj("DemonSpawner", [{"type": "PrefabSpawner",
                              "spawnPoint": names("DemonPoint", len(DEMON_HEIGHTS)),
                              "prefab": [DEMON_RUN], "startTime": 15, "repeatTime": 12}]),
        obj("AmmoSpawner", [{"type": "PrefabSpawner",
                             "spawnPoint": names("AmmoPoint", len(AMMO_HEIGHTS)),
                             "prefab": [AMMO_DROP], "startTime": 5, "repeatTime": 9}]),
    ])


def collector(name, behaviour):
    """A tall trigger on a weightless body behind the view."""
    return obj(name, [
        {"type": "Rigidbody2D", "bodyType": "dynamic", "gravityScale": 0},
        {"type": "BoxCollider2D", "isTrigger": True, "size": [0.5, 20]},
        {"type": behaviour},
    ], position=[BEHIND, 0, 0])


def holder_trigger():
    return {"type": "BoxCollider2D", "isTrigger": True, "size": [0.3, 0.3]}


def coin_holders():
    """Three coins a holder; the coin collector draws each holder's height."""
    holders = []
    for h in range(COIN_HOLDERS):
        coins = [obj("HolderCoin%d_%d" % (h, k), [
            {"type": "CircleCollider2D", "radius": 0.3, "isTrigger": True},
            sprite("Sprites/Pickups/coin", 6, 72),
            {"type": "Animator", "controller": "Animations/CoinSpin"},
        ], tag="CoinPickup", position=[0.9 * (k - 1), 0, 0]) for k in range(3)]
        holders.append(obj("CoinHolder%d" % h, [holder_trigger()], coins, tag="CoinHolder",
                           position=[2 + COIN_SPACING * h, -5.75, 0]))
    return obj("CoinHolders", [], holders)


def boundary_segments():
    """Segments of 16 units, top and bottom edge, ending at their holder: a segment is
    recycled only once all of it is behind the view."""
    segments = []
    for s in range(SEGMENTS):
        pieces = []
        for side, y in (("Top", EDGE_Y), ("Bottom", -EDGE_Y)):
            for k in range(int(SEGMENT / PIECE)):
                # A unit box stretched by the piece's scale; its picture, a strip of spikes
                # pointing into the play area, is drawn at its own size (the child undoes the
                # stretch).
                spikes = sprite("Sprites/Boundary/boundary", 5, 192 / PIECE)
                spikes["flipY"] = side == "Top"
                pieces.append(obj("Boundary%s%d_%d" % (side, s, k), [
                    {"type": "BoxCollider2D", "size": [1, 1]},
                ], [obj("Spikes", [spikes], scale=[1 / PIECE, 1 / 0.6, 1])],
                    tag="Boundary", position=[-SEGMENT + PIECE * (k + 0.5), y, 0],
                    scale=[PIECE, 0.6, 1]))
        segments.append(obj("BoundarySegment%d" % s, [holder_trigger()], pieces,
                            tag="BoundaryHolder", position=[SEGMENT * s, 0, 0]))
    return obj("BoundarySegments", [], segments)


def strip(name, picture, tile, count, y, order, ppu, color=None, x=0.0):
    """A row of `count` tiles `tile` wide, centred on the strip's x."""
    tiles = [obj("%s%d" % (name, k), [sprite(picture, order, ppu, color)],
                 position=[tile * (k - (count - 1) / 2), 0, 0]) for k in range(count)]
    return obj(name, [], tiles, position=[x, y, 0])


def parallax(name, picture, size, count, first, y, order, ppu, speed, color=None):
    """Layers `size` apart that follow `speed` of the camera's motion."""
    layers = [obj("%sLayer%d" % (name, k), [], [
        obj("%sPicture%d" % (name, k), [sprite(picture, order, ppu, color)], position=[0, y, 0])
    ], position=[first + size * k, 0, 0]) for k in range(count)]
    return obj(name, [{"type": "PralaxBackgroundScript", "backgroundSize": size,
                       "paralaxSpeed": speed}], layers)


def leapfrog_pieces():
    """The strips the rig's leapfrog moves ahead: each jumps two of its tiles at a time."""
    return [
        strip("Ground", "Sprites/Background/ground", 6.4, 8, -6.9, -4, 320 / 6.4),
        strip("NearTrees", "Sprites/Background/trees_near", 9.6, 6, -4.2, -6, 461 / 9.6,
              color=[0.75, 0.8, 0.85, 1]),
        strip("FrontBush", "Sprites/Background/bushes", 10, 6, -5.4, -5, 480 / 10),
        # Leapfrogged by the wall slide, 19.2 at a time.
        strip("TallTrees", "Sprites/Background/trees", 19.2, 5, -2.7, -7, 922 / 19.2,
              color=[0.42, 0.5, 0.68, 1]),
    ]


def course():
    return [
        spawners(),
        coin_holders(),
        boundary_segments(),
        parallax("Mountains", "Sprites/Background/mountains", 30, 3, -30, -1, -9, 1440 / 30, 0.8),
        parallax("Forest", "Sprites/Background/hills", 20, 4, -30, -3, -8, 960 / 20, 0.5),
        obj("Scenery", [], leapfrog_pieces() + slides()),
    ]


def slides():
    """The two looping slides. A slide holds its place in the world and loops there on the game
    clock; its tiles ride a mover at the camera's speed inside it, so the loop stays in view: the
    wall drifts right (it seems to pass slower than the course), the mist drifts left (it seems
    to pass faster)."""
    def slide(name, behaviour, picture, y, color):
        tiles = strip(name + "Tiles", picture, 8, 7, 0, -3 if name == "WallSlide" else -1,
                      384 / 8, color=color)
        tiles["components"] = [{"type": "CameraFollowScript", "fowardSpeed": 3}]
        return obj(name, [dict(behaviour, scrollSpeed=1, scrollOffset=8)], [tiles],
                   position=[-4, y, 0])
    return [slide("WallSlide", {"type": "BackgroundScript"}, "Sprites/Background/slide", 6.75,
                  [1, 1, 1, 0.9]),
            # A dark red haze over the lower edge (a pale mist there would hide what flies low).
            slide("MistSlide", {"type": "BgForest"}, "Sprites/Background/mist", -6.4,
                  [0.5, 0.08, 0.12, 0.35])]


def scenery():
    """Children of the camera rig: they travel with the camera."""
    sky = obj("Sky", [sprite("Sprites/Background/sky", -10, 48)], position=[0, 0, 0])
    leapfrog = obj("Leapfrog", [{"type": "ScrollingBackground", "centerFrontBush": "FrontBush",
                                 "ground": "Ground", "trees": "NearTrees"}])
    # The tall trees behind the wall jump one tile ahead at a time.
    tall_leapfrog = obj("TallTreesLeapfrog", [{"type": "ScrollingBackground",
                                               "trees": "TallTrees"}])
    # A ninja that touched a boundary piece leaves a hole in the edge (the piece is switched
    # off and its segment comes round again without it); one that goes through meets one of
    # these just beyond the edge, instead of falling behind the HUD or flying out of the view.
    guards = [obj(name, [{"type": "BoxCollider2D", "isTrigger": True, "size": [44, 2]}],
                  tag="Boundary", position=[0, y, 0])
              for name, y in (("FloorGuard", -EDGE_Y - 1), ("CeilingGuard", EDGE_Y + 1))]
    # The lower edge kills: a red glow rises from its spikes.
    glow = obj("DangerGlow", [sprite("Sprites/Background/danger", -3, 320 / 6.4)],
               position=[0, -EDGE_Y + 0.3 + 1.0, 0], scale=[36 / 6.4, 1, 1])
    sky["scale"] = [1.3, 1.3, 1]  # the whole view, the HUD's strip included
    return [sky, leapfrog, tall_leapfrog, glow, *guards,
            collector("CoinCollector", "CoinCollector"),
            collector("BoundaryCollector", "BoundaryCollector"), *spawn_points()]
