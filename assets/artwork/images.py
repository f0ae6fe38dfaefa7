"""Everything under assets/images/."""

import math
import random

from catalog import PDF_TOOLS, SYMBOLS, TOOLS
from icons import RED_TILE, red_tile
from pieces import arrow_badge, check_mark, conversion_pair, dots_grid, file_page, pencil, plane, solid_page, sparkle
from svg import (BRAND, DARK, GREY, LINE, PINK, PINK2, ROSE, WHITE, FORMATS, circle, document, ellipse, f,
                 group, line, linear, path, radial, rect, shadow, stroke_path, text)
from symbols import symbol


def _two_tone_label(cx, y, words, size, color=BRAND):
    a, b = words
    return (f'<text x="{f(cx)}" y="{f(y)}" font-family="Roboto" font-size="{f(size)}" font-weight="bold" '
            f'text-anchor="middle" fill="{DARK}">{a} <tspan fill="{GREY}" font-weight="normal">To</tspan> '
            f'<tspan fill="{color}">{b}</tspan></text>')


# ---- tool cards (200 : 147) ----

def tool_card(tool):
    w, h = 400, 294
    dst = FORMATS[tool.dst]
    defs = linear("cardBg", [(0, WHITE), (1, dst.tint)], 0, 0, 0.4, 1)
    body = rect(0, 0, w, h, "url(#cardBg)", 22)
    body += rect(1, 1, w - 2, h - 2, "none", 21, stroke=LINE, stroke_width=2)
    body += circle(w / 2, 114, 100, WHITE, opacity=0.9) + circle(w / 2, 114, 100, "none", stroke=dst.tint, stroke_width=10)
    body += dots_grid(30, 28, 4, 3, 14, 2.6, dst.color, 0.22) + dots_grid(w - 72, 150, 4, 3, 14, 2.6, dst.color, 0.22)
    body += sparkle(320, 46, 9, dst.color, 0.55) + sparkle(82, 182, 6, dst.color, 0.45)
    body += conversion_pair(tool.src, tool.dst, w / 2 - 88, 26, 176)
    body += _two_tone_label(w / 2, 266, tool.label, 31, dst.color)
    return document(w, h, body, defs)


# ---- wide backgrounds ----

def _blob(cx, cy, r, color, opacity, seed):
    rnd = random.Random(seed)
    pts = []
    n = 7
    for i in range(n):
        a = 2 * math.pi * i / n
        rr = r * (0.82 + 0.3 * rnd.random())
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    d = f"M{f((pts[0][0] + pts[1][0]) / 2)},{f((pts[0][1] + pts[1][1]) / 2)} "
    for i in range(n):
        p1 = pts[(i + 1) % n]
        p2 = pts[(i + 2) % n]
        d += f"Q{f(p1[0])},{f(p1[1])} {f((p1[0] + p2[0]) / 2)},{f((p1[1] + p2[1]) / 2)} "
    return path(d + "Z", color, opacity=opacity)


def hero_bg():
    w, h = 1920, 800
    defs = (linear("heroSky", [(0, "#FFFFFF"), (0.55, PINK2), (1, "#FFE4E6")], 0, 0, 1, 1) +
            radial("heroGlow", [(0, "#FFD3D6", 0.9), (1, "#FFD3D6", 0)], 0.5, 0.5, 0.5))
    body = rect(0, 0, w, h, "url(#heroSky)")
    body += ellipse(1500, 360, 620, 520, "url(#heroGlow)")
    body += _blob(1580, 120, 260, "#FFE1E3", 0.8, 1) + _blob(1760, 700, 220, "#FFD6D9", 0.55, 2)
    body += _blob(120, 760, 200, "#FFE8EA", 0.9, 3)
    body += path(f"M0,{h * 0.78} C{w * 0.25},{h * 0.64} {w * 0.55},{h * 0.98} {w},{h * 0.72} V{h} H0 Z", WHITE, opacity=0.7)
    body += path(f"M0,{h * 0.86} C{w * 0.3},{h * 0.74} {w * 0.6},{h * 1.02} {w},{h * 0.84} V{h} H0 Z", WHITE, opacity=0.8)
    body += dots_grid(80, 90, 6, 4, 22, 3, BRAND, 0.16) + dots_grid(1750, 300, 5, 6, 22, 3, BRAND, 0.12)
    body += circle(980, 90, 10, "none", stroke=BRAND, stroke_width=3, opacity=0.25)
    body += circle(240, 520, 14, "none", stroke=BRAND, stroke_width=3, opacity=0.2)
    body += sparkle(860, 700, 16, BRAND, 0.25) + sparkle(1320, 80, 12, BRAND, 0.3)
    return document(w, h, body, defs)


def convert_hero_bg():
    w, h = 1920, 640
    defs = linear("cvSky", [(0, PINK2), (0.5, WHITE), (1, PINK)], 0, 0, 1, 0.6)
    body = rect(0, 0, w, h, "url(#cvSky)")
    body += _blob(80, 40, 240, "#FFE3E5", 0.8, 4) + _blob(1860, 560, 260, "#FFE0E2", 0.8, 5)
    body += circle(1700, 120, 150, "none", stroke="#FFD3D6", stroke_width=2, opacity=0.8)
    body += circle(1700, 120, 110, "none", stroke="#FFD3D6", stroke_width=2, opacity=0.6)
    body += circle(240, 540, 120, "none", stroke="#FFD3D6", stroke_width=2, opacity=0.7)
    body += dots_grid(1460, 440, 7, 4, 22, 3, BRAND, 0.12) + dots_grid(300, 80, 7, 4, 22, 3, BRAND, 0.1)
    body += sparkle(520, 560, 12, BRAND, 0.22) + sparkle(1420, 60, 10, BRAND, 0.22)
    return document(w, h, body, defs)


def choose_bg():
    w, h = 1920, 1080
    defs = linear("chSky", [(0, WHITE), (1, PINK2)], 0, 0, 0, 1)
    body = rect(0, 0, w, h, "url(#chSky)")
    for i in range(5):
        y = 180 + i * 36
        body += stroke_path(f"M-20,{y} C480,{y - 120} 900,{y + 140} 1940,{y - 40}", "#FFD9DC", 2, opacity=0.7 - i * 0.1)
    for i in range(4):
        y = 900 + i * 34
        body += stroke_path(f"M-20,{y} C600,{y + 100} 1200,{y - 140} 1940,{y + 20}", "#FFD9DC", 2, opacity=0.6 - i * 0.1)
    body += _blob(1800, 520, 240, "#FFE6E8", 0.8, 6) + _blob(100, 620, 200, "#FFE6E8", 0.8, 7)
    body += dots_grid(60, 420, 5, 5, 22, 3, BRAND, 0.1) + dots_grid(1760, 80, 5, 5, 22, 3, BRAND, 0.1)
    return document(w, h, body, defs)


def promo_bg():
    w, h = 1920, 900
    defs = (linear("prSky", [(0, "#FFF7F7"), (0.6, "#FFE9EB"), (1, "#FFD7DA")], 0, 0, 1, 1) +
            radial("prGlow", [(0, WHITE, 0.95), (1, WHITE, 0)], 0.5, 0.5, 0.5))
    body = rect(0, 0, w, h, "url(#prSky)")
    body += circle(1500, 450, 420, "#FFCDD1", opacity=0.45) + circle(1500, 450, 300, "#FFDADD", opacity=0.6)
    body += circle(1500, 450, 520, "none", stroke="#FFC2C6", stroke_width=2, opacity=0.6)
    body += ellipse(500, 400, 700, 380, "url(#prGlow)")
    body += dots_grid(40, 40, 8, 4, 24, 3, BRAND, 0.1) + dots_grid(1100, 760, 8, 4, 24, 3, BRAND, 0.12)
    body += sparkle(1130, 160, 16, BRAND, 0.35) + sparkle(1860, 780, 12, BRAND, 0.3)
    return document(w, h, body, defs)


# ---- how-it-works banners (115 : 91) ----

def _banner_frame(defs_id, tint):
    w, h = 575, 455
    defs = radial(defs_id, [(0, WHITE), (0.7, tint), (1, tint)], 0.5, 0.45, 0.62)
    body = rect(0, 0, w, h, "#FFFFFF", 28) + _blob(w / 2, h / 2 - 4, 205, f"url(#{defs_id})", 1, 9)
    body += dots_grid(36, 40, 5, 4, 16, 3, BRAND, 0.18) + dots_grid(w - 104, h - 96, 5, 4, 16, 3, BRAND, 0.18)
    body += sparkle(500, 70, 13, BRAND, 0.5) + sparkle(70, 380, 10, BRAND, 0.4)
    return w, h, defs, body


def _progress_pill(cx, y, width, label, fill_frac=0.72):
    body = shadow(cx - width / 2, y, width, 48, 24, 10, 0.12)
    body += rect(cx - width / 2, y, width, 48, WHITE, 24)
    if fill_frac < 1:
        body += circle(cx - width / 2 + 26, y + 24, 14, BRAND) + symbol("sync", cx - width / 2 + 26, y + 24, 18, WHITE, 2.4)
    else:
        body += circle(cx - width / 2 + 26, y + 24, 14, BRAND) + check_mark(cx - width / 2 + 26, y + 24.5, 13, WHITE, 3)
    body += text(cx - width / 2 + 50, y + 21, label, 13, DARK, anchor="start")
    bx, bw = cx - width / 2 + 50, width - 72
    body += rect(bx, y + 29, bw, 7, "#FBE3E4", 3.5) + rect(bx, y + 29, bw * fill_frac, 7, BRAND, 3.5)
    return body


def conversion_banner(tool):
    src, dst = FORMATS[tool.src], FORMATS[tool.dst]
    w, h, defs, body = _banner_frame("bnGlow", "#FFE3E5")
    body += group(shadow(0, 0, 150, 196, 16, 16, 0.16) + solid_page(tool.src, 0, 0, 150, 196),
                  transform="translate(78 112) rotate(-6 75 98)")
    body += shadow(330, 96, 170, 222, 18, 16, 0.16) + file_page(tool.dst, 330, 90, 170, 222)
    # the hand-off: a dashed arc with the conversion badge on top
    body += stroke_path("M214,168 Q287,96 336,150", BRAND, 4, stroke_dasharray="2 10", opacity=0.8)
    body += circle(282, 212, 34, WHITE) + arrow_badge(282, 212, 28, BRAND)
    body += _progress_pill(w / 2, 352, 300, f"{tool.label[0]} to {tool.label[1]} · Converting", 0.74)
    body += circle(470, 80, 16, dst.color, opacity=0.9) + circle(112, 96, 9, src.color, opacity=0.8)
    return document(w, h, body, defs)


def _big_pdf_page(x, y, w, h):
    body = shadow(x, y + 4, w, h, 16, 16, 0.16)
    body += rect(x, y, w, h, WHITE, 16, stroke=LINE, stroke_width=2)
    body += rect(x + 24, y + 28, w * 0.46, 14, BRAND, 7)
    body += rect(x + w - 66, y + 22, 46, 24, BRAND, 7) + text(x + w - 43, y + 39, "PDF", 13, WHITE)
    for i, frac in enumerate((0.82, 0.9, 0.7, 0.86, 0.6)):
        body += rect(x + 24, y + 62 + i * 24, (w - 48) * frac, 10, "#F1E6E7", 5)
    return body


def edit_banner(stem):
    w, h, defs, body = _banner_frame("edGlow", "#FFE3E5")
    px, py, pw, ph = 170, 74, 236, 300
    if stem == "rotate":
        px, py, pw, ph = 186, 100, 204, 260
        body += group(_big_pdf_page(px, py, pw, ph), transform=f"rotate(12 {px + pw / 2} {py + ph / 2})")
        body += stroke_path("M128,150 Q170,52 318,50", BRAND, 8)
        body += path("M312,30 L346,50 L312,72 Z", BRAND)
        body += circle(470, 318, 42, BRAND) + symbol("rotate", 470, 318, 44, WHITE, 2.4)
    else:
        body += _big_pdf_page(px, py, pw, ph)
    if stem == "edit":
        body += rect(px + 24, py + 200, 170, 44, "#FFF0F1", 8, stroke=BRAND, stroke_width=2, stroke_dasharray="6 5")
        body += text(px + 36, py + 229, "Your text here", 18, DARK, weight="normal", anchor="start")
        body += rect(px + 176, py + 208, 2.5, 28, BRAND)
        body += group(pencil(0, 0, 120, angle=-45), transform="translate(440 140)")
        body += shadow(392, 212, 132, 44, 12, 8, 0.12) + rect(392, 208, 132, 44, WHITE, 12, stroke=LINE, stroke_width=1.5)
        body += text(414, 238, "T", 20, DARK) + rect(430, 216, 36, 28, PINK, 8)
        body += symbol("pencil", 448, 230, 22, BRAND, 2.2) + symbol("rotate", 494, 230, 22, DARK, 2.2)
    elif stem == "sign":
        body += stroke_path(f"M{px + 34},{py + 236} Q{px + 50},{py + 180} {px + 70},{py + 196} Q{px + 86},{py + 212} {px + 66},{py + 246} "
                            f"Q{px + 60},{py + 262} {px + 84},{py + 244} Q{px + 104},{py + 226} {px + 114},{py + 212} "
                            f"Q{px + 112},{py + 242} {px + 130},{py + 236} Q{px + 150},{py + 228} {px + 200},{py + 224}", "#1D3FA8", 4)
        body += line(px + 28, py + 262, px + 208, py + 262, GREY, 2, opacity=0.6)
        body += group(pencil(0, 0, 110, body="#2E2E2E", tip="#C9CED6", band=BRAND, angle=-30),
                      transform=f"translate({px + 236} {py + 176})")
    elif stem == "crop":
        cx0, cy0, cx1, cy1 = px + 28, py + 44, px + pw - 30, py + ph - 50
        body += rect(cx0, cy0, cx1 - cx0, cy1 - cy0, BRAND, 0, fill_opacity=0.06, stroke=BRAND, stroke_width=3,
                     stroke_dasharray="10 6")
        for (x, y, dx, dy) in ((cx0, cy0, 1, 1), (cx1, cy0, -1, 1), (cx0, cy1, 1, -1), (cx1, cy1, -1, -1)):
            body += stroke_path(f"M{x},{y + 26 * dy} V{y} H{x + 26 * dx}", BRAND, 7)
        body += circle(470, 330, 42, BRAND) + symbol("crop", 470, 330, 46, WHITE, 2.4)
    elif stem == "merge":
        body += group(_big_pdf_page(px, py, pw, ph), transform=f"translate(-70 24) rotate(-8 {px + pw / 2} {py + ph / 2})")
        body += circle(470, 330, 42, BRAND) + symbol("merge", 470, 330, 46, WHITE, 2.4)
    elif stem == "split":
        body += group(_big_pdf_page(px, py, pw, ph), transform=f"translate(80 30) rotate(8 {px + pw / 2} {py + ph / 2})")
        body += circle(470, 330, 42, BRAND) + symbol("split", 470, 330, 46, WHITE, 2.4)
    elif stem in ("compress", "protect", "unlock"):
        body += circle(470, 318, 42, BRAND) + symbol(SYMBOLS[stem], 470, 318, 46, WHITE, 2.4)
    caption = {"edit": "Changes saved", "sign": "Signature added", "crop": "Margins trimmed", "rotate": "Pages rotated",
               "merge": "Files merged", "split": "Pages split", "compress": "Size reduced",
               "protect": "Password set", "unlock": "Password removed"}
    body += _progress_pill(w / 2, 388, 260, caption[stem], 1.0)
    return document(w, h, body, defs)


def pdf_doc_excel():
    w, h, defs, body = _banner_frame("pdeGlow", "#FFE3E5")
    body += group(shadow(0, 0, 140, 182, 16, 14, 0.14) + file_page("word", 0, 0, 140, 182),
                  transform="translate(44 150) rotate(-10 70 91)")
    body += group(shadow(0, 0, 140, 182, 16, 14, 0.14) + file_page("excel", 0, 0, 140, 182),
                  transform="translate(398 150) rotate(10 70 91)")
    body += shadow(196, 86, 184, 240, 18, 18, 0.2) + file_page("pdf", 196, 80, 184, 240)
    body += circle(166, 110, 30, WHITE) + arrow_badge(166, 110, 25, BRAND)
    body += circle(410, 110, 30, WHITE) + group(arrow_badge(0, 0, 25, BRAND), transform="translate(410 110) rotate(180)")
    body += _progress_pill(w / 2, 372, 300, "3 files converted", 1.0)
    return document(w, h, body, defs)


# ---- strips ----

def convert_from_banner():
    w, h = 1056, 175
    defs = linear("cfBg", [(0, PINK2), (1, PINK)], 0, 0, 1, 0)
    body = rect(0, 0, w, h, "url(#cfBg)", 24)
    steps = [("upload", "Upload", "Pick or drop your file"), ("gear", "Convert", "We process it in seconds"),
             ("download", "Download", "Save the converted file")]
    xs = [176, 528, 880]
    for i, (kind, title, sub) in enumerate(steps):
        cx = xs[i]
        body += circle(cx - 96, 88, 46, WHITE) + circle(cx - 96, 88, 46, "none", stroke=ROSE, stroke_width=3)
        body += circle(cx - 96, 88, 34, BRAND)
        body += symbol(kind, cx - 96, 88, 38, WHITE, 2.0, accent=BRAND)
        body += circle(cx - 60, 52, 13, DARK) + text(cx - 60, 57.5, str(i + 1), 15, WHITE)
        body += text(cx - 34, 84, title, 24, DARK, anchor="start")
        body += text(cx - 34, 110, sub, 15, GREY, weight="normal", anchor="start")
        if i < 2:
            ax = cx + 150
            body += stroke_path(f"M{ax},88 H{ax + 44}", BRAND, 3, stroke_dasharray="1 8", opacity=0.8)
            body += stroke_path(f"M{ax + 44},80 L{ax + 52},88 L{ax + 44},96", BRAND, 3)
    return document(w, h, body, defs)


def smart_banner():
    w, h = 6000, 277
    items = [(t.stem, t.src, t.dst, f"{t.label[0]} To {t.label[1]}") for t in TOOLS]
    items += [(t.stem, None, None, t.label) for t in PDF_TOOLS]
    body = ""
    defs = RED_TILE
    slot = w / len(items)
    for i, (stem, src, dst, label) in enumerate(items):
        x = i * slot + 10
        cw, ch, y = slot - 20, 217, 30
        body += rect(x, y, cw, ch, "#1E1E1E", 26) + rect(x, y, cw, ch, "none", 26, stroke="#333333", stroke_width=2)
        if src:
            body += conversion_pair(src, dst, x + cw / 2 - 60, y + 22, 120)
        else:
            kind = SYMBOLS[stem]
            body += red_tile(x + cw / 2 - 46, y + 30, 92, 24) + symbol(kind, x + cw / 2, y + 76, 54, WHITE, 2.3,
                                                                      accent="#FFD0D2")
        body += text(x + cw / 2, y + 182, label, 23, WHITE)
    return document(w, h, body, defs)


# ---- store badges ----

def store_badge(kind, small, big):
    w, h = 180, 54
    body = rect(0, 0, w, h, "#111111", 11) + rect(1, 1, w - 2, h - 2, "none", 10, stroke="#5A5A5A", stroke_width=1.5)
    body += symbol(kind, 29, 27, 32, WHITE, 1.7)
    body += text(54, 21.5, small, 10.5, "#E6E6E6", weight="normal", anchor="start", spacing=0.3)
    body += text(53.5, 42, big, 19.5, WHITE, anchor="start")
    return document(w, h, body)


# ---- small illustrations ----

def faq_picture():
    w, h = 300, 200
    body = _blob(150, 104, 96, PINK, 1, 11)
    body += shadow(50, 36, 130, 90, 22, 10, 0.14) + rect(50, 30, 130, 90, BRAND, 22)
    body += path("M76,116 L70,142 L100,118 Z", BRAND)
    body += text(115, 95, "?", 64, WHITE)
    body += shadow(150, 84, 110, 76, 20, 10, 0.14) + rect(150, 78, 110, 76, WHITE, 20, stroke=LINE, stroke_width=2)
    body += path("M232,150 L240,174 L212,152 Z", WHITE, stroke=LINE, stroke_width=2, stroke_linejoin="round")
    body += rect(214, 148, 30, 8, WHITE)
    for i, frac in enumerate((0.7, 0.5, 0.6)):
        body += rect(170, 98 + i * 16, 70 * frac, 8, "#F0DADC" if i else BRAND, 4)
    body += sparkle(250, 40, 10, BRAND, 0.6) + sparkle(38, 160, 7, BRAND, 0.5)
    body += dots_grid(226, 20, 3, 2, 10, 2, BRAND, 0.25)
    return document(w, h, body)


def faq_banner():
    w, h = 320, 260
    defs = linear("fbBg", [(0, PINK2), (1, "#FFE3E5")], 0, 0, 1, 1)
    body = rect(0, 0, w, h, "url(#fbBg)", 24)
    body += dots_grid(24, 24, 4, 3, 14, 2.6, BRAND, 0.18)
    body += circle(160, 128, 74, WHITE) + circle(160, 128, 74, "none", stroke=ROSE, stroke_width=3)
    # headset
    body += stroke_path("M118,134 V122 Q118,82 160,82 Q202,82 202,122 V134", DARK, 9)
    body += rect(106, 122, 24, 40, BRAND, 10) + rect(190, 122, 24, 40, BRAND, 10)
    body += stroke_path("M202,160 Q202,184 170,186", DARK, 5) + rect(156, 180, 20, 12, DARK, 6)
    body += shadow(214, 40, 86, 56, 16, 8, 0.16) + rect(214, 36, 86, 56, BRAND, 16)
    body += path("M232,88 L228,108 L250,90 Z", BRAND) + text(257, 74, "FAQ", 22, WHITE)
    body += sparkle(44, 214, 10, BRAND, 0.5) + sparkle(280, 210, 8, BRAND, 0.4)
    return document(w, h, body, defs)


def mail_picture():
    w, h = 240, 160
    body = _blob(120, 84, 80, PINK, 1, 12)
    ex, ey, ew, eh = 56, 50, 128, 86
    body += shadow(ex, ey, ew, eh, 12, 10, 0.16)
    body += rect(ex, ey, ew, eh, WHITE, 12, stroke=LINE, stroke_width=2)
    body += path(f"M{ex + 4},{ey + 6} L{ex + ew / 2},{ey + eh * 0.56} L{ex + ew - 4},{ey + 6}", "none", stroke=BRAND,
                 stroke_width=5, stroke_linejoin="round", stroke_linecap="round")
    body += stroke_path(f"M{ex + 6},{ey + eh - 8} L{ex + ew * 0.38},{ey + eh * 0.5}", "#F3C4C7", 3)
    body += stroke_path(f"M{ex + ew - 6},{ey + eh - 8} L{ex + ew * 0.62},{ey + eh * 0.5}", "#F3C4C7", 3)
    body += circle(180, 52, 20, BRAND) + text(180, 59.5, "@", 22, WHITE)
    body += plane(60, 36, 46, BRAND, "#B8121A")
    body += stroke_path("M20,70 Q32,56 40,52", BRAND, 2.5, stroke_dasharray="1 6", opacity=0.7)
    body += sparkle(212, 126, 8, BRAND, 0.5)
    return document(w, h, body)


def phone_picture():
    w, h = 380, 460
    defs = RED_TILE + linear("scr", [(0, WHITE), (1, "#FFF3F4")], 0, 0, 0, 1)
    body = circle(200, 250, 170, "#FFFFFF", opacity=0.55)
    px, py, pw, ph = 106, 24, 196, 408
    body += shadow(px, py, pw, ph, 34, 22, 0.22, "#5A0B10")
    body += rect(px, py, pw, ph, "#1B1B1B", 34)
    body += rect(px + 9, py + 9, pw - 18, ph - 18, "url(#scr)", 26)
    body += rect(px + pw / 2 - 28, py + 16, 56, 12, "#1B1B1B", 6)
    sx, sw = px + 22, pw - 44
    body += red_tile(sx, py + 44, 26, 8) + plane(sx + 13.5, py + 57, 17, WHITE, "#FFC9CC")
    body += text(sx + 34, py + 63, "Paperlane", 15, DARK, anchor="start")
    body += rect(sx, py + 84, sw, 84, BRAND, 14)
    body += text(sx + 14, py + 112, "All-In-One PDF", 14, WHITE, anchor="start")
    body += text(sx + 14, py + 130, "Convert, edit, sign", 10.5, "#FFE0E2", weight="normal", anchor="start")
    body += rect(sx + 14, py + 140, 70, 18, WHITE, 9) + text(sx + 49, py + 153, "Upload", 10, BRAND)
    tiles = [("img", "pdf"), ("pdf", "word"), ("excel", "pdf"), ("pdf", "jpg"), ("ppt", "pdf"), ("pdf", "txt")]
    tw = (sw - 12) / 2
    for i, (a, b) in enumerate(tiles):
        cx = sx + (i % 2) * (tw + 12)
        cy = py + 184 + (i // 2) * 62
        body += rect(cx, cy, tw, 52, WHITE, 12, stroke="#F1E3E4", stroke_width=1.5)
        body += conversion_pair(a, b, cx + tw / 2 - 23, cy + 3, 46)
    # floating cards beside the phone
    body += shadow(20, 120, 110, 60, 14, 10, 0.16) + rect(20, 116, 110, 60, WHITE, 14)
    body += file_page("pdf", 34, 126, 30, 40)
    body += rect(74, 132, 44, 7, "#EFD9DB", 3.5) + rect(74, 146, 30, 7, BRAND, 3.5)
    body += shadow(270, 300, 100, 56, 14, 10, 0.16) + rect(270, 296, 100, 56, WHITE, 14)
    body += circle(294, 324, 14, "#1E9A55") + check_mark(294, 324.5, 13, WHITE, 3)
    body += text(314, 321, "Done", 13, DARK, anchor="start") + rect(314, 330, 42, 6, "#E3F5EA", 3)
    body += sparkle(330, 80, 14, BRAND, 0.6) + sparkle(54, 380, 10, BRAND, 0.5)
    return document(w, h, body, defs)


def build():
    out = {}
    for t in TOOLS:
        out[f"assets/images/{t.stem}"] = tool_card(t)
        out[f"assets/images/{t.art}"] = conversion_banner(t)
    for t in PDF_TOOLS:
        out[f"assets/images/{t.art}"] = edit_banner(t.stem)
    out["assets/images/pdf_doc_excel"] = pdf_doc_excel()
    out["assets/images/hero_section_bg"] = hero_bg()
    out["assets/images/convert_hero_section_bg"] = convert_hero_bg()
    out["assets/images/choose_our_pdf_bg"] = choose_bg()
    out["assets/images/hm_bg_6"] = promo_bg()
    out["assets/images/convert_from_banner"] = convert_from_banner()
    out["assets/images/smart_pdf_banner"] = smart_banner()
    out["assets/images/googleplay"] = store_badge("phone", "GET IT ON", "Google Play")
    out["assets/images/appstore"] = store_badge("phone", "Download on the", "App Store")
    out["assets/images/windows"] = store_badge("monitor", "Download for", "Windows")
    out["assets/images/macos"] = store_badge("laptop", "Download for", "macOS")
    out["assets/images/faq"] = faq_picture()
    out["assets/images/faq_banner"] = faq_banner()
    out["assets/images/mail"] = mail_picture()
    out["assets/images/phone"] = phone_picture()
    return out
