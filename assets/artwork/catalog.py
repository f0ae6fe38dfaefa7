"""The tools as the artwork needs them, read from the app's tool table
(src/data/tool_catalogue.cpp), so that the pictures follow its rows."""

import os
import re
from collections import namedtuple

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "data", "tool_catalogue.cpp")

# stem: file stem of the icon ("<stem>_icon"), the card picture ("<stem>") and,
# for the tools that are not conversions, the landing-page icon ("pdf_<stem>_icon");
# art: the how-it-works picture; src/dst: a conversion's formats ("img", "pdf").
Tool = namedtuple("Tool", "id page stem art label src dst")

_FIELD = r'\.{0}\s*=\s*"([^"]*)"'


def _rows(text):
    body = text[text.index("constexpr ToolRow tools[] = {"):]
    body = body[:body.index("\n};")]
    return re.split(r"\{\s*(?=\.id\s*=)", body)[1:]


def _read(path=TABLE):
    with open(path, encoding="utf-8") as fh:
        text = fh.read()
    tools = []
    for row in _rows(text):
        def field(name):
            m = re.search(_FIELD.format(name), row)
            if not m:
                raise SystemExit(f"tool_catalogue.cpp: a row has no .{name}: {row[:60]!r}")
            return m.group(1)
        page = re.search(r"\.page\s*=\s*ToolPageKind::(\w+)", row).group(1)
        stem = field("stem")
        src = dst = None
        if page == "conversion":
            src, dst = stem.split("to", 1)
            card = field("cardLabel")
            # "IMG To PDF" pictures IMG and PDF; a name such as "OCR PDF" its two words.
            label = tuple(card.split(" To ", 1) if " To " in card else card.split(" ", 1))
        else:
            label = field("cardLabel")
        tools.append(Tool(field("id"), page, stem, field("art"), label, src, dst))
    if not tools:
        raise SystemExit("tool_catalogue.cpp: no tool rows found")
    return tools


ALL = _read()
# The conversions, and the tools whose page is a landing page of their own.
TOOLS = [t for t in ALL if t.page == "conversion"]
PDF_TOOLS = [t for t in ALL if t.page != "conversion"]

# How each tool that is not a conversion is pictured: its line symbol.
SYMBOLS = {
    "edit": "pencil", "sign": "sign", "crop": "crop", "rotate": "rotate_page",
    "merge": "merge", "split": "split", "compress": "compress", "protect": "lock_outline", "unlock": "unlock",
}
for _t in PDF_TOOLS:
    if _t.stem not in SYMBOLS:
        raise SystemExit(f"artwork: no symbol for the tool stem {_t.stem!r} (add it to SYMBOLS)")
