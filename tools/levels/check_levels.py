#!/usr/bin/env python3
"""Checks the level content of both level scenes before the game ever loads it.

Per level: every slot and the holding slot stand at y >= 1.2, at least 1.4 apart, and on screen
with a margin through the camera the game will use; a hand-made level's move budget covers the
worst shuffle; colours exist and each custom board uses 3 to 6 of them; a challenge level has a
whole positive time limit. Per scene: the custom lists, the step arrays and the largest steps fit
together. Across the normal scene: the hand-made levels use every piece kind and every flag
combination the board rules tell apart.

Pyramid and square boards are laid out by the game from the slot template's size, which lives
in code; --step KIND=SIZE (or --step SIZE for the kinds not named) overrides the step assumed.

Usage: check_levels.py [--root DIR] [--step SIZE | --step KIND=SIZE ...] [--verbose]
Exit status 0 when everything holds, 1 when something does not.
"""
import argparse
import json
import math
import os
import sys

KINDS = ["CUBE", "HEXAGON", "PENCIL", "BOTTLE", "PASTEL", "BULB", "NAIL", "SCREW", "FLATSCREW",
         "TORUS"]
TYPES = ["PYRAMID", "CUBE", "CUSTOM"]
FOV_Y = 40.0
ASPECT = 9.0 / 16.0
MIN_Y = 1.2
MIN_GAP = 1.4
MARGIN = 0.8
BOTTLE_MARGIN_Y = 1.2
ROUND_SCALE = 9.884624
PROCEDURAL_CHILD = 16
LISTS = ["hexalvlpen", "hexapencustom", "hexalvlhexapen", "pencustom"]


class Report:
    def __init__(self):
        self.problems = []

    def bad(self, where, text):
        self.problems.append(f"{where}: {text}")


def load_json(path, report, where):
    try:
        with open(path) as f:
            return json.load(f)
    except OSError as e:
        report.bad(where, f"cannot read {path}: {e.strerror}")
    except ValueError as e:
        report.bad(where, f"{path} is not JSON: {e}")
    return None


def is_vec(v, n=3):
    return isinstance(v, list) and len(v) == n and all(
        isinstance(x, (int, float)) and not isinstance(x, bool) for x in v)


def worst_shuffle(n):
    """Moves the worst shuffle of n distinct colours needs: the piece in the holding slot and
    every misplaced piece move once, and each two-slot swap needs one extra move through the
    free place."""
    return n + (n - 1) // 2


class Level:
    """A level object with the defaults filled in, and its board laid out in world space."""

    def __init__(self, data, defaults):
        self.data = dict(defaults)
        self.data.update(data)
        self.settings = dict(defaults.get("settings", {}))
        self.settings.update(data.get("settings", {}))

    def get(self, key, default=None):
        return self.data.get(key, default)


def builder_positions(ptype, depth, origin, step):
    """Slot centres the pyramid and square builders make, in their order."""
    pts = []
    if ptype == "PYRAMID":
        for r in range(depth):
            n = depth - r
            w = step * (n - 1) / 2
            pts += [(origin[0] - w + step * i, origin[1] + step * r) for i in range(n)]
    else:
        pts = [(origin[0] - 2 * step + step * j, origin[1] + step * r) for r in range(depth)
               for j in range(depth)]
    return pts


def camera_of(level, where, report):
    """The camera position and Euler angles the board builder will set."""
    kind = level.get("puzzleObject")
    depth = level.get("pyramidDepth", 3)
    s = level.settings

    def from_list(key):
        lst = level.get(key)
        if not isinstance(lst, list) or not (0 <= depth - 2 < len(lst)) or not is_vec(
                lst[depth - 2]):
            report.bad(where, f"{key} has no camera position for depth {depth}")
            return None
        return lst[depth - 2]

    if kind == "PENCIL":
        return from_list("camPosListPencil"), [0, 0, 0]
    if kind == "BOTTLE":
        return from_list("camPosListBottle"), [0, 0, 0]
    if s.get("isCustomLevel"):
        return s.get("CameraPos"), s.get("CameraEulerAngles", [0, 0, 0])
    return from_list("camPosList"), [0, 0, 0]


def project(p, cam):
    """Normalised screen coordinates (-1..1 across the 9:16 window) of a world point seen by a
    camera at cam looking along +z."""
    dz = p[2] - cam[2]
    if dz <= 0:
        return None
    ty = math.tan(math.radians(FOV_Y / 2))
    return ((p[0] - cam[0]) / (dz * ty * ASPECT), (p[1] - cam[1]) / (dz * ty))


def check_level(path, level, report, palette, steps, verbose):
    where = os.path.relpath(path)
    d = level.data
    s = level.settings
    ptype, kind = d.get("puzzleType"), d.get("puzzleObject")
    if ptype not in TYPES:
        report.bad(where, f"puzzleType {ptype!r} is not one of {TYPES}")
        return None
    if kind not in KINDS:
        report.bad(where, f"puzzleObject {kind!r} is not one of {KINDS}")
        return None
    pos = d.get("position", [0, 0, 0])
    if not is_vec(pos):
        report.bad(where, "position is not a 3-vector")
        return None

    def colour_ok(c, what):
        if isinstance(c, str):
            if palette is not None and c not in palette:
                report.bad(where, f"{what}: colour {c!r} is not in the palette")
            return c
        if is_vec(c, 4) and all(0 <= x <= 1 for x in c):
            return tuple(c)
        report.bad(where, f"{what}: {c!r} is neither a palette name nor [r, g, b, a] in 0..1")
        return None

    slots = []
    colours = []
    if ptype == "CUSTOM":
        raw = d.get("slots", [])
        if not isinstance(raw, list) or len(raw) < 3:
            report.bad(where, "a hand-laid board needs at least three slots")
            return None
        for i, sl in enumerate(raw):
            at = sl.get("at")
            if not is_vec(at):
                report.bad(where, f"slots[{i}].at is not a 3-vector")
                continue
            if not is_vec(sl.get("euler", [0, 0, 0])):
                report.bad(where, f"slots[{i}].euler is not a 3-vector")
            slots.append((pos[0] + at[0], pos[1] + at[1], pos[2] + at[2]))
            colours.append(colour_ok(sl.get("color"), f"slots[{i}].color"))
        scale = d.get("slotScale", 1.0)
        if kind in ("BULB", "TORUS") and abs(scale - ROUND_SCALE) > 1e-6:
            report.bad(where, f"a {kind} board's slots take the holding slot's scale "
                              f"{ROUND_SCALE}, not {scale}")
        e0 = raw[0].get("euler", [0, 0, 0])
        e2 = raw[2].get("euler", [0, 0, 0])
        if not s.get("isScrewLevel") and kind not in ("TORUS", "BULB") and e0 != e2:
            # the holding slot turns like slot 2 while its piece turns like slot 0
            report.bad(where, f"slots 0 and 2 turn differently ({e0} and {e2}); the holding "
                              "slot and its piece would not line up")
    else:
        depth = d.get("pyramidDepth")
        if not isinstance(depth, int) or depth < 2:
            report.bad(where, f"pyramidDepth {depth!r} must be a whole number of at least 2")
            return None
        step = steps.get(kind, steps.get("*"))
        slots = [(x, y, pos[2]) for x, y in builder_positions(ptype, depth, pos, step)]
        for key in ("colorList", "textColorList", "penText", "penText2"):
            lst = d.get(key)
            if not isinstance(lst, list) or len(lst) < depth:
                report.bad(where, f"{key} needs at least {depth} entries")
        for i, c in enumerate(d.get("colorList", [])[:depth]):
            colours.append(colour_ok(c, f"colorList[{i}]"))

    hold = d.get("hold", {})
    hat = hold.get("at")
    if not is_vec(hat):
        report.bad(where, "hold.at is not a 3-vector")
        return None
    colour_ok(hold.get("color", "white"), "hold.color")
    hold_p = tuple(hat)

    n = len(slots)
    everything = slots + [hold_p]
    for i, p in enumerate(everything):
        name = "the holding slot" if i == n else f"slot {i}"
        if p[1] < MIN_Y - 1e-9:
            report.bad(where, f"{name} stands at y {p[1]:.3f}, below {MIN_Y}")
    # The pyramid and square builders set their slots side by side; only hand-laid slots and
    # the holding slot are ours to space.
    gap = min((math.hypot(a[0] - b[0], a[1] - b[1]), i, j)
              for i, a in enumerate(everything) for j, b in enumerate(everything)
              if i < j and (ptype == "CUSTOM" or j == n))
    if gap[0] < MIN_GAP - 1e-9:
        names = ["the holding slot" if k == n else f"slot {k}" for k in gap[1:]]
        report.bad(where, f"{names[0]} and {names[1]} are {gap[0]:.3f} apart, under {MIN_GAP}")

    cam, euler = camera_of(level, where, report)
    worst_edge = 0.0
    if cam is not None:
        if not is_vec(cam):
            report.bad(where, f"camera position {cam!r} is not a 3-vector")
        else:
            if euler and any(abs(a) > 1e-9 for a in euler):
                report.bad(where, "the camera is turned; this check assumes it looks along +z")
            my = BOTTLE_MARGIN_Y if kind == "BOTTLE" else MARGIN
            for i, p in enumerate(everything):
                for dx, dy in ((-MARGIN, 0), (MARGIN, 0), (0, -my), (0, my)):
                    q = project((p[0] + dx, p[1] + dy, p[2]), cam)
                    name = "the holding slot" if i == n else f"slot {i}"
                    if q is None:
                        report.bad(where, f"{name} is behind the camera")
                        break
                    worst_edge = max(worst_edge, abs(q[0]), abs(q[1]))
                    if abs(q[0]) > 1 or abs(q[1]) > 1:
                        report.bad(where, f"{name} is not on screen with a margin of {MARGIN} "
                                          f"(at {q[0]:+.2f}, {q[1]:+.2f} of the half-screen)")
                        break

    if s.get("isCustomLevel"):
        mc = s.get("MoveCount")
        if not isinstance(mc, int) or mc < worst_shuffle(n):
            report.bad(where, f"MoveCount {mc!r} does not cover the worst shuffle of {n} slots "
                              f"({worst_shuffle(n)} moves)")
    distinct = {c for c in colours if c is not None}
    if verbose:
        print(f"  {where}: {ptype} {kind} slots {n} colours {len(distinct)} "
              f"budget {s.get('MoveCount')} time {s.get('MaxGameSecond')} "
              f"camera {cam} fill {worst_edge:.2f}")
    return {"type": ptype, "kind": kind, "n": n, "colours": len(distinct), "level": level}


def check_manager(where, lm, count, report, normal):
    steps, reach = lm.get("currentStepOfLevel"), lm.get("maxLevelReachs")
    for key, arr in (("currentStepOfLevel", steps), ("maxLevelReachs", reach)):
        if not isinstance(arr, list) or len(arr) < 8 or not all(isinstance(x, int) for x in arr):
            report.bad(where, f"{key} needs at least 8 whole numbers")
            return
    for c, key in enumerate(LISTS):
        lst = lm.get(key)
        if not isinstance(lst, list) or not all(isinstance(x, int) for x in lst):
            report.bad(where, f"{key} is not a list of child indexes")
            continue
        if len(lst) < reach[c] + 1:
            report.bad(where, f"{key} has {len(lst)} entries; step {reach[c]} needs "
                              f"{reach[c] + 1}")
        if not 0 <= steps[c] <= reach[c]:
            report.bad(where, f"currentStepOfLevel[{c}] = {steps[c]} is outside 0..{reach[c]}")
        for x in lst:
            if not 0 <= x < count:
                report.bad(where, f"{key} names child {x}, but there are {count} levels")
    if normal:
        if count <= PROCEDURAL_CHILD:
            report.bad(where, f"child {PROCEDURAL_CHILD} (the generated pyramid) is missing")
        for slot in range(4, 8):
            if steps[slot] < 2:
                report.bad(where, f"currentStepOfLevel[{slot}] = {steps[slot]}: a generated "
                                  "pyramid needs depth 2 or more")
            if reach[slot] < steps[slot]:
                report.bad(where, f"maxLevelReachs[{slot}] = {reach[slot]} is below the first "
                                  f"depth {steps[slot]}")


def check_coverage(where, custom, report):
    kinds = {r["kind"] for r in custom}
    for k in KINDS:
        if k not in kinds:
            report.bad(where, f"no hand-made level uses the piece kind {k}")

    def flags(r):
        s = r["level"].settings
        return (bool(s.get("isHexagonLevel")), bool(s.get("isTextPenLevel")),
                bool(s.get("isScrewLevel")))

    wanted = {
        "a hexagon level": lambda r: flags(r)[0] and not flags(r)[1],
        "a text-pen hexagon level": lambda r: flags(r)[0] and flags(r)[1],
        "a screw level": lambda r: flags(r)[2],
        "a plain custom level": lambda r: flags(r) == (False, False, False),
        "a labelled CUBE board": lambda r: r["kind"] == "CUBE" and r["type"] == "CUSTOM" and any(
            r["level"].data.get("penText", [])),
        "a BULB board": lambda r: r["kind"] == "BULB" and r["type"] == "CUSTOM",
        "a TORUS board": lambda r: r["kind"] == "TORUS" and r["type"] == "CUSTOM",
        "a PASTEL board": lambda r: r["kind"] == "PASTEL" and r["type"] == "CUSTOM",
    }
    for what, test in wanted.items():
        if not any(test(r) for r in custom):
            report.bad(where, f"the hand-made levels have no {what}")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--root", default=os.path.normpath(os.path.join(here, "..", "..")))
    ap.add_argument("--step", action="append", default=[],
                    help="builder step, SIZE or KIND=SIZE")
    ap.add_argument("--verbose", action="store_true")
    args = ap.parse_args()

    # Steps of the slot templates: cube slot and pencil pot heights, 0.9 of the hexagonal slot's
    # width and of the bottle's height, the hexagonal slot's height for the other kinds.
    steps = {"*": 1.10, "CUBE": 1.24, "HEXAGON": 1.143, "PENCIL": 1.21, "BOTTLE": 1.71}
    for item in args.step:
        kind, _, size = item.rpartition("=")
        steps[kind or "*"] = float(size)

    report = Report()
    levels_dir = os.path.join(args.root, "content", "levels")
    palette = None
    if os.path.exists(os.path.join(levels_dir, "palette.json")):
        palette = load_json(os.path.join(levels_dir, "palette.json"), report, "palette")
    defaults = {}
    if os.path.exists(os.path.join(levels_dir, "defaults.json")):
        defaults = load_json(os.path.join(levels_dir, "defaults.json"), report, "defaults") or {}

    for scene in ("normal", "challenge"):
        path = os.path.join(args.root, "content", "scenes", scene + ".json")
        where = os.path.relpath(path)
        data = load_json(path, report, where)
        if data is None:
            continue
        files = data.get("levels", [])
        if args.verbose:
            print(f"{scene}: {len(files)} levels")
        results = []
        for i, rel in enumerate(files):
            lpath = os.path.join(levels_dir, rel)
            if scene == "normal" and i == PROCEDURAL_CHILD:
                results.append(None)
                continue
            ldata = load_json(lpath, report, f"{where} levels[{i}]")
            if ldata is None:
                results.append(None)
                continue
            level = Level(ldata, defaults)
            r = check_level(lpath, level, report, palette, steps, args.verbose)
            results.append(r)
            if r is None:
                continue
            lwhere = os.path.relpath(lpath)
            secs = level.settings.get("MaxGameSecond", 0)
            if scene == "challenge":
                if not (isinstance(secs, (int, float)) and secs > 0 and secs == int(secs)):
                    report.bad(lwhere, f"MaxGameSecond {secs!r} must be a whole positive number")
            elif secs != 0:
                report.bad(lwhere, "a normal level's MaxGameSecond must be 0")
            if scene == "normal":
                if not level.settings.get("isCustomLevel"):
                    report.bad(lwhere, "a hand-made normal level needs isCustomLevel")
                if r["type"] == "CUSTOM" and not 3 <= r["colours"] <= 6:
                    report.bad(lwhere, f"{r['colours']} colours; use 3 to 6")
        check_manager(where, data.get("levelManager", {}), len(files), report,
                      scene == "normal")
        if scene == "normal":
            check_coverage(where, [r for r in results[:PROCEDURAL_CHILD] if r], report)
        elif len(files) < 12:
            report.bad(where, f"{len(files)} challenge levels; at least 12 wanted")

    for p in report.problems:
        print(p)
    print("levels: " + ("all good" if not report.problems else
                        f"{len(report.problems)} problem(s)"))
    return 1 if report.problems else 0


if __name__ == "__main__":
    sys.exit(main())
