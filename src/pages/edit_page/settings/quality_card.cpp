/*
 * Paints a selectable export quality card, with a check circle on the left and a title above a
 * subtitle on the right. sizeHint() and paintEvent() build on the same constants and fonts, so a
 * change to one of them moves both the reserved height and the drawing. The selected flag affects
 * colours and the circle only, which is why changing it needs just a repaint. A card knows its
 * texts but not its quality value; choices() pairs the two.
 */
#include "pages/edit_page/settings/quality_card.h"

#include "core/app_colors.h"
#include "util/ui_style.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr int padding = 14;
constexpr int checkSize = 20;
constexpr int checkGap = 12;
constexpr int lineGap = 4;
constexpr int radius = 12;
const QColor borderGrey = QColor::fromRgb(0xE3, 0xE3, 0xE3);

QFont titleFont()
{
    return UiStyle::font(14, 700);
}

QFont subtitleFont()
{
    return UiStyle::font(12);
}

} // namespace

// Built on the first call and kept until the program ends, so callers may hold on to the
// reference.
const QList<QualityCard::Choice> &QualityCard::choices()
{
    static const QList<Choice> list{
        {PdfEditorExportQuality::low, QStringLiteral("Low Quality"),
         QStringLiteral("Lower Quality, More Compact File")},
        {PdfEditorExportQuality::medium, QStringLiteral("Medium Quality"),
         QStringLiteral("Medium Quality, And File Size")},
        {PdfEditorExportQuality::high, QStringLiteral("High Quality"),
         QStringLiteral("Higher Quality, Larger File Size")},
    };
    return list;
}

QualityCard::QualityCard(const QString &title, const QString &subtitle, bool selected, QWidget *parent)
    : QAbstractButton(parent), m_title(title), m_subtitle(subtitle), m_selected(selected)
{
    // Painting uses m_title; the button's own text gives accessibility tools a name for the card.
    setText(title);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void QualityCard::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

QSize QualityCard::sizeHint() const
{
    // With line heights of 17 and 15 px this is 28 + 17 + 4 + 15 = 64 px. The check circle sets
    // the lower limit of 28 + 20 = 48 px.
    const int height =
        2 * padding + QFontMetrics(titleFont()).height() + lineGap + QFontMetrics(subtitleFont()).height();
    return QSize(240, std::max(height, 2 * padding + checkSize));
}

QSize QualityCard::minimumSizeHint() const
{
    return QSize(160, sizeHint().height());
}

void QualityCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Set before anything is drawn, so the border, circle and texts all fade together.
    if (!isEnabled())
        painter.setOpacity(0.6);
    const QColor red = QColor::fromRgba(AppColors::brandRed);
    // The pen straddles the outline, so the thicker 1.6 px border reaches 0.8 px outwards; the 1
    // px inset keeps it from being cut off.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    painter.setPen(QPen(m_selected ? red : borderGrey, m_selected ? 1.6 : 1));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(box, radius, radius);

    const QRectF check(padding, (height() - checkSize) / 2.0, checkSize, checkSize);
    if (m_selected) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(red);
        painter.drawEllipse(check);
        QPen tick(Qt::white, 2);
        tick.setCapStyle(Qt::RoundCap);
        tick.setJoinStyle(Qt::RoundJoin);
        painter.setPen(tick);
        painter.setBrush(Qt::NoBrush);
        // These offsets are laid out for a 20 px circle and do not scale with checkSize.
        const QPointF points[] = {check.topLeft() + QPointF(5.5, 10.5), check.topLeft() + QPointF(8.5, 13.5),
                                  check.topLeft() + QPointF(14.5, 7)};
        painter.drawPolyline(points, 3);
    } else {
        painter.setPen(QPen(QColor::fromRgb(0xB8, 0xB8, 0xB8), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(check.adjusted(1, 1, -1, -1));
    }

    // The text starts at 14 + 20 + 12 = 46 px. A card 160 px wide, the minimum, leaves 160 - 46 -
    // 14 = 100 px for it, and longer texts end in an ellipsis.
    const int textLeft = padding + checkSize + checkGap;
    const int textWidth = width() - textLeft - padding;
    const QFontMetrics titleMetrics(titleFont());
    const QFontMetrics subtitleMetrics(subtitleFont());
    const int textHeight = titleMetrics.height() + lineGap + subtitleMetrics.height();
    int y = (height() - textHeight) / 2;
    painter.setFont(titleFont());
    painter.setPen(m_selected ? red : QColor::fromRgba(AppColors::darkText));
    painter.drawText(QRect(textLeft, y, textWidth, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     titleMetrics.elidedText(m_title, Qt::ElideRight, textWidth));
    y += titleMetrics.height() + lineGap;
    painter.setFont(subtitleFont());
    painter.setPen(QColor::fromRgba(AppColors::greyText));
    painter.drawText(QRect(textLeft, y, textWidth, subtitleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     subtitleMetrics.elidedText(m_subtitle, Qt::ElideRight, textWidth));
}
