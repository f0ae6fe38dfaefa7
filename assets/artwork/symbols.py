"""Line symbols drawn in a square box centred on (cx, cy) of side s.

Coordinates inside each symbol are written on a 24-unit grid, like common
UI icon sets, and mapped to the box by `_Grid`.
"""

from svg import circle, f, path, rect, stroke_path


class _Grid:
    def __init__(self, cx, cy, s):
        self.k = s / 24.0
        self.x0 = cx - s / 2
        self.y0 = cy - s / 2

    def p(self, x, y):
        return f"{f(self.x0 + x * self.k)},{f(self.y0 + y * self.k)}"

    def d(self, path_text):
        """Maps a path written on the 24 grid: numbers come in x,y pairs after M/L/Q/C;
        A arcs are written as 'A r sweep x,y'."""
        out = []
        toks = path_text.split()
        i = 0
        while i < len(toks):
            tok = toks[i]
            i += 1
            if tok == "A":
                r = self.n(float(toks[i]))
                out.append(f"A{f(r)},{f(r)} 0 0 {toks[i + 1]}")
                i += 2
                continue
            if tok in ("H", "V"):
                v = float(toks[i])
                i += 1
                out.append(f"{tok}{f(self.x0 + v * self.k if tok == 'H' else self.y0 + v * self.k)}")
                continue
            if "," in tok:
                x, y = tok.split(",")
                out.append(self.p(float(x), float(y)))
            else:
                out.append(tok)
        return " ".join(out)

    def n(self, v):
        return v * self.k


def _stroke(g, path_text, color, w):
    return stroke_path(g.d(path_text), color, g.n(w))


def symbol(kind, cx, cy, s, color, w=2.0, accent=None):
    g = _Grid(cx, cy, s)
    accent = accent or color
    S = lambda path_text, c=color, width=w: _stroke(g, path_text, c, width)  # noqa: E731
    if kind == "pencil":
        return (S("M 4,20 L 4.6,16.4 L 15.4,5.6 Q 16.6,4.4 17.8,5.6 L 18.4,6.2 Q 19.6,7.4 18.4,8.6 L 7.6,19.4 Z") +
                S("M 13.4,7.6 L 16.4,10.6") + S("M 4,20 H 20", accent, w * 0.8))
    if kind == "sign":
        return (S("M 3,16 Q 5,8 7,9 Q 9,10 6,16 Q 5,19 8,17 Q 11,14 12,12 Q 12,16 14,15 Q 16,14 17,13 L 21,13") +
                S("M 3,20.5 H 21", accent, w * 0.8))
    if kind == "crop":
        return (S("M 6.5,2.5 V 17.5 H 21.5") + S("M 2.5,6.5 H 17.5 V 21.5"))
    if kind == "rotate":
        return (S("M 19.5,12 A 7.5 1 12,19.5 A 7.5 1 4.5,12 A 7.5 1 12,4.5 L 16.5,4.5") +
                S("M 14,1.8 L 16.8,4.5 L 14,7.2"))
    if kind == "rotate_page":
        return (S("M 20.5,13 A 8.5 1 12,21.5 A 8.5 1 3.5,13 A 8.5 1 12,4.5 L 17,4.5") +
                S("M 14.6,2 L 17.4,4.5 L 14.6,7") +
                path(g.d("M 9.5,10 H 13.3 L 15,11.7 V 16.5 H 9.5 Z"), color))
    if kind == "duplicate":
        return (S("M 8,6 H 18 Q 20,6 20,8 V 18 Q 20,20 18,20 H 8 Q 6,20 6,18 V 8 Q 6,6 8,6 Z") +
                S("M 3,15.5 V 5.5 Q 3,3 5.5,3 H 15.5"))
    if kind == "trash":
        return (S("M 4,6.5 H 20") + S("M 9,6.5 V 4.5 Q 9,3 10.5,3 H 13.5 Q 15,3 15,4.5 V 6.5") +
                S("M 6,6.5 L 7,19 Q 7.2,21 9.2,21 H 14.8 Q 16.8,21 17,19 L 18,6.5") +
                S("M 10.2,10.5 V 17") + S("M 13.8,10.5 V 17"))
    if kind in ("zoom_in", "zoom_out"):
        out = S("M 10.5,3.5 A 7 1 17.5,10.5 A 7 1 10.5,17.5 A 7 1 3.5,10.5 A 7 1 10.5,3.5 Z") + S("M 15.6,15.6 L 20.5,20.5")
        out += S("M 7.5,10.5 H 13.5")
        if kind == "zoom_in":
            out += S("M 10.5,7.5 V 13.5")
        return out
    if kind == "hand":
        fingers = [(8.2, 4.8, 12.8), (11.4, 3.2, 12.2), (14.6, 4.2, 12.4), (17.6, 6.6, 13.2)]
        out = "".join(S(f"M {x},{top} V {bottom}", color, 2.7) for x, top, bottom in fingers)
        palm = g.d("M 6.9,12 V 15.5 Q 6.9,21.5 12.6,21.5 H 13.4 Q 18.9,21.5 18.9,15.5 V 11 H 6.9 Z")
        out += path(palm, color)
        out += S("M 6.9,15.8 L 4.6,12.6 Q 3.6,11.2 4.8,10.6 Q 5.8,10.2 6.8,11.4 L 7.2,12", color, 2.4)
        return out
    if kind == "merge":
        return (S("M 3,4 H 9 V 10 H 3 Z") + S("M 15,4 H 21 V 10 H 15 Z") + S("M 6,10 V 13 Q 6,15 8,15 H 16 Q 18,15 18,13 V 10") +
                S("M 12,15 V 21") + S("M 9,18.5 L 12,21.5 L 15,18.5", accent))
    if kind == "split":
        return (S("M 9,3 H 15 V 9 H 9 Z") + S("M 12,9 V 12") + S("M 6,17 V 14 Q 6,12 8,12 H 16 Q 18,12 18,14 V 17") +
                S("M 3.5,15 L 6,17.8 L 8.5,15", accent) + S("M 15.5,15 L 18,17.8 L 20.5,15", accent) + S("M 4,21 H 20"))
    if kind == "compress":
        return (S("M 12,2.5 V 9") + S("M 8.5,5.5 L 12,9 L 15.5,5.5", accent) + S("M 4,12 H 20") +
                S("M 12,21.5 V 15") + S("M 8.5,18.5 L 12,15 L 15.5,18.5", accent))
    if kind == "lock_outline":
        return (S("M 8,10 V 7.5 Q 8,3.5 12,3.5 Q 16,3.5 16,7.5 V 10") +
                S("M 6.5,10 H 17.5 Q 19,10 19,11.5 V 19.5 Q 19,21 17.5,21 H 6.5 Q 5,21 5,19.5 V 11.5 Q 5,10 6.5,10 Z") +
                S("M 12,14 V 17.5", accent))
    if kind == "unlock":
        return (S("M 8,10 V 7.5 Q 8,3.5 12,3.5 Q 15.2,3.5 15.9,6.2") +
                S("M 6.5,10 H 17.5 Q 19,10 19,11.5 V 19.5 Q 19,21 17.5,21 H 6.5 Q 5,21 5,19.5 V 11.5 Q 5,10 6.5,10 Z") +
                S("M 12,14 V 17.5", accent))
    if kind == "check":
        return S("M 5,12.5 L 10,17.5 L 19.5,7")
    if kind == "bolt":
        return path(g.d("M 13.5,2 L 5,13.5 H 11 L 10,22 L 19,10 H 13 Z"), color)
    if kind == "shield":
        return (path(g.d("M 12,2 L 20,5 V 11 Q 20,18.5 12,22 Q 4,18.5 4,11 V 5 Z"), color) +
                _stroke(g, "M 8.5,12 L 11,14.5 L 15.8,9.5", accent, 2.2))
    if kind == "lock":
        return (S("M 8,10 V 7.5 Q 8,3.5 12,3.5 Q 16,3.5 16,7.5 V 10", color, 2.2) +
                path(g.d("M 6.5,10 H 17.5 Q 19,10 19,11.5 V 19.5 Q 19,21 17.5,21 H 6.5 Q 5,21 5,19.5 V 11.5 Q 5,10 6.5,10 Z"), color) +
                circle(*_xy(g, 12, 14.8), g.n(1.6), accent) + _stroke(g, "M 12,15.5 V 17.6", accent, 1.6))
    if kind == "devices":
        return (S("M 3,16 V 6 Q 3,4.5 4.5,4.5 H 17.5 Q 19,4.5 19,6 V 8") + S("M 1.5,18.5 H 13") +
                path(g.d("M 15.5,9.5 H 21 Q 22.5,9.5 22.5,11 V 19.5 Q 22.5,21 21,21 H 15.5 Q 14,21 14,19.5 V 11 Q 14,9.5 15.5,9.5 Z"),
                     color) + circle(*_xy(g, 18.25, 19), g.n(0.7), accent))
    if kind == "window":
        return (S("M 4.5,4 H 19.5 Q 21,4 21,5.5 V 16.5 Q 21,18 19.5,18 H 4.5 Q 3,18 3,16.5 V 5.5 Q 3,4 4.5,4 Z") +
                S("M 3,8 H 21") + circle(*_xy(g, 5.6, 6), g.n(0.7), color) + circle(*_xy(g, 7.8, 6), g.n(0.7), color) +
                path(g.d("M 12,11 L 19.5,14.2 L 16.2,15.4 L 18.6,19.3 L 16.9,20.3 L 14.6,16.5 L 12.4,18.8 Z"), accent,
                     stroke="#FFFFFF", stroke_width=g.n(0.9), stroke_linejoin="round"))
    if kind == "gift":
        return (path(g.d("M 4,10.5 H 20 V 19.5 Q 20,21 18.5,21 H 5.5 Q 4,21 4,19.5 Z"), color) +
                path(g.d("M 3,7 H 21 V 10.5 H 3 Z"), color) +
                rect(*_xy(g, 10.8, 7), g.n(2.4), g.n(14), accent) +
                S("M 12,7 Q 8,1.5 6.5,4 Q 5.6,6 12,7 Q 18.4,6 17.5,4 Q 16,1.5 12,7", color, 1.8))
    if kind == "chip":
        out = path(g.d("M 7.5,6 H 16.5 Q 18,6 18,7.5 V 16.5 Q 18,18 16.5,18 H 7.5 Q 6,18 6,16.5 V 7.5 Q 6,6 7.5,6 Z"), color)
        for t in (9.5, 12, 14.5):
            out += S(f"M {t},2.5 V 5") + S(f"M {t},19 V 21.5") + S(f"M 2.5,{t} H 5") + S(f"M 19,{t} H 21.5")
        out += path(g.d("M 12,8.4 Q 12.5,11.5 15.6,12 Q 12.5,12.5 12,15.6 Q 11.5,12.5 8.4,12 Q 11.5,11.5 12,8.4 Z"), accent)
        return out
    if kind == "sync":
        return (S("M 4.5,11 Q 5.5,4.5 12,4.5 Q 16.2,4.5 18.6,7.8") + S("M 19.2,3.8 V 8.4 H 14.6") +
                S("M 19.5,13 Q 18.5,19.5 12,19.5 Q 7.8,19.5 5.4,16.2") + S("M 4.8,20.2 V 15.6 H 9.4"))
    if kind == "hd_image":
        return (S("M 5,4 H 19 Q 21,4 21,6 V 18 Q 21,20 19,20 H 5 Q 3,20 3,18 V 6 Q 3,4 5,4 Z") +
                path(g.d("M 3.8,18.6 L 9,12 L 12.5,16 L 15,13.2 L 20.2,18.6 Z"), color) +
                path(g.d("M 15.5,6 Q 15.9,8.1 18,8.5 Q 15.9,8.9 15.5,11 Q 15.1,8.9 13,8.5 Q 15.1,8.1 15.5,6 Z"), accent))
    if kind == "cloud_check":
        return (path(g.d("M 7,19 Q 2.5,19 2.5,14.8 Q 2.5,11 6.4,10.6 Q 7.2,5 12.5,5 Q 17.4,5 18.2,10 Q 21.5,10.6 21.5,14.4 "
                         "Q 21.5,19 17,19 Z"), color) +
                _stroke(g, "M 8.8,13.6 L 11.2,16 L 15.6,11.4", accent, 2.2))
    if kind == "share":
        return (S("M 7,12 L 17,6") + S("M 7,12 L 17,18") +
                circle(*_xy(g, 6, 12), g.n(3), color) + circle(*_xy(g, 18, 5.5), g.n(3), color) +
                circle(*_xy(g, 18, 18.5), g.n(3), accent))
    if kind == "upload":
        return (path(g.d("M 7,19 Q 2.5,19 2.5,14.8 Q 2.5,11 6.4,10.6 Q 7.2,5 12.5,5 Q 17.4,5 18.2,10 Q 21.5,10.6 21.5,14.4 "
                         "Q 21.5,19 17,19 Z"), color) +
                _stroke(g, "M 12,17 V 10.5 M 9.3,13 L 12,10.3 L 14.7,13", accent, 2.0))
    if kind == "gear":
        out = ""
        import math
        for i in range(8):
            a = i * math.pi / 4
            out += stroke_path(f"M{_pt(g, 12 + 6.2 * math.cos(a), 12 + 6.2 * math.sin(a))} "
                               f"L{_pt(g, 12 + 9.2 * math.cos(a), 12 + 9.2 * math.sin(a))}", color, g.n(3.6), stroke_linecap="butt")
        out += circle(*_xy(g, 12, 12), g.n(6.8), color) + circle(*_xy(g, 12, 12), g.n(2.8), accent)
        return out
    if kind == "download":
        return (S("M 12,3.5 V 15") + S("M 7,10.5 L 12,15.5 L 17,10.5") + S("M 4,19.5 H 20"))
    if kind == "phone":
        return (S("M 8,2.5 H 16 Q 18,2.5 18,4.5 V 19.5 Q 18,21.5 16,21.5 H 8 Q 6,21.5 6,19.5 V 4.5 Q 6,2.5 8,2.5 Z", color, 1.6) +
                S("M 10.5,18.6 H 13.5", color, 1.4))
    if kind == "monitor":
        return (S("M 4,4.5 H 20 Q 21.5,4.5 21.5,6 V 15 Q 21.5,16.5 20,16.5 H 4 Q 2.5,16.5 2.5,15 V 6 Q 2.5,4.5 4,4.5 Z", color, 1.6) +
                S("M 12,16.5 V 20 M 8,20.5 H 16", color, 1.6))
    if kind == "laptop":
        return (S("M 5,5.5 H 19 Q 20,5.5 20,6.5 V 15.5 H 4 V 6.5 Q 4,5.5 5,5.5 Z", color, 1.6) +
                S("M 1.8,18.5 H 22.2 L 20.6,15.6 H 3.4 Z", color, 1.6))
    raise KeyError(kind)


def _xy(g, x, y):
    return (g.x0 + x * g.k, g.y0 + y * g.k)


def _pt(g, x, y):
    return g.p(x, y)
