"""Reusable drawings: file pages in every format, arrows, symbols."""

from svg import (BRAND, DARK, LINE, WHITE, FORMATS, circle, f, fold_path, group, path, rect, rounded_page, stroke_path,
                 text)


def page_glyph(fmt, x, y, w, h, color, soft, soft_op=1.0):
    so = None if soft_op == 1.0 else soft_op
    """What a page of this format shows, drawn in the box (x, y, w, h)."""
    kind = fmt.glyph
    out = []
    if kind in ("text", "pdf"):
        lh = h / 6.2
        out.append(rect(x, y, w * 0.62, lh * 0.9, color, lh * 0.45))
        for i, frac in enumerate((1.0, 0.92, 1.0, 0.7)):
            out.append(rect(x, y + lh * (1.6 + i * 1.15), w * frac, lh * 0.55, soft, lh * 0.27, fill_opacity=so))
    elif kind == "lines":
        lh = h / 6.0
        for i, frac in enumerate((0.55, 1.0, 0.85, 1.0, 0.6)):
            out.append(rect(x, y + lh * i * 1.2, w * frac, lh * 0.6, color if i == 0 else soft, lh * 0.3,
                            fill_opacity=None if i == 0 else so))
    elif kind == "grid":
        rows, cols = 4, 3
        gh, gw = h / rows, w / cols
        out.append(rect(x, y, w, gh, color, gh * 0.18))
        for r_ in range(1, rows):
            for c in range(cols):
                out.append(rect(x + c * gw + gw * 0.06, y + r_ * gh + gh * 0.1, gw * 0.88, gh * 0.8, soft, gh * 0.12, fill_opacity=so))
    elif kind == "slide":
        out.append(rect(x, y, w, h * 0.82, soft, h * 0.08, fill_opacity=so))
        cx, cy, r = x + w * 0.32, y + h * 0.41, min(w, h) * 0.24
        out.append(circle(cx, cy, r, color))
        out.append(path(f"M{f(cx)},{f(cy)} V{f(cy - r)} A{f(r)},{f(r)} 0 0 1 {f(cx + r)},{f(cy)} Z", WHITE, opacity=0.85))
        bw = w * 0.09
        for i, bh in enumerate((0.3, 0.5, 0.4)):
            bx = x + w * 0.64 + i * bw * 1.5
            out.append(rect(bx, y + h * (0.66 - bh), bw, h * bh, color, bw * 0.3))
    elif kind == "photo":
        out.append(rect(x, y, w, h * 0.86, soft, h * 0.1, fill_opacity=so))
        out.append(circle(x + w * 0.72, y + h * 0.26, h * 0.11, color, opacity=0.8))
        out.append(path(f"M{f(x + w * 0.04)},{f(y + h * 0.8)} L{f(x + w * 0.36)},{f(y + h * 0.34)} "
                        f"L{f(x + w * 0.6)},{f(y + h * 0.66)} L{f(x + w * 0.72)},{f(y + h * 0.52)} "
                        f"L{f(x + w * 0.96)},{f(y + h * 0.8)} Z", color))
    return "".join(out)


def file_page(fmt_key, x, y, w, h, label=True, outline=LINE):
    """A white page with a folded corner, format content and a coloured tag."""
    fmt = FORMATS[fmt_key]
    r = w * 0.1
    fold = w * 0.28
    out = [path(rounded_page(x, y, w, h, r, fold), WHITE, stroke=outline, stroke_width=max(1.0, w * 0.035))]
    out.append(path(fold_path(x, y, w, fold, r * 0.6), fmt.tint, stroke=outline, stroke_width=max(1.0, w * 0.035),
                    stroke_linejoin="round"))
    pad = w * 0.16
    glyph_h = h * (0.36 if label else 0.6)
    out.append(page_glyph(fmt, x + pad, y + h * 0.2, w - 2 * pad - fold * 0.35, glyph_h, fmt.color, fmt.tint))
    if label:
        tw, th = w * 0.86, h * 0.25
        tx, ty = x - w * 0.1, y + h * 0.64
        out.append(rect(tx, ty + th * 0.12, tw, th, fmt.dark, th * 0.28, opacity=0.35))
        out.append(rect(tx, ty, tw, th, fmt.color, th * 0.28))
        out.append(text(tx + tw / 2, ty + th * 0.73, fmt.label, th * 0.64, WHITE, spacing=th * 0.02))
    return "".join(out)


def solid_page(fmt_key, x, y, w, h, label=True):
    """A page filled in the format colour with its content in white."""
    fmt = FORMATS[fmt_key]
    r = w * 0.1
    fold = w * 0.28
    out = [path(rounded_page(x, y, w, h, r, fold), fmt.color)]
    out.append(path(fold_path(x, y, w, fold, r * 0.6), fmt.dark, opacity=0.6))
    pad = w * 0.16
    if label:
        out.append(text(x + w * 0.45, y + h * 0.78, fmt.label, h * 0.19, WHITE))
        out.append(page_glyph(fmt, x + pad, y + h * 0.22, w - 2 * pad - fold * 0.3, h * 0.36, WHITE, WHITE, 0.38))
    else:
        out.append(page_glyph(fmt, x + pad, y + h * 0.24, w - 2 * pad - fold * 0.3, h * 0.56, WHITE, WHITE, 0.38))
    return "".join(out)


def arrow_badge(cx, cy, r, fill=DARK, fg=WHITE):
    """A round badge with a right-pointing arrow: the conversion itself."""
    s = r * 0.52
    return (circle(cx, cy, r, fill) +
            stroke_path(f"M{f(cx - s)},{f(cy)} H{f(cx + s * 0.85)} M{f(cx + s * 0.2)},{f(cy - s * 0.62)} "
                        f"L{f(cx + s * 0.9)},{f(cy)} L{f(cx + s * 0.2)},{f(cy + s * 0.62)}", fg, r * 0.26))


def source_page(fmt_key, x, y, w, h):
    """The file a tool starts from, drawn behind the result: its tag sits at the
    top and its content down the left edge, the parts the front page leaves free."""
    fmt = FORMATS[fmt_key]
    r = w * 0.1
    fold = w * 0.28
    out = [path(rounded_page(x, y, w, h, r, fold), fmt.color)]
    out.append(path(fold_path(x, y, w, fold, r * 0.6), fmt.dark, opacity=0.6))
    out.append(text(x + w * 0.11, y + h * 0.29, fmt.label, h * 0.2, WHITE, anchor="start"))
    out.append(page_glyph(fmt, x + w * 0.12, y + h * 0.42, w * 0.46, h * 0.44, WHITE, WHITE, 0.38))
    return "".join(out)


def conversion_pair(src, dst, x, y, size):
    """Source file behind, target file in front, arrow badge: one tool."""
    s = size / 96.0
    out = [source_page(src, x + 6 * s, y + 4 * s, 50 * s, 62 * s)]
    # white halo so the front page reads as separate at small sizes
    out.append(path(rounded_page(x + 40 * s, y + 30 * s, 46 * s, 60 * s, 4.6 * s, 12.9 * s), WHITE,
                    stroke=WHITE, stroke_width=7 * s, stroke_linejoin="round"))
    out.append(file_page(dst, x + 40 * s, y + 30 * s, 46 * s, 60 * s))
    out.append(circle(x + 77 * s, y + 15 * s, 13 * s, WHITE))
    out.append(arrow_badge(x + 77 * s, y + 15 * s, 10.5 * s))
    return "".join(out)


def sparkle(cx, cy, r, color, opacity=1.0):
    k = r * 0.28
    return path(f"M{f(cx)},{f(cy - r)} Q{f(cx + k)},{f(cy - k)} {f(cx + r)},{f(cy)} Q{f(cx + k)},{f(cy + k)} {f(cx)},{f(cy + r)} "
                f"Q{f(cx - k)},{f(cy + k)} {f(cx - r)},{f(cy)} Q{f(cx - k)},{f(cy - k)} {f(cx)},{f(cy - r)} Z", color,
                opacity=opacity)


def dots_grid(x, y, cols, rows, gap, r, color, opacity):
    return group("".join(circle(x + c * gap, y + r_ * gap, r, color) for r_ in range(rows) for c in range(cols)),
                 opacity=opacity)


def check_mark(cx, cy, s, color, w):
    return stroke_path(f"M{f(cx - s * 0.5)},{f(cy + s * 0.02)} L{f(cx - s * 0.14)},{f(cy + s * 0.36)} "
                       f"L{f(cx + s * 0.52)},{f(cy - s * 0.34)}", color, w)


def plane(cx, cy, s, color, crease):
    """The brand's paper plane, pointing up-right, in a box of about s."""
    k = s / 100.0

    def p(px, py):
        return f"{f(cx + (px - 50) * k)},{f(cy + (py - 50) * k)}"
    body = path(f"M{p(8, 46)} L{p(92, 10)} L{p(64, 90)} L{p(46, 60)} Z", color)
    wing = path(f"M{p(46, 60)} L{p(92, 10)} L{p(40, 76)} Z", crease)
    tail = path(f"M{p(40, 76)} L{p(46, 60)} L{p(52, 70)} Z", crease, opacity=0.8)
    return body + wing + tail


def pencil(cx, cy, s, body="#FFC83D", tip="#F4D9B5", lead=DARK, band=BRAND, angle=-45):
    k = s / 100.0
    g = (rect(-10 * k, -44 * k, 20 * k, 66 * k, body, 3 * k) +
         rect(-10 * k, -50 * k, 20 * k, 12 * k, band, 4 * k) +
         path(f"M{f(-10 * k)},{f(22 * k)} L{f(10 * k)},{f(22 * k)} L0,{f(46 * k)} Z", tip) +
         path(f"M{f(-3.6 * k)},{f(37.5 * k)} L{f(3.6 * k)},{f(37.5 * k)} L0,{f(46 * k)} Z", lead) +
         rect(-1.2 * k, -38 * k, 2.4 * k, 58 * k, "#000000", 0, opacity=0.08))
    return group(g, transform=f"translate({f(cx)} {f(cy)}) rotate({f(angle + 90)})")
