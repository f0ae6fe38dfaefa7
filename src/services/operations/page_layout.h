#pragma once

#include <QHash>
#include <QMap>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>

// How pictures are laid on the pages of a PDF made from them. The client sends
// it as three query parameters, the service reads them back; the defaults are
// a page of the picture's own size with no margin.
enum class PageSizeChoice { fitPicture, a4, letter };
enum class PageOrientationChoice { automatic, portrait, landscape };
enum class PageMarginChoice { none, small, large };

struct PageLayout {
    static constexpr const char *sizeKey = "page_size";
    static constexpr const char *orientationKey = "orientation";
    static constexpr const char *marginKey = "margin";

    PageSizeChoice size = PageSizeChoice::fitPicture;
    PageOrientationChoice orientation = PageOrientationChoice::automatic;
    PageMarginChoice margin = PageMarginChoice::none;

    bool operator==(const PageLayout &) const = default;

    // All three parameters, by their query names.
    QMap<QString, QString> query() const;
    // Reads the parameters; a missing one keeps its default. Throws
    // std::invalid_argument naming the parameter for a value it does not know.
    static PageLayout fromQuery(const QHash<QString, QString> &query);

    // Margin on every side, in points.
    double marginPoints() const;

    // Plain text laid on pages: the layout only applies when the user changed
    // it, else the text converts as any document does. "Fit" means a standard
    // A4 page, automatic orientation portrait, and no margin the standard
    // 2 cm; the small and large margins are those of pictures and an inch.
    bool isDefault() const { return *this == PageLayout{}; }
    QSizeF textPage() const;
    double textMarginPoints() const;

    struct Placement {
        QSizeF page;  // points
        QRectF image; // where the picture goes on the page, points
    };
    // A picture of `pixels` shown at `dotsPerInch` (96, as a screen shows it,
    // unless the caller trusts a resolution the picture states): on a page of
    // its own size (plus margins) or fitted, centred, inside A4 or Letter less
    // the margins. Automatic orientation follows the picture's.
    Placement place(QSize pixels, QSizeF dotsPerInch = {96, 96}) const;
};

// The words the options show, in the enums' order; `forText` names the first
// size and margin as the standard ones a text page keeps.
const QStringList &pageSizeLabels(bool forText = false);
const QStringList &pageOrientationLabels();
const QStringList &pageMarginLabels(bool forText = false);
