#include "server/layout/text_layout.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

bool writtenWithoutSpaces(QChar c)
{
    const QChar::Script script = c.script();
    return script == QChar::Script_Han || script == QChar::Script_Hiragana || script == QChar::Script_Katakana
           || (c.unicode() >= 0x3000 && c.unicode() <= 0x303F) || (c.unicode() >= 0xFF00 && c.unicode() <= 0xFFEF);
}

} // namespace

QString wordSeparator(const QString &left, const QString &right)
{
    if (!left.isEmpty() && !right.isEmpty() && writtenWithoutSpaces(left.back()) && writtenWithoutSpaces(right.front()))
        return {};
    return QStringLiteral(" ");
}

bool wordsTouch(const LayoutWord &left, const LayoutWord &right)
{
    // A hundredth of the line's height: far below any gap that reads as a
    // space, even in tightly set lines.
    const double height = std::max(left.box.height(), right.box.height());
    const double gap = right.box.left() - left.box.right();
    return height > 0 && std::abs(gap) < height * 0.01;
}

QString LayoutLine::text() const
{
    QString out;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const bool joined = out.isEmpty() || (i > 0 && wordsTouch(words[i - 1], words[i]));
        out += (joined ? QString() : wordSeparator(out, words[i].text)) + words[i].text;
    }
    return out;
}

QRectF LayoutLine::box() const
{
    QRectF box;
    for (const LayoutWord &word : words)
        box = box.united(word.box);
    return box;
}

QString LayoutBlock::text() const
{
    QString out;
    for (const LayoutLine &line : lines) {
        const QString text = line.text();
        if (text.isEmpty())
            continue;
        if (!out.isEmpty()) {
            // "exam-" + "ple" reads "example"; a dash after a space is kept.
            if (out.endsWith(QLatin1Char('-')) && out.size() > 1 && out.at(out.size() - 2).isLetter()
                && text.at(0).isLower())
                out.chop(1);
            else
                out += wordSeparator(out, text);
        }
        out += text;
    }
    return out;
}

QRectF LayoutBlock::box() const
{
    QRectF box;
    for (const LayoutLine &line : lines)
        box = box.united(line.box());
    return box;
}

bool LayoutPage::hasText() const
{
    for (const LayoutBlock &block : blocks) {
        for (const LayoutLine &line : block.lines) {
            if (!line.words.isEmpty())
                return true;
        }
    }
    return false;
}

QString LayoutPage::plainText() const
{
    QStringList paragraphs;
    for (const LayoutBlock &block : blocks) {
        QStringList lines;
        for (const LayoutLine &line : block.lines) {
            if (!line.words.isEmpty())
                lines.append(line.text());
        }
        if (!lines.isEmpty())
            paragraphs.append(lines.join(QLatin1Char('\n')));
    }
    return paragraphs.join(QLatin1String("\n\n"));
}

namespace {

struct Cell {
    QString text;
    double left;
    double right;
};

struct Row {
    double top;
    double bottom;
    QList<LayoutWord> words;
};

} // namespace

QList<QStringList> tableRows(const LayoutPage &page)
{
    QList<LayoutWord> words;
    double heights = 0;
    for (const LayoutBlock &block : page.blocks) {
        for (const LayoutLine &line : block.lines) {
            for (qsizetype w = 0; w < line.words.size(); ++w) {
                // A list's bullet is the list's look, not a value for a cell.
                if (w == 0 && line.words.size() > 1 && isBulletGlyph(line.words[w].text))
                    continue;
                if (line.words.size() == 1 && isBulletGlyph(line.words[w].text))
                    continue;
                words.append(line.words[w]);
                heights += line.words[w].box.height();
            }
        }
    }
    if (words.isEmpty())
        return {};
    const double lineHeight = heights / double(words.size());

    // Rows: words whose vertical centres fall within a row's band.
    std::stable_sort(words.begin(), words.end(),
                     [](const LayoutWord &a, const LayoutWord &b) { return a.box.center().y() < b.box.center().y(); });
    QList<Row> rows;
    for (const LayoutWord &word : words) {
        const double centre = word.box.center().y();
        if (!rows.isEmpty() && centre <= rows.last().bottom && centre >= rows.last().top) {
            Row &row = rows.last();
            row.words.append(word);
            continue;
        }
        rows.append({word.box.top(), word.box.bottom(), {word}});
    }

    // Cells: a gap wider than about two spaces (a space is roughly a third
    // of the line height) starts a new cell.
    const double cellGap = lineHeight * 0.8;
    QList<QList<Cell>> cellRows;
    QList<double> lefts;
    for (Row &row : rows) {
        std::sort(row.words.begin(), row.words.end(),
                  [](const LayoutWord &a, const LayoutWord &b) { return a.box.left() < b.box.left(); });
        QList<Cell> cells;
        for (const LayoutWord &word : row.words) {
            if (!cells.isEmpty() && word.box.left() - cells.last().right <= cellGap) {
                cells.last().text += QLatin1Char(' ') + word.text;
                cells.last().right = std::max(cells.last().right, word.box.right());
                continue;
            }
            cells.append({word.text, word.box.left(), word.box.right()});
            lefts.append(word.box.left());
        }
        cellRows.append(cells);
    }

    // Columns: left edges clustered within a couple of character widths.
    std::sort(lefts.begin(), lefts.end());
    QList<double> columns;
    for (double left : lefts) {
        if (columns.isEmpty() || left - columns.last() > lineHeight * 1.5)
            columns.append(left);
    }
    QList<QStringList> table;
    for (const QList<Cell> &cells : cellRows) {
        QStringList out;
        for (const Cell &cell : cells) {
            const auto it = std::upper_bound(columns.begin(), columns.end(), cell.left + 0.01);
            // Never two cells in one column: a cell that would share one moves right.
            const qsizetype column = std::max<qsizetype>(std::distance(columns.begin(), it) - 1, out.size());
            while (out.size() < column)
                out.append(QString());
            out.append(cell.text);
        }
        table.append(out);
    }
    // A table starts in the first column: leading columns with nothing but
    // empty cells and rules (a table's left border read as "|") are dropped.
    const auto blank = [](const QString &cell) {
        return std::none_of(cell.begin(), cell.end(), [](QChar c) { return c.isLetterOrNumber(); });
    };
    const auto columnBlank = [&](qsizetype column) {
        bool any = false;
        for (const QStringList &row : table) {
            if (column < row.size()) {
                any = true;
                if (!blank(row[column]))
                    return false;
            }
        }
        return any;
    };
    qsizetype leading = 0;
    while (columnBlank(leading))
        ++leading;
    if (leading > 0) {
        for (QStringList &row : table)
            row.remove(0, std::min(leading, row.size()));
        table.removeIf([](const QStringList &row) { return row.isEmpty(); });
    }
    return table;
}

bool isBulletGlyph(const QString &word)
{
    static const QString bullets = QStringLiteral(
        "\u2022\u25E6\u25AA\u25AB\u2023\u2043\u25CF\u25CB\u25A0\u25A1\u2013\u2014-*\u00B7\u2219\u27A2\u2713"
        "\uF0B7\uF0A7\uF076\uF0D8\uF0FC\uF0A8");
    // Symbol fonts often map their bullets into the private use area.
    return word.size() == 1 && (bullets.contains(word.at(0)) || word.at(0).category() == QChar::Other_PrivateUse);
}

bool isMonospaceFamily(const QString &family)
{
    static const QRegularExpression mono(QStringLiteral("mono|courier|consol|code|typewriter|fixed"),
                                         QRegularExpression::CaseInsensitiveOption);
    return !family.isEmpty() && mono.match(family).hasMatch();
}
