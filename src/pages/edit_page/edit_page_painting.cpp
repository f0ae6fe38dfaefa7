/*
 * Draws the pieces that the editor's page views and thumbnails have in common: fitted rectangles,
 * turned and cropped pictures, the spinner, the failure mark and the page frame. The functions
 * keep no state of their own and bracket their pen, brush and transform changes with save and
 * restore, so a caller can use them in the middle of its own painting.
 */
#include "pages/edit_page/edit_page_painting.h"

#include "components/soft_shadow.h"
#include "util/ui_style.h"

#include <QPainter>

namespace EditPagePainting {

// Fits to the width first and falls back to the height. A 200 by 100 box with aspect 0.5 first
// gives 200 by 400, which is too tall, so the result is 50 by 100, starting 75 from the left. A
// useless aspect or an empty box returns the box unchanged.
QRectF containedRect(const QRectF &box, double aspect)
{
    if (aspect <= 0.0 || box.isEmpty())
        return box;
    QSizeF size(box.width(), box.width() / aspect);
    if (size.height() > box.height())
        size = QSizeF(box.height() * aspect, box.height());
    QRectF rect(QPointF(), size);
    rect.moveCenter(box.center());
    return rect;
}

// The crop's width and height divide the target, so neither may be zero. With a target 100 wide at
// 0 and a crop from 0.25 of width 0.5, the whole page is 200 wide and starts at -50, which puts
// the crop exactly on 0 to 100.
void paintTurnedPicture(QPainter &painter, const QImage &picture, int quarterTurns, const PdfEditorCropRect &crop,
                        const QRectF &target)
{
    if (picture.isNull() || target.isEmpty())
        return;
    // Brings negative and large turns into 0 to 3, so -1 becomes 3.
    const int turns = ((quarterTurns % 4) + 4) % 4;
    // The whole turned page, placed so that its crop part lands on `target`.
    const QRectF page(target.left() - crop.left() * target.width() / crop.width(),
                      target.top() - crop.top() * target.height() / crop.height(), target.width() / crop.width(),
                      target.height() / crop.height());
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Without the clip, the parts of the page outside the crop would be painted around the target.
    if (!crop.isFull())
        painter.setClipRect(target, Qt::IntersectClip);
    painter.translate(page.center());
    painter.rotate(90.0 * turns);
    // After an odd number of turns the sides are swapped: a page shown as 200 by 300 has to be
    // drawn as 300 by 200 before the rotation.
    const QSizeF unturned = turns % 2 ? page.size().transposed() : page.size();
    painter.drawImage(QRectF(QPointF(-unturned.width() / 2, -unturned.height() / 2), unturned), picture);
    painter.restore();
}

void paintSpinner(QPainter &painter, const QRectF &box, int angle, double diameter)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen{QColor::fromRgba(brandRed)};
    pen.setWidthF(qMax(2.0, diameter / 9.0));
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    QRectF circle(0, 0, diameter, diameter);
    circle.moveCenter(box.center());
    // Qt measures arcs counter-clockwise in sixteenths of a degree, so the minus sign makes a
    // growing angle turn clockwise. The arc spans 270 degrees, and the open quarter makes the
    // turning visible.
    painter.drawArc(circle, -angle * 16, 270 * 16);
    painter.restore();
}

void paintFailureMark(QPainter &painter, const QRectF &box, double dpr)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(0xDDDDDD));
    painter.setBrush(QColor(0xF7F7F7));
    painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    const bool roomForText = box.width() >= 150 && box.height() >= 90;
    // A quarter of the shorter side, held between 16 and 40: a 200 by 120 box gets 30. With text
    // below, the symbol moves up by its full height instead of half.
    const int symbol = int(qBound(16.0, qMin(box.width(), box.height()) / 4.0, 40.0));
    const QPixmap icon = UiStyle::symbolPixmap(QStringLiteral("broken_image"), symbol, QColor(0x9E9E9E), dpr);
    const double top = box.center().y() - (roomForText ? symbol : symbol / 2.0);
    painter.drawPixmap(QPointF(box.center().x() - symbol / 2.0, top), icon);
    if (roomForText) {
        painter.setPen(QColor(0x6E6E6E));
        painter.setFont(UiStyle::font(13, 600));
        painter.drawText(QRectF(box.left() + 8, top + symbol + 8, box.width() - 16, 40),
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, failureText);
    }
    painter.restore();
}

void paintPageFrame(QPainter &painter, const QRectF &frame, double dpr)
{
    paintSoftShadow(painter, frame, 0, QColor(0, 0, 0, 0x1A), QPointF(0, 2), 8, dpr);
    painter.save();
    painter.setPen(QColor(0xECECEC));
    painter.setBrush(Qt::white);
    // The half pixel inset puts the one pixel border on whole pixels, inside the frame.
    painter.drawRect(frame.adjusted(0.5, 0.5, -0.5, -0.5));
    painter.restore();
}

} // namespace EditPagePainting
