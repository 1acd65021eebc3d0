#!/usr/bin/env python3
"""Lays out the hand-made and challenge levels and writes their files and the two scene files.

Each shape is drawn below as a small character grid (one letter a slot, the letter names its
colour) or built from rings and arcs. From the shape this tool places the board so its lowest
slot stands at y = 1.6, finds a spot for the holding slot beside it (clear of every slot and
outside the shape), and fits the camera so board and holding slot fill the band of a 9:16
portrait screen between the move label and the hint button. Pyramid and square boards are laid
out the way the game's builders lay them out, from the slot templates' steps.

Edit a shape here and run the tool again rather than editing the level files by hand; then run
check_levels.py.

Usage: make_levels.py [--root DIR]
"""
import argparse
import json
import math
import os

TAN_V = math.tan(math.radians(20.0))  # vertical field of view 40 degrees
HALF_W = TAN_V * 9.0 / 16.0  # visible half-width per unit of distance
HALF_H = TAN_V  # visible half-height per unit of distance
FILL_W = 0.92  # share of the half-width a board may use
# The move label and its bar take the top fifth of the screen and the hint button the bottom
# corner: boards go in the band between, whose centre is a little below the middle.
BAND_CENTRE = -0.09  # of the half-height, from the middle
BAND_HALF = 0.66
MARGIN = 0.8  # around slot centres
# A dragged piece is lifted 5 to 7 units towards the camera; any closer than this and it would
# cover half the board.
MIN_DISTANCE = 14.0
BOTTOM = 1.6  # height of the lowest slot or holding slot
ROUND_SCALE = 9.884624  # slot scale of bulb and torus boards (the holding slot's)

# Steps of the pyramid and square builders: the slot template's height, 0.9 of the hexagonal
# slot's width in pyramids and 0.9 of the bottle's height.
BUILDER_STEP = {
    ("PYRAMID", "CUBE"): 1.24, ("CUBE", "CUBE"): 1.24,
    ("PYRAMID", "HEXAGON"): 0.9 * 1.27, ("CUBE", "HEXAGON"): 1.10,
    ("PYRAMID", "PENCIL"): 1.21, ("CUBE", "PENCIL"): 1.21,
    ("PYRAMID", "BOTTLE"): 0.9 * 1.9, ("CUBE", "BOTTLE"): 0.9 * 1.9,
}

COLOURS = {"r": "red", "o": "orange", "y": "yellow", "g": "green", "c": "sky", "b": "blue",
           "p": "purple", "k": "pink", "w": "white", "n": "brown"}
ROW_COLOURS = ["red", "orange", "yellow", "green", "sky", "blue", "purple", "pink", "brown",
               "teal", "lime", "black"]

HEX = {"isHexagonLevel": True}
TEXTHEX = {"isHexagonLevel": True, "isTextPenLevel": True}
TEXT = {"isTextPenLevel": True}
SCREW = {"isScrewLevel": True}
PLAIN = {}
TIMED = {"isCustomLevel": False}


def rnd(v):
    return round(v + 0.0, 3)


def dist(a, b):
    return math.hypot(a[0] - b[0], a[1] - b[1])


def worst_moves(n):
    """Moves the worst shuffle of n slots needs (n distinct colours)."""
    return n + (n - 1) // 2


def budget(n):
    return worst_moves(n) + 2


# ---- shapes ----

def grid(rows, dx=1.5, dy=1.5):
    """Slots from a character grid, top row first, centred across; '.' is no slot."""
    out = []
    for r, line in enumerate(rows):
        y = (len(rows) - 1 - r) * dy
        out += [(c * dx, y, ch) for c, ch in enumerate(line) if ch != "."]
    mid = (min(p[0] for p in out) + max(p[0] for p in out)) / 2
    return [(x - mid, y, ch) for x, y, ch in out]


def ring(count, radius, start_deg, letters, cx=0.0, cy=0.0):
    out = []
    for k in range(count):
        a = math.radians(start_deg + 360.0 * k / count)
        out.append((cx + radius * math.cos(a), cy + radius * math.sin(a), letters[k]))
    return out


def polar(radius, deg):
    return radius * math.cos(math.radians(deg)), radius * math.sin(math.radians(deg))


def star():
    """Five-pointed star: tips, inner corners, a slot on every edge (a little nearer the inner
    corner, where the tips are too sharp for two), and the centre."""
    outer, inner, f = 4.7, 2.3, 0.53
    tips = [polar(outer, 90 + 72 * k) for k in range(5)]
    dents = [polar(inner, 126 + 72 * k) for k in range(5)]
    out = [(0.0, 0.0, "b")]
    for k in range(5):
        t, i0, i1 = tips[k], dents[k], dents[k - 1]
        out.append((t[0], t[1], "y"))
        out.append((t[0] + f * (i1[0] - t[0]), t[1] + f * (i1[1] - t[1]), "o"))
        out.append((t[0] + f * (i0[0] - t[0]), t[1] + f * (i0[1] - t[1]), "o"))
        out.append((i0[0], i0[1], "r"))
    return out


# ---- holding slot and camera ----

# The combo bar and its star stand at the left edge of the screen, over this band of heights
# (screen coordinates, -1..1); slots there keep to the right of it.
COMBO_BAR_Y = (-0.18, 0.40)
COMBO_BAR_RIGHT = -0.77
SLOT_HALF = 0.65  # half a slot model across


def clear_of_combo_bar(pts, cam):
    d = -cam[2]
    for x, y in pts:
        sx = (x - cam[0]) / (HALF_W * d)
        sy = (y - cam[1]) / (HALF_H * d)
        h = SLOT_HALF / (HALF_H * d)
        if sy + h >= COMBO_BAR_Y[0] and sy - h <= COMBO_BAR_Y[1] and \
                sx - SLOT_HALF / (HALF_W * d) < COMBO_BAR_RIGHT:
            return False
    return True


def fit_camera(pts, margin_x=MARGIN, margin_y=MARGIN):
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    cx = (min(xs) + max(xs)) / 2
    cy = (min(ys) + max(ys)) / 2
    hw = (max(xs) - min(xs)) / 2 + margin_x
    hh = (max(ys) - min(ys)) / 2 + margin_y
    d = max(hw / (HALF_W * FILL_W), hh / (HALF_H * BAND_HALF), MIN_DISTANCE)
    d = math.ceil(d * 2) / 2
    while True:
        cam = [rnd(cx), rnd(max(cy - BAND_CENTRE * HALF_H * d, 1.2)), -d]
        if clear_of_combo_bar(pts, cam):
            return cam
        d += 0.5


def margins(kind):
    """Bottles stand taller and, with their caps a unit nearer the camera, wider on screen."""
    return {"margin_x": 1.2, "margin_y": 1.3} if kind == "BOTTLE" else {}


def hull(pts):
    """Convex hull, counter-clockwise (monotone chain)."""
    p = sorted(set((round(x, 6), round(y, 6)) for x, y in pts))

    def cross(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])

    lo, hi = [], []
    for q in p:
        while len(lo) >= 2 and cross(lo[-2], lo[-1], q) <= 0:
            lo.pop()
        lo.append(q)
    for q in reversed(p):
        while len(hi) >= 2 and cross(hi[-2], hi[-1], q) <= 0:
            hi.pop()
        hi.append(q)
    return lo[:-1] + hi[:-1]


def outside(h, q, clearance):
    """True when q lies at least clearance outside the convex polygon h."""
    worst = -1e9
    for i in range(len(h)):
        a, b = h[i], h[(i + 1) % len(h)]
        ln = math.hypot(b[0] - a[0], b[1] - a[1])
        nx, ny = (b[1] - a[1]) / ln, -(b[0] - a[0]) / ln
        worst = max(worst, (q[0] - a[0]) * nx + (q[1] - a[1]) * ny)
    return worst >= clearance


def place_hold(pts, kind, gap=2.2, clearance=1.1):
    """The spot beside the board, clear of every slot and outside the shape, that lets the
    camera come closest; the lowest, then leftmost, of equals."""
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    h = hull(pts)
    best = None
    for i in range(int((max(xs) - min(xs) + 7) / 0.25) + 1):
        for j in range(int((max(ys) - min(ys) + 7) / 0.25) + 1):
            q = (round(min(xs) - 3.5 + 0.25 * i, 3), round(min(ys) - 3.5 + 0.25 * j, 3))
            if all(dist(q, p) >= gap for p in pts) and outside(h, q, clearance):
                score = (-fit_camera(list(pts) + [q], **margins(kind))[2], q[1], q[0])
                if best is None or score < best[0]:
                    best = (score, q)
    if best is None:
        raise SystemExit("no room for the holding slot")
    return best[1]


# ---- level objects ----

def settings(cam, moves, seconds, flags):
    s = {"CameraPos": cam, "CameraEulerAngles": [0, 0, 0], "MoveCount": moves,
         "isCustomLevel": True, "isHexagonLevel": False, "isTextPenLevel": False,
         "isScrewLevel": False, "MaxGameSecond": seconds}
    s.update(flags)
    return s


def custom(name, kind, pts, flags, eulers=None, seconds=0, labels=None, order=None):
    """A hand-laid board from (x, y, letter) slots; order lists them when the drawing's order
    is not the slot order (slot 0 and 2 turn the holding slot and its piece, the last slot starts
    empty)."""
    if order is not None:
        assert sorted(order) == list(range(len(pts)))
        pts = [pts[i] for i in order]
        eulers = [eulers[i] for i in order] if eulers else None
    rel = [(p[0], p[1]) for p in pts]
    hold = place_hold(rel, kind)
    lift = BOTTOM - min([p[1] for p in rel] + [hold[1]])
    world = [(x, y + lift) for x, y in rel]
    hold = (hold[0], hold[1] + lift)
    n = len(pts)
    assert n >= 3
    assert min(dist(a, b) for i, a in enumerate(world) for b in world[i + 1:]) >= 1.4, name
    cam = fit_camera(world + [hold], **margins(kind))
    lvl = {
        "name": f"{name} ({n} slots, worst shuffle {worst_moves(n)} moves)",
        "puzzleType": "CUSTOM",
        "puzzleObject": kind,
        "pyramidDepth": 3,
        "position": [0.0, rnd(lift), 0.0],
        "settings": settings(cam, budget(n), seconds, flags),
        "hold": {"at": [rnd(hold[0]), rnd(hold[1]), 0.0], "color": "white"},
        "slotScale": ROUND_SCALE if kind in ("BULB", "TORUS") else 1.0,
    }
    if kind in ("PENCIL", "BOTTLE"):
        # these kinds take the camera from their own list at depth - 2, whatever the flags
        lvl["camPosListPencil" if kind == "PENCIL" else "camPosListBottle"] = [cam, cam]
    if labels:
        lvl["penText"], lvl["penText2"] = labels
    lvl["slots"] = [{"at": [rnd(p[0]), rnd(p[1]), 0.0],
                     "euler": [0, 0, rnd((eulers[i] if eulers else 0.0) % 360.0)],
                     "color": COLOURS[p[2]]} for i, p in enumerate(pts)]
    return lvl


def built_layout(shape, kind, depth):
    s = BUILDER_STEP[(shape, kind)]
    if shape == "PYRAMID":  # bottom row centred on the position
        pos = (0.0, 0.0)
        pts = [(-s * (depth - r - 1) / 2 + s * i, s * r) for r in range(depth)
               for i in range(depth - r)]
    else:  # the square builder starts two steps left of its position: centre the square
        pos = (2 * s - s * (depth - 1) / 2, 0.0)
        pts = [(pos[0] - 2 * s + s * j, s * r) for r in range(depth) for j in range(depth)]
    hold = place_hold(pts, kind)
    lift = BOTTOM - min([p[1] for p in pts] + [hold[1]])
    return ((pos[0], pos[1] + lift), [(x, y + lift) for x, y in pts],
            (hold[0], hold[1] + lift))


def built(name, shape, kind, depth, flags, seconds=0, colours=None, texts=None):
    """A pyramid or square board; its camera lists cover depths 2 to 12 of the same layout."""
    pos, pts, hold = built_layout(shape, kind, depth)
    n = len(pts)
    custom_level = flags.get("isCustomLevel", True)
    cam = fit_camera(pts + [hold], **margins(kind))
    lvl = {
        "name": f"{name} ({n} slots, worst shuffle {worst_moves(n)} moves)" if custom_level
        else f"{name} ({n} slots)",
        "puzzleType": shape,
        "puzzleObject": kind,
        "pyramidDepth": depth,
        "position": [rnd(pos[0]), rnd(pos[1]), 0.0],
        "settings": settings(cam, budget(n) if custom_level else 0, seconds, flags),
        "hold": {"at": [rnd(hold[0]), rnd(hold[1]), 0.0], "color": "white"},
    }
    if kind != "BOTTLE":
        # bottle rows keep the colours their templates were made with (the defaults' list)
        lvl["colorList"] = (colours or ROW_COLOURS)[:depth]
    lvl["textColorList"] = ["white"] * depth
    lvl["penText"], lvl["penText2"] = texts or ([str(i + 1) for i in range(depth)],
                                                [""] * depth)
    cams = []
    for d in range(2, 13):
        _, p, h = built_layout(shape, kind, d)
        cams.append(fit_camera(p + [h], **margins(kind)))
    key = {"PENCIL": "camPosListPencil", "BOTTLE": "camPosListBottle"}.get(kind, "camPosList")
    lvl[key] = cams
    return lvl


# ---- the levels ----

def normal_levels():
    L = {}
    # list 0 (hexalvlpen): hexagon levels
    L["00-heart"] = custom("Heart", "HEXAGON", grid([".r...r.",
                                                     "k.k.k.k",
                                                     ".p.p.p.",
                                                     "..o.o..",
                                                     "...o..."], dx=0.75, dy=1.3), HEX)
    # 16 slots on a hexagon level: the labels change every 16 / 8 = 2 slots
    L["01-boat"] = custom("Sailboat", "CUBE", grid(["..y...",
                                                    "..yy..",
                                                    "..yyy.",
                                                    "rrrrrr",
                                                    ".bbbb."]), HEX,
                          labels=(list("SLOTSORT"),
                                  ["sun", "leaf", "owl", "tea", "sea", "oak", "rain", "tree"]))
    # centre, stem and leaves, then inner and outer petals with their tips outwards (a piece's
    # tip points down when its slot is not turned)
    flower = [(0.0, 0.0, "y"), (0.0, -1.5, "g"), (0.0, -3.0, "g"), (0.0, -4.5, "g"),
              (-1.5, -4.5, "g"), (1.5, -4.5, "g")]
    turns = [0, 0, 0, 0, 45, -45]
    for radius, ch, angles in ((1.5, "o", (90, 150, 210, 330, 30)),
                               (3.0, "k", (90, 150, 210, 240, 300, 330, 30))):
        for a in angles:
            flower.append(polar(radius, a) + (ch,))
            turns.append(a + 90)
    L["02-flower"] = custom("Flower", "PASTEL", flower, HEX, eulers=turns)
    L["03-star"] = custom("Star", "SCREW", star(), HEX)

    # list 1 (hexapencustom): plain custom levels
    L["04-diamond"] = custom("Diamond", "HEXAGON", grid(["..b..",
                                                         ".b.b.",
                                                         "c.c.c",
                                                         ".p.p.",
                                                         "..p.."], dx=0.75, dy=1.3), PLAIN)
    L["05-pyramid"] = built("Pencil pyramid", "PYRAMID", "PENCIL", 4, {"isCustomLevel": True},
                            colours=["blue", "green", "yellow", "red"])
    # bottles stand 1.9 tall: rows 2.2 apart, neighbours in a row set off by 1.5
    L["06-tree"] = custom("Christmas tree", "BOTTLE", grid(["..y..",
                                                           ".g.g.",
                                                           "g.g.g",
                                                           ".c.c.",
                                                           "c.c.c",
                                                           "..n..",
                                                           "..n.."], dy=2.2), PLAIN)
    face = ring(16, 4.0, 11.25, ["y"] * 8 + ["o"] * 8)
    face += [(-1.3, 1.4, "b"), (1.3, 1.4, "b"), (0.0, 0.2, "p")]
    face += [(x, y + 0.2, "r") for x, y in (polar(2.4, a) for a in (200, 235, 270, 305, 340))]
    # labels per group of 8: upper rim, lower rim, the face
    L["07-smile"] = custom("Smiling face", "CUBE", face, PLAIN,
                           labels=(["SUN", "JOY", "SMILE"], ["good day", "big grin", "be happy"]))

    # list 2 (hexalvlhexapen): text-pen hexagon levels
    # every pencil lies along the ring's radius; slots 0 and 2 (opposite each other) turn
    # alike, since the holding slot turns like slot 2 and its piece like slot 0
    L["08-ring"] = custom("Ring", "HEXAGON",
                          ring(12, 3.0, 90, ["r"] * 3 + ["y"] * 3 + ["g"] * 3 + ["b"] * 3),
                          TEXTHEX, eulers=[(30.0 * k) % 180 for k in range(12)],
                          order=[0, 1, 6, 2, 3, 4, 5, 7, 8, 9, 10, 11])
    L["09-window"] = built("Window", "CUBE", "CUBE", 4, dict(isCustomLevel=True, **TEXTHEX),
                           colours=["blue", "sky", "yellow", "orange"],
                           texts=(["A", "B", "C", "D"], ["one", "two", "three", "four"]))
    # two rings of ten; the upper one leaves out its lowest torus where the rings meet
    eight = ring(10, 2.4, 90, ["p"] * 5 + ["k"] * 5)
    eight += ring(10, 2.4, -90, ["-"] + ["c"] * 4 + ["b"] * 5, cy=5.4)[1:]
    L["10-eight"] = custom("Figure eight", "TORUS", eight, TEXTHEX)
    L["11-crown"] = custom("Crown", "NAIL", grid(["y.y.y",
                                                  "yyyyy",
                                                  "orbro",
                                                  "ooooo",
                                                  "yyyyy"]), TEXTHEX)

    # list 3 (pencustom): screws, bulbs and tori
    L["12-arrow"] = custom("Arrow", "SCREW", grid(["..r..",
                                                   ".rrr.",
                                                   "r.o.r",
                                                   "..o..",
                                                   "..b..",
                                                   ".b.b."]), SCREW)
    L["13-bulb"] = custom("Light bulb", "BULB", grid([".yyy.",
                                                      "yyoyy",
                                                      ".yoy.",
                                                      ".bbb.",
                                                      "..p.."]), PLAIN)
    L["14-house"] = custom("House", "FLATSCREW", grid(["..r.n",
                                                       ".rrr.",
                                                       "rrrrr",
                                                       "bybyb",
                                                       "bbobb"]), SCREW)
    rainbow = []
    for count, radius, ch in ((10, 4.7, "r"), (7, 3.2, "y"), (4, 1.7, "b")):
        rainbow += [polar(radius, 180 - 180.0 * k / (count - 1)) + (ch,) for k in range(count)]
    rainbow += [(x, -1.5, "c") for x in (-3.95, -2.45, 2.45, 3.95)]  # clouds at its feet
    L["15-rainbow"] = custom("Rainbow", "TORUS", rainbow, TEXT)
    return L


def challenge_levels():
    C = {}
    C["00-pyramid-cube"] = built("Cube pyramid", "PYRAMID", "CUBE", 3, TIMED, seconds=60)
    C["01-pyramid-hexagon"] = built("Hexagon pyramid", "PYRAMID", "HEXAGON", 3, TIMED,
                                    seconds=60, colours=["purple", "pink", "sky"])
    C["02-custom-torus-ring"] = custom("Torus ring", "TORUS",
                                       ring(10, 2.6, 90, ["g"] * 3 + ["y"] * 4 + ["r"] * 3),
                                       PLAIN, seconds=75)
    C["03-square-cube"] = built("Cube square", "CUBE", "CUBE", 3, TIMED, seconds=60,
                                colours=["green", "yellow", "blue"])
    C["04-pyramid-pencil"] = built("Pencil pyramid", "PYRAMID", "PENCIL", 4, TIMED, seconds=90)
    C["05-custom-hexagon-heart"] = custom("Hexagon heart", "HEXAGON", grid([".r...r.",
                                                                            "r.r.r.r",
                                                                            ".k.k.k.",
                                                                            "..k.k..",
                                                                            "...p..."],
                                                                           dx=0.75, dy=1.3),
                                          HEX, seconds=90)
    C["06-pyramid-bottle"] = built("Bottle pyramid", "PYRAMID", "BOTTLE", 4, TIMED, seconds=100)
    C["07-square-pencil"] = built("Pencil square", "CUBE", "PENCIL", 4, TIMED, seconds=100,
                                  colours=["red", "blue", "yellow", "green"])
    C["08-custom-bulb-star"] = custom("Bulb star", "BULB", grid(["..y..",
                                                                 ".yoy.",
                                                                 "ooooo",
                                                                 ".rbr.",
                                                                 "r...r"]), PLAIN, seconds=110)
    C["09-pyramid-cube-5"] = built("Big cube pyramid", "PYRAMID", "CUBE", 5, TIMED, seconds=120)
    C["10-custom-nail-arrow"] = custom("Nail arrow", "NAIL", grid(["..g..",
                                                                   ".ggg.",
                                                                   "g.y.g",
                                                                   "..y..",
                                                                   "..b..",
                                                                   ".bbb."]), SCREW, seconds=100)
    C["11-square-cube-5"] = built("Big cube square", "CUBE", "CUBE", 5, TIMED, seconds=150)
    C["12-pyramid-hexagon-6"] = built("Big hexagon pyramid", "PYRAMID", "HEXAGON", 6, TIMED,
                                      seconds=165)
    sun = [(0.0, 0.0, "y")] + ring(6, 1.5, 90, ["y"] * 6) + ring(12, 3.0, 90, ["o", "r"] * 6)
    # rays point outwards; slot 2 is the lowest inner ray, the one turned like the centre
    rays = [0.0] + [180.0 + 60.0 * k for k in range(6)] + [180.0 + 30.0 * k for k in range(12)]
    C["13-custom-pastel-sun"] = custom("Pastel sun", "PASTEL", sun, PLAIN, eulers=rays,
                                       seconds=180, order=[0, 1, 4, 2, 3, 5, 6] +
                                       list(range(7, 19)))
    return C


# ---- files ----

def one_line(v):
    return json.dumps(v, separators=(", ", ": "))


def pretty(obj, indent=0):
    """JSON for people: one key a line, short arrays and every slot on one line."""
    pad = "  " * (indent + 1)
    if isinstance(obj, dict):
        if indent >= 1 and not any(isinstance(v, dict) for v in obj.values()) and \
                len(one_line(obj)) < 100:
            return one_line(obj)
        items = [f"{pad}{json.dumps(k)}: {pretty(v, indent + 1)}" for k, v in obj.items()]
        return "{\n" + ",\n".join(items) + "\n" + "  " * indent + "}"
    if isinstance(obj, list):
        if len(one_line(obj)) < 100:
            return one_line(obj)
        items = [f"{pad}{pretty(v, indent + 1)}" for v in obj]
        return "[\n" + ",\n".join(items) + "\n" + "  " * indent + "]"
    return json.dumps(obj)


def write(path, obj):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(pretty(obj) + "\n")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--root", default=os.path.normpath(os.path.join(here, "..", "..")))
    args = ap.parse_args()
    levels = os.path.join(args.root, "content", "levels")
    scenes = os.path.join(args.root, "content", "scenes")

    normal, challenge = normal_levels(), challenge_levels()
    for folder, group in (("normal", normal), ("challenge", challenge)):
        for name, lvl in group.items():
            write(os.path.join(levels, folder, name + ".json"), lvl)

    manager = {
        "testMode": False,
        # custom lists step 0..3; generated pyramids start at depth 3 and grow to 8
        "maxLevelReachs": [3, 3, 3, 3, 8, 8, 8, 8],
        "currentStepOfLevel": [0, 0, 0, 0, 3, 3, 3, 3],
        "hexalvlpen": [0, 1, 2, 3],
        "hexapencustom": [4, 5, 6, 7],
        "hexalvlhexapen": [8, 9, 10, 11],
        "pencustom": [12, 13, 14, 15],
    }
    write(os.path.join(scenes, "normal.json"), {
        "levelManager": manager,
        "levels": [f"normal/{n}.json" for n in sorted(normal)] + ["procedural.json"],
    })
    # The challenge scene picks its level by map position; its custom lists only have to name
    # levels that exist.
    cmanager = dict(manager)
    for key in ("hexalvlpen", "hexapencustom", "hexalvlhexapen", "pencustom"):
        cmanager[key] = [0, 1, 2, 3]
    write(os.path.join(scenes, "challenge.json"), {
        "levelManager": cmanager,
        "levels": [f"challenge/{n}.json" for n in sorted(challenge)],
    })
    for folder, group in (("normal", normal), ("challenge", challenge)):
        for name in sorted(group):
            lvl = group[name]
            print(f"{folder}/{name}: {lvl['puzzleType']} {lvl['puzzleObject']} "
                  f"{lvl['name']} moves {lvl['settings']['MoveCount']} "
                  f"seconds {lvl['settings']['MaxGameSecond']}")


if __name__ == "__main__":
    main()
