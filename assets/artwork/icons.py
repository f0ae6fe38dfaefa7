"""Everything under assets/icons/."""

from catalog import PDF_TOOLS, SYMBOLS, TOOLS
from pieces import check_mark, conversion_pair, pencil, plane, solid_page, source_page
from svg import BRAND, DARK, PINK, ROSE, WHITE, circle, document, ellipse, f, linear, path, radial, rect, shadow, text
from symbols import symbol

RED_TILE = linear("redTile", [(0, "#FF4B50"), (1, "#D3121B")], 0, 0, 1, 1)


def red_tile(x, y, s, r):
    """The brand's rounded tile with a soft top light."""
    return (rect(x, y, s, s, "url(#redTile)", r) +
            path(f"M{f(x + r)},{f(y)} H{f(x + s - r)} Q{f(x + s)},{f(y)} {f(x + s)},{f(y + r)} V{f(y + s * 0.42)} "
                 f"Q{f(x + s * 0.5)},{f(y + s * 0.6)} {f(x)},{f(y + s * 0.38)} V{f(y + r)} Q{f(x)},{f(y)} {f(x + r)},{f(y)} Z",
                 WHITE, opacity=0.10))


def tool_icon(tool):
    return document(96, 96, conversion_pair(tool.src, tool.dst, 0, 0, 96))


def edit_tool_icon(kind):
    body = shadow(10, 10, 76, 76, 20, 8, 0.18) + red_tile(10, 8, 76, 20)
    body += symbol(kind, 48, 46, 46, WHITE, 2.3, accent="#FFD0D2")
    return document(96, 96, body, RED_TILE)


def hero_tool_icon(kind):
    body = source_page("pdf", 12, 4, 64, 80)
    body += circle(70, 70, 21, WHITE) + circle(70, 70, 17.5, DARK)
    body += symbol(kind, 70, 70, 20, WHITE, 2.4)
    return document(96, 96, body)


def glyph_icon(kind, color=DARK):
    return document(24, 24, symbol(kind, 12, 12, 24, color, 2.0))


def feature_icon(kind):
    body = (circle(40, 40, 38, "url(#featureBg)") + circle(40, 40, 37, "none", stroke=ROSE, stroke_width=2) +
            circle(40, 40, 30, WHITE, opacity=0.8))
    body += symbol(kind, 40, 40, 46, BRAND, 2.2, accent="#FF8A90")
    return document(80, 80, body, radial("featureBg", [(0, "#FFFFFF"), (1, PINK)], 0.4, 0.35, 0.7))


def social_icon(kind):
    body = circle(20, 20, 20, DARK)
    if kind == "x":
        body += text(20, 27.6, "X", 20, WHITE)
    elif kind == "in":
        body += text(20.3, 27.4, "in", 19, WHITE)
    elif kind == "play":
        body += path("M16,12.5 Q16,11 17.3,11.7 L27.2,18.7 Q28.4,20 27.2,21.3 L17.3,28.3 Q16,29 16,27.5 Z", WHITE)
    elif kind == "f":
        body += text(21.5, 31, "f", 26, WHITE)
    return document(40, 40, body)


def app_icon():
    body = red_tile(4, 4, 88, 24) + plane(50, 50, 56, WHITE, "#FFC9CC")
    return document(96, 96, body, RED_TILE)


def brand_logo():
    body = red_tile(0, 0, 40, 11) + plane(21, 20.5, 27, WHITE, "#FFC9CC")
    body += (f'<text x="49" y="28.5" font-family="Roboto" font-size="25" font-weight="bold" fill="{DARK}">'
             f'Paper<tspan fill="{BRAND}">lane</tspan></text>')
    return document(170, 40, body, RED_TILE)


def check_icon():
    return document(48, 48, circle(24, 24, 22, BRAND) + circle(24, 24, 22, "none", stroke="#FFB3B6", stroke_width=0) +
                    check_mark(24, 25, 22, WHITE, 4.4))


def quote_icon():
    def mark(x):
        return (circle(x + 11, 30, 11, BRAND) +
                path(f"M{f(x + 0.4)},30 Q{f(x + 0.4)},10 {f(x + 20)},6 L{f(x + 21)},11 Q{f(x + 9)},15 {f(x + 10)},27 Z", BRAND))
    return document(64, 48, mark(6) + mark(34))


def pdf_icon():
    body = ellipse(60, 110, 34, 5, "#7A1015", opacity=0.12) + solid_page("pdf", 22, 8, 76, 98)
    return document(120, 120, body)


def edit_pencil_icon():
    body = circle(36, 36, 34, PINK) + circle(36, 36, 34, "none", stroke=ROSE, stroke_width=2)
    body += rect(19, 50, 34, 4, BRAND, 2, opacity=0.35)
    body += pencil(36, 33, 52, angle=-45)
    return document(72, 72, body)


def build():
    out = {}
    for t in TOOLS:
        out[f"assets/icons/{t.stem}_icon"] = tool_icon(t)
    for t in PDF_TOOLS:
        kind = SYMBOLS[t.stem]
        out[f"assets/icons/{t.stem}_icon"] = edit_tool_icon(kind)
        out[f"assets/icons/pdf_{t.stem}_icon"] = hero_tool_icon(kind)
    out["assets/icons/rotate_icon_black"] = glyph_icon("rotate")
    out["assets/icons/duplication_icon"] = glyph_icon("duplicate")
    out["assets/icons/trash_icon"] = glyph_icon("trash")
    out["assets/icons/zoom_plus_icon"] = glyph_icon("zoom_in")
    out["assets/icons/zoom_minus_icon"] = glyph_icon("zoom_out")
    out["assets/icons/hand_icon"] = glyph_icon("hand")
    for i, kind in enumerate(("bolt", "devices", "window", "shield", "gift", "chip"), 1):
        out[f"assets/icons/choose_our_pdf_icon_{i}"] = feature_icon(kind)
    for i, kind in enumerate(("sync", "hd_image", "lock", "devices", "cloud_check", "share"), 1):
        out[f"assets/icons/benefits_convert_icon_{i}"] = feature_icon(kind)
    out["assets/icons/twitter_icon"] = social_icon("x")
    out["assets/icons/lenikedin_icon"] = social_icon("in")
    out["assets/icons/youtube_icon"] = social_icon("play")
    out["assets/icons/facebook_icon"] = social_icon("f")
    out["assets/icons/app_icon"] = app_icon()
    out["assets/icons/paperlane_icon"] = brand_logo()
    out["assets/icons/check_icon"] = check_icon()
    out["assets/icons/colon_icon"] = quote_icon()
    out["assets/icons/pdf_icon"] = pdf_icon()
    out["assets/icons/edit_pencil_icon"] = edit_pencil_icon()
    return out
