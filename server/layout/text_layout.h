#pragma once

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

// Text found on a page, as read from a PDF's text layer or recognised in a
// picture: blocks (paragraphs) in reading order, their lines top to bottom,
// each line's words left to right. Boxes are in the page's units (points for
// PDFs, pixels for pictures) with y downwards.
struct LayoutWord {
    QString text;
    QRectF box;
    // Size in points and weight as the PDF states them; 0 when unknown
    // (recognised text, or a PDF whose fonts could not be read).
    double fontSize = 0;
    bool bold = false;
    bool italic = false;
    // The font's family as the PDF names it, subset tag and style left
    // out ("DejaVuSansMono", "Courier"); empty when unknown.
    QString fontFamily = {};
};

// Whether `word` is a list's bullet: one bullet, dash or square glyph, or a
// symbol font's glyph in the private use area.
bool isBulletGlyph(const QString &word);

// Whether a PDF font family is monospaced, from its name.
bool isMonospaceFamily(const QString &family);

struct LayoutLine {
    QList<LayoutWord> words;
    QString text() const;
    QRectF box() const;
};

struct LayoutBlock {
    QList<LayoutLine> lines;
    // The lines joined with spaces (a word split by a hyphen at a line end is
    // joined back).
    QString text() const;
    QRectF box() const;
};

// A picture cut from a page, for outputs that place it among the text.
struct LayoutPicture {
    QRectF box;        // page units
    QByteArray bytes;  // PNG or JPEG
    QString extension; // "png" or "jpeg"
    QSize pixels;
};

struct LayoutPage {
    QSizeF size;
    QList<LayoutBlock> blocks;
    // Set when the text was recognised in a picture of the page; the picture
    // (PNG) is kept for outputs that show it.
    bool recognised = false;
    QByteArray picture;
    QString ocrLanguages; // the packs the text was recognised with
    // When asked for: the page drawn without its text (empty when nothing
    // else is on it), or the pictures and drawings on it.
    LayoutPicture background;
    QList<LayoutPicture> pictures;

    bool hasText() const;
    // Blocks separated by a blank line, lines by a line break.
    QString plainText() const;
};

// What goes between two words of a line: a space, or nothing between
// characters of scripts written without spaces (Chinese, Japanese).
QString wordSeparator(const QString &left, const QString &right);

// Whether `right` starts where `left` ends on their line, with no gap: one
// word the text tool cut where its font changes ("(" "XTS" ")" with the
// letters in small capitals, a superscript), which takes no space between.
bool wordsTouch(const LayoutWord &left, const LayoutWord &right);

// The page's words as a table: rows are words that share a baseline band,
// across blocks; cells break where the gap between words is wider than a few
// spaces, and cells are put in columns by their left edges so that a column
// of a table stays one column. Empty cells fill the gaps; bullets are
// left out, and columns empty in every row before the first are dropped.
QList<QStringList> tableRows(const LayoutPage &page);
