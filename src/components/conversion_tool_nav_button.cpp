/*
 * Paints a tile by hand on top of QAbstractButton, which supplies the press, release and click
 * signals. A press starts the ripple's growth, a release starts its fade, and a click runs the
 * stored callback. The two animations just write a radius or an opacity and ask for a repaint;
 * paintEvent() draws everything from those members. The icon is loaded on first need and kept
 * until the pixel ratio changes.
 */
#include "components/conversion_tool_nav_button.h"

#include "assets/asset_images.h"
#include "assets/material_icons.h"
#include "core/app_colors.h"
#include "core/app_theme.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <cmath>

namespace {

constexpr QRgb idleBorder = 0xFFD7D7D7;
constexpr double selectedBorderWidth = 1.5;
constexpr double idleBorderWidth = 1.0;
// Multiple of the font size: a 15 px font gets an 18 px line box.
constexpr double lineHeight = 1.2;
constexpr double fallbackScale = 0.75;
constexpr int rippleGrowMs = 320;
constexpr int rippleFadeMs = 260;
constexpr int rippleAlpha = 38; // of 255, at full opacity
constexpr int hoverAlpha = 10;  // dark veil while the pointer rests on the tile

} // namespace

// The values go into const members, so a tile's look and action stay fixed for its lifetime; a
// different size or state needs a new tile.
ConversionToolNavButton::ConversionToolNavButton(QString label, QString asset, bool selected,
                                                 std::function<void()> onTap, double iconSize, double fontSize,
                                                 double horizontalPadding, double verticalPadding, double gap,
                                                 double radius, QWidget *parent)
    : QAbstractButton(parent), m_label(std::move(label)), m_asset(std::move(asset)), m_selected(selected),
      m_onTap(std::move(onTap)), m_iconSize(iconSize), m_fontSize(fontSize), m_horizontalPadding(horizontalPadding),
      m_verticalPadding(verticalPadding), m_gap(gap), m_radius(radius)
{
    // The label is painted by hand (one elided line); the text is kept for
    // accessibility and keyboard users.
    setText(m_label);
    // Reads the member because the parameter has already been moved from.
    setAccessibleName(m_label);
    setCursor(Qt::PointingHandCursor);
    // Reached by tabbing but not by clicking, so a mouse press does not move the focus here.
    setFocusPolicy(Qt::TabFocus);
    // Makes Qt repaint when the pointer enters or leaves; the veil in paintEvent() depends on
    // that.
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);

    // No start or end value yet: the range depends on the tile's size and the press position, so
    // startRipple() sets it for each press.
    m_rippleGrowth = new QVariantAnimation(this);
    m_rippleGrowth->setDuration(rippleGrowMs);
    m_rippleGrowth->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_rippleGrowth, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_rippleRadius = value.toDouble();
        update();
    });
    m_rippleFade = new QVariantAnimation(this);
    m_rippleFade->setDuration(rippleFadeMs);
    m_rippleFade->setStartValue(1.0);
    m_rippleFade->setEndValue(0.0);
    connect(m_rippleFade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_rippleOpacity = value.toDouble();
        update();
    });

    connect(this, &QAbstractButton::pressed, this, [this] {
        // Keyboard presses have no pointer position: ripple from the middle.
        startRipple(m_pressByMouse ? m_rippleCenter : QRectF(rect()).center());
        // Used up by this press, so a later keyboard press starts from the middle.
        m_pressByMouse = false;
    });
    connect(this, &QAbstractButton::released, this, &ConversionToolNavButton::fadeRipple);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_onTap)
            m_onTap();
    });
}

ConversionToolNavButton::~ConversionToolNavButton() = default;

// Shared by sizeHint() and paintEvent(), so the label is measured with the font it is drawn in.
// The size is kept at 1 or more because QFont does not accept a pixel size of zero.
QFont ConversionToolNavButton::labelFont() const
{
    QFont font(AppTheme::fontFamily);
    font.setPixelSize(qMax(1, qRound(m_fontSize)));
    font.setWeight(QFont::DemiBold);
    return font;
}

void ConversionToolNavButton::ensureIcon(qreal devicePixelRatio)
{
    if (m_iconRatio == devicePixelRatio)
        return;
    // Recorded before loading, so a failed load is not tried again on every paint at this ratio.
    m_iconRatio = devicePixelRatio;
    const int box = qMax(1, qRound(m_iconSize));
    std::optional<QImage> loaded;
    const QSize natural = Assets::naturalSize(m_asset);
    if (!natural.isEmpty())
        loaded = Assets::image(m_asset, natural.scaled(box, box, Qt::KeepAspectRatio), devicePixelRatio);
    m_iconIsFallback = !loaded;
    m_icon = loaded ? *loaded
                    : MaterialIcons::image(QStringLiteral("picture_as_pdf"), qRound(fallbackScale * m_iconSize),
                                           QColor::fromRgba(AppColors::brandRed), devicePixelRatio);
}

// Loads the icon if that has not happened yet, so the answer is valid before the first paint; this
// is why the method is not const.
bool ConversionToolNavButton::showsFallbackIcon()
{
    ensureIcon(devicePixelRatioF());
    return m_iconIsFallback;
}

// Fits the whole label on one line. With paddings of 8, a 24 px icon, a gap of 6 and a 60 px label
// the width is 16 + 24 + 6 + 60 + 4 = 110; the last 4 px are slack that keeps rounding from
// eliding the text.
QSize ConversionToolNavButton::sizeHint() const
{
    const QFontMetricsF metrics(labelFont());
    const double width = 2 * m_horizontalPadding + m_iconSize + m_gap + metrics.horizontalAdvance(m_label) + 4;
    const double height = 2 * m_verticalPadding + qMax(m_iconSize, lineHeight * m_fontSize);
    return QSizeF(width, height).toSize();
}

// Leaves out gap and label, since paintEvent() can elide or drop the text, and leaves the icon out
// of the height, since it can shrink.
QSize ConversionToolNavButton::minimumSizeHint() const
{
    return QSizeF(2 * m_horizontalPadding + m_iconSize, 2 * m_verticalPadding + lineHeight * m_fontSize).toSize();
}

void ConversionToolNavButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);

    const double borderWidth = m_selected ? selectedBorderWidth : idleBorderWidth;
    // A stroke is centred on its path, so insetting by half its width (0.75 px for the 1.5 px
    // border) keeps it inside the widget.
    const QRectF outer = QRectF(rect()).adjusted(borderWidth / 2, borderWidth / 2, -borderWidth / 2, -borderWidth / 2);
    QPainterPath shape;
    shape.addRoundedRect(outer, m_radius, m_radius);

    QLinearGradient fill(outer.topLeft(), outer.topRight());
    fill.setColorAt(0, QColor::fromRgba(AppColors::white));
    fill.setColorAt(1, QColor::fromRgba(AppColors::palePink));
    painter.fillPath(shape, fill);

    if (underMouse() || m_keyboardFocus)
        painter.fillPath(shape, QColor(0, 0, 0, hoverAlpha));

    if (m_rippleOpacity > 0 && m_rippleRadius > 0) {
        painter.save();
        // The circle grows past the tile's edges; the clip holds it to the rounded shape, and
        // save/restore keeps the clip off the border and label.
        painter.setClipPath(shape);
        QColor splash = QColor::fromRgba(AppColors::brandRed);
        splash.setAlpha(qRound(rippleAlpha * m_rippleOpacity));
        painter.setPen(Qt::NoPen);
        painter.setBrush(splash);
        painter.drawEllipse(m_rippleCenter, m_rippleRadius, m_rippleRadius);
        painter.restore();
    }

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor::fromRgba(m_selected ? AppColors::brandRed : idleBorder), borderWidth));
    painter.drawPath(shape);

    // Content: icon, gap, label, centred as one row inside the paddings. A
    // cell shorter than the icon shrinks the icon rather than spilling out.
    const QRectF content =
        QRectF(rect()).adjusted(m_horizontalPadding, m_verticalPadding, -m_horizontalPadding, -m_verticalPadding);
    // Paddings can use up a small tile. Background and border are already drawn by now, and a box
    // of zero or negative size could not hold an icon.
    if (content.width() <= 0 || content.height() <= 0)
        return;
    // The painted device's ratio, not the screen's: grabs and renders into
    // high-density pixmaps get a sharp icon too.
    ensureIcon(painter.device()->devicePixelRatioF());
    const double iconBox = qMin(m_iconSize, qMin(content.height(), content.width()));
    const QFont font = labelFont();
    const QFontMetricsF metrics(font);
    // For a 120 by 40 tile with paddings of 8, a 24 px icon and a gap of 6, the content is 104
    // wide and 74 is left for text. A 50 px label makes a row of 80, which starts at 8 + 12 = 20.
    // Without room for text the gap goes too, and the icon is centred alone.
    const double textRoom = content.width() - iconBox - m_gap;
    const QString shown = textRoom > 0 ? metrics.elidedText(m_label, Qt::ElideRight, textRoom) : QString();
    const double textWidth = shown.isEmpty() ? 0 : qMin(textRoom, metrics.horizontalAdvance(shown));
    const double rowWidth = iconBox + (shown.isEmpty() ? 0 : m_gap + textWidth);
    const double left = content.left() + (content.width() - rowWidth) / 2;
    const double middle = content.center().y();

    if (!m_icon.isNull()) {
        // QImage::size() counts device pixels: 48 px at ratio 2 is 24 logical px.
        const QSizeF natural = QSizeF(m_icon.size()) / m_icon.devicePixelRatio();
        // The stand-in symbol keeps its smaller size inside the icon box.
        const double scale = m_iconIsFallback ? qMin(1.0, iconBox / m_iconSize)
                                              : qMin(iconBox / natural.width(), iconBox / natural.height());
        const QSizeF drawn = natural * scale;
        const QRectF target(left + (iconBox - drawn.width()) / 2, middle - drawn.height() / 2, drawn.width(),
                            drawn.height());
        painter.drawImage(target, m_icon);
    }

    if (!shown.isEmpty()) {
        const double lineBox = lineHeight * m_fontSize;
        const QRectF textRect(left + iconBox + m_gap, middle - lineBox / 2, textWidth + 1, lineBox);
        painter.setFont(font);
        painter.setPen(QColor::fromRgba(AppColors::darkText));
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    }
}

// The base class emits pressed() before it returns, so position and flag must be set first for the
// connected lambda to find them. The flag is cleared again afterwards because a press that the
// base class ignores emits nothing, and the flag would then leak into the next keyboard press.
void ConversionToolNavButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_rippleCenter = event->position();
        m_pressByMouse = true;
    }
    QAbstractButton::mousePressEvent(event);
    m_pressByMouse = false;
}

void ConversionToolNavButton::focusInEvent(QFocusEvent *event)
{
    // Only show focus that the keyboard moved here, not the focus a window
    // hands its first tile when it opens.
    m_keyboardFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    update();
    QAbstractButton::focusInEvent(event);
}

void ConversionToolNavButton::focusOutEvent(QFocusEvent *event)
{
    m_keyboardFocus = false;
    update();
    QAbstractButton::focusOutEvent(event);
}

// Restarts the ripple at full opacity from radius 0. On a 100 by 40 tile pressed at (20, 20) the
// farthest corners are 80 across and 20 down or up, so the circle grows to about 82.5.
void ConversionToolNavButton::startRipple(QPointF center)
{
    m_rippleCenter = center;
    // Grow until the circle covers the farthest corner.
    const QRectF r(rect());
    double reach = 0;
    for (const QPointF corner : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()})
        reach = qMax(reach, std::hypot(corner.x() - center.x(), corner.y() - center.y()));
    // Stopped before the opacity is reset; a fade left over from the last press would go on
    // overwriting it.
    m_rippleFade->stop();
    m_rippleOpacity = 1.0;
    m_rippleGrowth->stop();
    m_rippleGrowth->setStartValue(0.0);
    m_rippleGrowth->setEndValue(reach);
    m_rippleGrowth->start();
}

// Leaves the growth running: on a release after 100 ms the circle still grows for 220 ms while the
// 260 ms fade runs. At opacity 0 there is nothing to fade.
void ConversionToolNavButton::fadeRipple()
{
    if (m_rippleOpacity <= 0)
        return;
    m_rippleFade->stop();
    m_rippleFade->start();
}
