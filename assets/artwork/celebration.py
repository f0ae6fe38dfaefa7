"""The success animation: a check mark badge that pops while confetti bursts
around it. Two seconds at 30 frames per second, made to loop seamlessly (the
badge rests at its normal size at both ends and every piece is gone before
the last frame)."""

import json
import math
import random

W = H = 240
FPS = 30
FRAMES = 60
CENTER = (W / 2, H / 2)

EASE_OUT = {"o": {"x": [0.2], "y": [0.8]}, "i": {"x": [0.3], "y": [1]}}
EASE_IN_OUT = {"o": {"x": [0.42], "y": [0]}, "i": {"x": [0.58], "y": [1]}}

COLOURS = ["#ED1B24", "#FE0302", "#FFB4B4", "#2B6BE0", "#1E9A55", "#EC6A2C", "#7B4DE8", "#FFC83D"]


def rgba(hex_):
    return [int(hex_[i:i + 2], 16) / 255 for i in (1, 3, 5)] + [1]


def static(v):
    return {"a": 0, "k": v}


def animated(keys, ease=EASE_OUT):
    """keys: list of (frame, value). Written in the explicit start/end form that
    every player understands."""
    out = []
    for (t, v), (_t2, v2) in zip(keys, keys[1:]):
        v = v if isinstance(v, list) else [v]
        v2 = v2 if isinstance(v2, list) else [v2]
        k = {"t": t, "s": v, "e": v2}
        k.update(ease)
        out.append(k)
    out.append({"t": keys[-1][0]})
    return {"a": 1, "k": out}


def transform(p=None, s=None, r=None, o=None):
    return {
        "o": o or static(100),
        "r": r or static(0),
        "p": p or static([CENTER[0], CENTER[1], 0]),
        "a": static([0, 0, 0]),
        "s": s or static([100, 100, 100]),
    }


def group_tr():
    return {"ty": "tr", "p": static([0, 0]), "a": static([0, 0]), "s": static([100, 100]), "r": static(0),
            "o": static(100), "sk": static(0), "sa": static(0)}


def layer(ind, name, shapes, ks):
    return {"ddd": 0, "ind": ind, "ty": 4, "nm": name, "sr": 1, "ks": ks, "ao": 0, "shapes": shapes,
            "ip": 0, "op": FRAMES, "st": 0, "bm": 0}


def fill(hex_, opacity=100):
    return {"ty": "fl", "c": static(rgba(hex_)), "o": static(opacity), "r": 1}


def stroke(hex_, width, opacity=100):
    return {"ty": "st", "c": static(rgba(hex_)), "o": static(opacity), "w": static(width), "lc": 2, "lj": 2}


def ellipse(size):
    return {"ty": "el", "p": static([0, 0]), "s": static([size, size]), "d": 1}


def rect(w, h, r):
    return {"ty": "rc", "p": static([0, 0]), "s": static([w, h]), "r": static(r), "d": 1}


def build():
    layers = []
    pop = [(0, [100, 100, 100]), (5, [112, 112, 100]), (13, [96, 96, 100]), (20, [100, 100, 100]),
           (FRAMES - 1, [100, 100, 100])]

    check_path = {"ty": "sh", "ks": static({"i": [[0, 0]] * 3, "o": [[0, 0]] * 3,
                                             "v": [[-22, 1], [-7, 16], [22, -15]], "c": False})}
    layers.append(layer(1, "check", [
        {"ty": "gr", "nm": "mark", "it": [check_path, stroke("#FFFFFF", 11), group_tr()]},
    ], transform(s=animated(pop))))
    layers.append(layer(2, "badge", [
        {"ty": "gr", "nm": "disc", "it": [ellipse(96), fill("#ED1B24"), group_tr()]},
        {"ty": "gr", "nm": "halo", "it": [ellipse(122), fill("#ED1B24", 14), group_tr()]},
    ], transform(s=animated(pop))))
    layers.append(layer(3, "ring", [
        {"ty": "gr", "nm": "ring", "it": [ellipse(100), stroke("#ED1B24", 4), group_tr()]},
    ], transform(s=animated([(2, [90, 90, 100]), (26, [205, 205, 100])]),
                 o=animated([(0, 0), (2, 70), (26, 0)]))))

    rnd = random.Random(7)
    pieces = 18
    for i in range(pieces):
        angle = (i / pieces) * 2 * math.pi + rnd.uniform(-0.15, 0.15)
        dist = rnd.uniform(70, 90)
        start = 3 + (i % 3)
        peak = start + rnd.randint(12, 16)
        end = FRAMES - 1 - rnd.randint(0, 6)
        x0, y0 = CENTER[0] + 40 * math.cos(angle), CENTER[1] + 40 * math.sin(angle)
        x1, y1 = CENTER[0] + dist * math.cos(angle), CENTER[1] + dist * math.sin(angle)
        x2, y2 = x1 + rnd.uniform(-8, 8), y1 + rnd.uniform(14, 22)   # drifting down as it fades
        colour = COLOURS[i % len(COLOURS)]
        if i % 3 == 0:
            shape = ellipse(rnd.uniform(11, 14))
        elif i % 3 == 1:
            shape = rect(rnd.uniform(8, 10), rnd.uniform(16, 20), 2.5)
        else:
            shape = {"ty": "sr", "sy": 1, "d": 1, "pt": static(5), "p": static([0, 0]), "r": static(0),
                     "ir": static(4.4), "is": static(0), "or": static(10), "os": static(0)}
        ks = transform(
            p=animated([(start, [x0, y0, 0]), (peak, [x1, y1, 0]), (end, [x2, y2, 0])]),
            r=animated([(start, 0), (end, rnd.choice([-1, 1]) * rnd.uniform(180, 420))], EASE_IN_OUT),
            s=animated([(start, [30, 30, 100]), (start + 6, [100, 100, 100]), (end, [70, 70, 100])]),
            o=animated([(0, 0), (start, 0), (start + 2, 100), (peak + 14, 100), (end, 0)]),
        )
        layers.append(layer(10 + i, f"confetti {i + 1}", [
            {"ty": "gr", "nm": "piece", "it": [shape, fill(colour), group_tr()]},
        ], ks))

    # layers draw top first: check above badge above ring above confetti
    return json.dumps({"v": "5.7.4", "fr": FPS, "ip": 0, "op": FRAMES, "w": W, "h": H, "nm": "celebration",
                       "ddd": 0, "assets": [], "layers": layers}, separators=(",", ":")) + "\n"
