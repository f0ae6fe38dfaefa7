"""Small SVG building blocks shared by every picture family.

Everything here emits the subset the Qt SVG renderer understands (no clip
paths, masks or filters): shapes, gradients, groups with transforms, text.
"""

from dataclasses import dataclass

FONT = "Roboto"

BRAND = "#ED1B24"
BRIGHT = "#FE0302"
DARK = "#1B1B1B"
GREY = "#6E6E6E"
PINK = "#FFF0F1"
PINK2 = "#FFF5F5"
ROSE = "#FFD6D8"
LINE = "#E7E3E4"
WHITE = "#FFFFFF"


@dataclass(frozen=True)
class Format:
    key: str
    label: str      # short tag printed on the file
    color: str
    dark: str       # deeper shade for gradients and folds
    tint: str       # pale surface of the same hue
    glyph: str      # what the page shows: text, grid, slide, photo, pdf


FORMATS = {
    "pdf": Format("pdf", "PDF", "#ED1B24", "#B8121A", "#FFE9EA", "pdf"),
    "word": Format("word", "DOC", "#2B6BE0", "#1C4FB0", "#E7EFFD", "text"),
    "excel": Format("excel", "XLS", "#1E9A55", "#147240", "#E3F5EA", "grid"),
    "ppt": Format("ppt", "PPT", "#EC6A2C", "#C24E17", "#FDEDE4", "slide"),
    "img": Format("img", "IMG", "#7B4DE8", "#5A31BF", "#F0EAFD", "photo"),
    "jpg": Format("jpg", "JPG", "#0FA3A0", "#0A7C79", "#E0F5F4", "photo"),
    "png": Format("png", "PNG", "#9B45D9", "#7530AC", "#F4E8FB", "photo"),
    "txt": Format("txt", "TXT", "#5F6B7A", "#434C57", "#ECEFF2", "lines"),
    "scan": Format("scan", "OCR", "#B7791F", "#8C5A12", "#FBF1E0", "lines"),
}


def f(v):
    """Compact number formatting for attributes."""
    if isinstance(v, float):
        s = f"{v:.2f}".rstrip("0").rstrip(".")
        return s if s not in ("-0", "") else "0"
    return str(v)


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        out.append(f'{k.rstrip("_").replace("_", "-")}="{f(v)}"')
    return " ".join(out)


def document(w, h, body, defs=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{f(w)}" height="{f(h)}" '
            f'viewBox="0 0 {f(w)} {f(h)}">'
            + (f"<defs>{defs}</defs>" if defs else "") + body + "</svg>\n")


def rect(x, y, w, h, fill, r=0, **kw):
    return f'<rect {attrs(x=x, y=y, width=w, height=h, rx=r or None, ry=r or None, fill=fill, **kw)}/>'


def circle(cx, cy, r, fill, **kw):
    return f'<circle {attrs(cx=cx, cy=cy, r=r, fill=fill, **kw)}/>'


def ellipse(cx, cy, rx, ry, fill, **kw):
    return f'<ellipse {attrs(cx=cx, cy=cy, rx=rx, ry=ry, fill=fill, **kw)}/>'


def path(d, fill="none", **kw):
    return f'<path {attrs(d=d, fill=fill, **kw)}/>'


def line(x1, y1, x2, y2, stroke, w, **kw):
    return f'<line {attrs(x1=x1, y1=y1, x2=x2, y2=y2, stroke=stroke, stroke_width=w, stroke_linecap="round", **kw)}/>'


def stroke_path(d, color, w, **kw):
    kw.setdefault("stroke_linecap", "round")
    kw.setdefault("stroke_linejoin", "round")
    return path(d, "none", stroke=color, stroke_width=w, **kw)


def group(body, transform=None, opacity=None):
    return f'<g {attrs(transform=transform, opacity=opacity)}>{body}</g>'


def text(x, y, s, size, fill, weight="bold", anchor="middle", spacing=None, family=FONT):
    s = s.replace("&", "&amp;").replace("<", "&lt;")
    return (f'<text {attrs(x=x, y=y, font_family=family, font_size=size, font_weight=weight, fill=fill, text_anchor=anchor, letter_spacing=spacing)}>'
            f"{s}</text>")


def linear(id_, stops, x1=0, y1=0, x2=0, y2=1):
    st = "".join(f'<stop offset="{f(o)}" stop-color="{c}"' + (f' stop-opacity="{f(a)}"' if a != 1 else "") + "/>"
                 for o, c, a in (s if len(s) == 3 else (s[0], s[1], 1) for s in stops))
    return f'<linearGradient id="{id_}" x1="{f(x1)}" y1="{f(y1)}" x2="{f(x2)}" y2="{f(y2)}">{st}</linearGradient>'


def radial(id_, stops, cx=0.5, cy=0.5, r=0.5):
    st = "".join(f'<stop offset="{f(o)}" stop-color="{c}"' + (f' stop-opacity="{f(a)}"' if a != 1 else "") + "/>"
                 for o, c, a in (s if len(s) == 3 else (s[0], s[1], 1) for s in stops))
    return f'<radialGradient id="{id_}" cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}">{st}</radialGradient>'


def rounded_page(x, y, w, h, r, fold):
    """Outline of a page with a folded top-right corner."""
    return (f"M{f(x + r)},{f(y)} H{f(x + w - fold)} L{f(x + w)},{f(y + fold)} V{f(y + h - r)} "
            f"Q{f(x + w)},{f(y + h)} {f(x + w - r)},{f(y + h)} H{f(x + r)} Q{f(x)},{f(y + h)} {f(x)},{f(y + h - r)} "
            f"V{f(y + r)} Q{f(x)},{f(y)} {f(x + r)},{f(y)} Z")


def fold_path(x, y, w, fold, r):
    return (f"M{f(x + w - fold)},{f(y)} V{f(y + fold - r)} Q{f(x + w - fold)},{f(y + fold)} {f(x + w - fold + r)},{f(y + fold)} "
            f"H{f(x + w)} Z")


def shadow(x, y, w, h, r, spread=6, alpha=0.10, color="#7A1015"):
    """A soft shadow faked with stacked translucent rounded rectangles."""
    out = []
    steps = 4
    for i in range(steps):
        g = spread * (i + 1) / steps
        out.append(rect(x - g / 2, y - g / 2 + spread * 0.55, w + g, h + g, color, r + g / 2,
                        fill_opacity=alpha / steps))
    return "".join(out)
