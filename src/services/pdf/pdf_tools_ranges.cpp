/*
 * Turns typed text such as "1-3, 5, 8-" into page ranges counted from 1, in the order typed, with
 * repeats and overlaps kept. The text is split at commas and semicolons, and each piece is
 * matched, converted and checked in turn. The first bad piece ends the parse with an empty list
 * and a message, so callers never get part of a result.
 */
#include "services/pdf/pdf_tools.h"

#include <QRegularExpression>

namespace {

QString pagesWord(int count)
{
    return count == 1 ? QStringLiteral("1 page") : QStringLiteral("%1 pages").arg(count);
}

} // namespace

QList<PdfPageRange> parsePdfPageRanges(const QString &text, int pageCount, QString *error)
{
    // Callers may pass no error string; the empty list is then the only sign of failure.
    const auto fail = [error](const QString &message) {
        if (error) {
            *error = message;
        }
        return QList<PdfPageRange>{};
    };
    if (error) {
        error->clear();
    }
    // Dashes as typed on any keyboard or pasted from a document.
    QString normalised = text;
    normalised.replace(QChar(0x2013), QLatin1Char('-')).replace(QChar(0x2014), QLatin1Char('-'));
    // Either number may be missing, so the pattern also accepts a lone "-" and "5 6"; the test
    // after the match turns both away.
    static const QRegularExpression token(QStringLiteral("^(\\d*)\\s*(-?)\\s*(\\d*)$"));
    QList<PdfPageRange> ranges;
    for (const QString &part : normalised.split(QRegularExpression(QStringLiteral("[,;]")))) {
        const QString piece = part.trimmed();
        if (piece.isEmpty()) {
            continue; // "1-3, " while the next range is still being typed
        }
        const QRegularExpressionMatch m = token.match(piece);
        const bool isRange = m.hasMatch() && !m.captured(2).isEmpty();
        if (!m.hasMatch() || (m.captured(1).isEmpty() && m.captured(3).isEmpty())
            || (!isRange && !m.captured(3).isEmpty())) {
            return fail(
                QStringLiteral("\"%1\" is not a page or a range of pages, such as \"5\" or \"1-3\".").arg(piece));
        }
        // Out-of-range numbers are checked as digits, so that a number too
        // long for an int still gets the "does not exist" sentence.
        const auto page = [&](const QString &digits, int fallback, int *value) -> bool {
            // An open end takes the fallback: in a 10-page PDF "-5" means 1 to 5 and "8-" means 8
            // to 10.
            if (digits.isEmpty()) {
                *value = fallback;
                return true;
            }
            bool ok = false;
            const qlonglong n = digits.toLongLong(&ok);
            if (ok && n == 0) {
                fail(QStringLiteral("Pages are counted from 1: there is no page 0."));
                return false;
            }
            // A number too long for 64 bits fails to convert and lands here as well. Leading zeros
            // are dropped from the message, so "012" is reported as page 12.
            if (!ok || n > pageCount) {
                fail(QStringLiteral("Page %1 does not exist: this PDF has %2.")
                         .arg(QString(digits).remove(QRegularExpression(QStringLiteral("^0+"))), pagesWord(pageCount)));
                return false;
            }
            *value = int(n);
            return true;
        };
        PdfPageRange range;
        if (!page(m.captured(1), 1, &range.first)) {
            return {};
        }
        if (!isRange) {
            range.last = range.first;
        } else if (!page(m.captured(3), pageCount, &range.last)) {
            return {};
        }
        if (range.first > range.last) {
            return fail(QStringLiteral("\"%1\" runs backwards.").arg(piece));
        }
        ranges.append(range);
    }
    if (ranges.isEmpty()) {
        return fail(QStringLiteral("Type the pages to use, such as \"1-3, 5, 8-\"."));
    }
    return ranges;
}
