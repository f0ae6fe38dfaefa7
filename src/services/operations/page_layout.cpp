/*
 * Translates layout choices to and from query parameters and works out, in points, the page and
 * the place of a picture or text on it. fromQuery and query share the same value arrays, so what
 * one writes the other reads back. place combines the margin, the orientation and the page size
 * into a page and a picture rectangle, while textPage and textMarginPoints give text its own
 * rules. The value arrays and the label lists follow the order of the enums in the header, so an
 * enumerator cannot be added or moved without changing them too.
 */
#include "services/operations/page_layout.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

namespace {

constexpr QSizeF a4Points(595.276, 841.89);
constexpr QSizeF letterPoints(612, 792);

// The index is the enumerator's number: "a4" at index 1 stands for PageSizeChoice::a4, both when
// query() looks it up and when parse() casts the index back.
const std::array<QString, 3> sizeValues{QStringLiteral("fit"), QStringLiteral("a4"), QStringLiteral("letter")};
const std::array<QString, 3> orientationValues{QStringLiteral("auto"), QStringLiteral("portrait"),
                                               QStringLiteral("landscape")};
const std::array<QString, 3> marginValues{QStringLiteral("none"), QStringLiteral("small"), QStringLiteral("large")};

// Only a missing key gives the fallback; a key with an empty value matches nothing and throws.
// Case and surrounding blanks are ignored, so " A4 " finds index 1. The error quotes at most 40
// characters of the value as it was sent, which bounds the message.
template <typename Choice>
Choice parse(const QHash<QString, QString> &query, const char *key, const std::array<QString, 3> &values,
             Choice fallback)
{
    const auto found = query.constFind(QString::fromLatin1(key));
    if (found == query.constEnd())
        return fallback;
    const QString value = found->trimmed().toLower();
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i] == value)
            return Choice(i);
    }
    throw std::invalid_argument(std::string("Unknown ") + key + " \"" + found->left(40).toStdString() + "\".");
}

// Swaps the sides only when the page lies the other way: A4 asked as landscape becomes 841.89 by
// 595.276. A square page counts as portrait.
QSizeF oriented(QSizeF page, bool landscape)
{
    const bool isLandscape = page.width() > page.height();
    return isLandscape == landscape ? page : page.transposed();
}

} // namespace

QMap<QString, QString> PageLayout::query() const
{
    return {{QString::fromLatin1(sizeKey), sizeValues[std::size_t(size)]},
            {QString::fromLatin1(orientationKey), orientationValues[std::size_t(orientation)]},
            {QString::fromLatin1(marginKey), marginValues[std::size_t(margin)]}};
}

PageLayout PageLayout::fromQuery(const QHash<QString, QString> &query)
{
    PageLayout layout;
    layout.size = parse(query, sizeKey, sizeValues, layout.size);
    layout.orientation = parse(query, orientationKey, orientationValues, layout.orientation);
    layout.margin = parse(query, marginKey, marginValues, layout.margin);
    return layout;
}

double PageLayout::marginPoints() const
{
    switch (margin) {
    case PageMarginChoice::none:
        return 0;
    case PageMarginChoice::small:
        return 18; // a quarter inch
    case PageMarginChoice::large:
        return 54; // three quarters of an inch
    }
    // Reached only by a value outside the enumeration.
    return 0;
}

PageLayout::Placement PageLayout::place(QSize pixels, QSizeF dotsPerInch) const
{
    // A resolution with a zero or negative side would break the divisions below, so 96 replaces
    // both sides.
    const QSizeF dpi = dotsPerInch.isValid() && !dotsPerInch.isEmpty() ? dotsPerInch : QSizeF(96, 96);
    // Pixels become points at 72 to the inch: 960 by 480 pixels at 96 dpi give 720 by 360 points.
    // A side below one pixel counts as one, so the picture keeps an area that can be scaled.
    const QSizeF picture(std::max(1, pixels.width()) * 72.0 / dpi.width(),
                         std::max(1, pixels.height()) * 72.0 / dpi.height());
    const double m = marginPoints();
    const bool pictureIsLandscape = picture.width() > picture.height();
    const bool landscape = orientation == PageOrientationChoice::automatic
                               ? pictureIsLandscape
                               : orientation == PageOrientationChoice::landscape;

    QSizeF page;
    if (size == PageSizeChoice::fitPicture) {
        page = picture + QSizeF(2 * m, 2 * m);
        // A picture of the asked orientation keeps its page as it is.
        if (orientation == PageOrientationChoice::automatic || pictureIsLandscape == landscape
            || picture.width() == picture.height())
            return {page, QRectF(QPointF(m, m), picture)};
        // The page turns but the picture does not; it is fitted again below. A 720 by 360 picture
        // with the small margin has a 756 by 396 page; asked as portrait, that becomes 396 by 756,
        // and the picture shrinks to 360 by 180 with its corner at (18, 288).
        page = page.transposed();
    } else {
        page = oriented(size == PageSizeChoice::a4 ? a4Points : letterPoints, landscape);
    }
    // The lower bound of one point keeps the room positive. Scaling works both ways, so a picture
    // smaller than the room is enlarged to fill it.
    const QSizeF room(std::max(1.0, page.width() - 2 * m), std::max(1.0, page.height() - 2 * m));
    const QSizeF fitted = picture.scaled(room, Qt::KeepAspectRatio);
    const QPointF topLeft((page.width() - fitted.width()) / 2, (page.height() - fitted.height()) / 2);
    return {page, QRectF(topLeft, fitted)};
}

QSizeF PageLayout::textPage() const
{
    const QSizeF page = size == PageSizeChoice::letter ? letterPoints : a4Points;
    return oriented(page, orientation == PageOrientationChoice::landscape);
}

double PageLayout::textMarginPoints() const
{
    switch (margin) {
    case PageMarginChoice::none:
        // About 56.7 points, so for text "none" lies between the small margin (18) and the large
        // one (72) instead of below both.
        return 72.0 * 2 / 2.54; // the standard 2 cm
    case PageMarginChoice::small:
        return 18;
    case PageMarginChoice::large:
        return 72;
    }
    return 0;
}

const QStringList &pageSizeLabels(bool forText)
{
    // Static lists are built once, so the returned reference stays valid after the call.
    static const QStringList labels{QStringLiteral("Fit to picture"), QStringLiteral("A4"), QStringLiteral("Letter")};
    static const QStringList text{QStringLiteral("Standard size"), QStringLiteral("A4"), QStringLiteral("Letter")};
    return forText ? text : labels;
}

const QStringList &pageOrientationLabels()
{
    static const QStringList labels{QStringLiteral("Automatic"), QStringLiteral("Portrait"),
                                    QStringLiteral("Landscape")};
    return labels;
}

const QStringList &pageMarginLabels(bool forText)
{
    static const QStringList labels{QStringLiteral("No margin"), QStringLiteral("Small margin"),
                                    QStringLiteral("Large margin")};
    static const QStringList text{QStringLiteral("Standard margin"), QStringLiteral("Small margin"),
                                  QStringLiteral("Large margin")};
    return forText ? text : labels;
}
