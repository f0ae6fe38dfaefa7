#pragma once

#include <QByteArray>

// A TrueType font whose every glyph is empty and half an em wide (1000 units
// to the em, ascent 800, descent 200): what an invisible text layer embeds
// so that readers need no font of their own for it. Glyph 1 is the one
// glyph; glyph 0 is the required "missing" glyph.
QByteArray invisibleTrueTypeFont();
