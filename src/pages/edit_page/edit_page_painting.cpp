/*
 * Holds the geometry and painting helpers for pages, their placeholders and their annotations. The
 * painters that change pen, brush or transform wrap that in save() and restore(), so callers get
 * their painter back as it was. Signature pictures pass through two caches: paintAnnotations()
 * asks for a picture at the exact device size, and only a miss there falls back to the full-size
 * decoded one. Both caches are function statics without a lock, so these calls belong on one
 * thread.
 */
#include "pages/edit_page/edit_page_painting.h"

#include "components/soft_shadow.h"
#include "models/pdf_editor/pdf_editor_document.h"
#include "models/pdf_editor/pdf_editor_overlay_geometry.h"
#include "util/ui_style.h"

#include <QCache>
#include <QFontMetricsF>
#include <QPainter>

namespace EditPagePainting {

QRectF containedRect(const QRectF &box, double aspect)
{
    // Without a usable aspect or area there is nothing to fit, and the box itself is returned.
    if (aspect <= 0.0 || box.isEmpty())
        return box;
    // Tries the full width first and falls back to the full height. A 200 x 100 box with aspect
    // 0.5 gives 200 x 400, too tall, so the result is 50 x 100.
    QSizeF size(box.width(), box.width() / aspect);
    if (size.height() > box.height())
        size = QSizeF(box.height() * aspect, box.height());
    QRectF rect(QPointF(), size);
    rect.moveCenter(box.center());
    return rect;
}

void paintTurnedPicture(QPainter &painter, const QImage &picture, int quarterTurns, const PdfEditorCropRect &crop,
                        const QRectF &target)
{
    if (picture.isNull() || target.isEmpty())
        return;
    // Brings any turn count, negative ones included, into 0 to 3: -1 becomes 3 and 5 becomes 1.
    const int turns = ((quarterTurns % 4) + 4) % 4;
    // The whole turned page, placed so that its crop part lands on `target`.
    const QRectF page(target.left() - crop.left() * target.width() / crop.width(),
                      target.top() - crop.top() * target.height() / crop.height(), target.width() / crop.width(),
                      target.height() / crop.height());
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The page rectangle reaches beyond the target when cropped. With crop left 0.25 and width
    // 0.5, a target 200 wide at x 0 gives a page 400 wide at x -100. IntersectClip keeps a clip
    // the caller has set.
    if (!crop.isFull())
        painter.setClipRect(target, Qt::IntersectClip);
    painter.translate(page.center());
    painter.rotate(90.0 * turns);
    // The picture is drawn in rotated axes, so an odd turn swaps the sides: a 300 x 400 page needs
    // a 400 x 300 picture, which the rotation then fits to the page.
    const QSizeF unturned = turns % 2 ? page.size().transposed() : page.size();
    painter.drawImage(QRectF(QPointF(-unturned.width() / 2, -unturned.height() / 2), unturned), picture);
    painter.restore();
}

void paintSpinner(QPainter &painter, const QRectF &box, int angle, double diameter)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen{QColor::fromRgba(brandRed)};
    // The stroke grows with the circle, about 3.1 px at diameter 28, and stays at 2 px below
    // diameter 18.
    pen.setWidthF(qMax(2.0, diameter / 9.0));
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    QRectF circle(0, 0, diameter, diameter);
    circle.moveCenter(box.center());
    // Qt counts arcs in sixteenths of a degree, counter-clockwise. The minus sign makes a growing
    // angle turn clockwise; 270 degrees leave a quarter open.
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
    // A quarter of the shorter side, held between 16 and 40: a 200 x 120 box gets a 30 px symbol.
    const int symbol = int(qBound(16.0, qMin(box.width(), box.height()) / 4.0, 40.0));
    const QPixmap icon = UiStyle::symbolPixmap(QStringLiteral("broken_image"), symbol, QColor(0x9E9E9E), dpr);
    // With text the symbol ends at the box's centre line and the text starts 8 px below it; alone,
    // the symbol is centred.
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
    // The shadow comes first because the white page has to cover its inner part.
    paintSoftShadow(painter, frame, 0, QColor(0, 0, 0, 0x1A), QPointF(0, 2), 8, dpr);
    painter.save();
    painter.setPen(QColor(0xECECEC));
    painter.setBrush(Qt::white);
    // The half-pixel inset puts the 1 px border on pixel centres, inside the frame.
    painter.drawRect(frame.adjusted(0.5, 0.5, -0.5, -0.5));
    painter.restore();
}

QImage decodedSignature(const QByteArray &bytes)
{
    // One created signature is often placed on many pages, and views come
    // and go as the column scrolls. An entry keeps its bytes alive, so that
    // their address cannot be taken by other bytes while it is cached.
    // Cost: decoded bytes, 64 MB at most.
    struct Entry {
        QByteArray bytes;
        QImage image;
    };
    static QCache<const char *, Entry> cache(64 * 1024 * 1024);
    // The address only finds the entry; isSharedWith() confirms that it is the same buffer.
    if (const Entry *entry = cache.object(bytes.constData()); entry && entry->bytes.isSharedWith(bytes))
        return entry->image;
    QImage image = QImage::fromData(bytes);
    // QCache owns the entry and may delete it at once if it costs more than the limit, so the
    // local image is returned, not the entry's. A failed decode has size 0 and is cached at cost
    // 1, which saves trying again.
    cache.insert(bytes.constData(), new Entry{bytes, image}, qMax<qsizetype>(1, image.sizeInBytes()));
    return image;
}

namespace {

// A signature scaled smoothly once per size: a thumbnail repaints often, and
// scaling a large picture down on every paint would stall scrolling.
QImage scaledSignature(const QByteArray &bytes, QSize pixels)
{
    if (pixels.isEmpty())
        return {};
    struct Entry {
        QByteArray bytes;
        QImage image;
    };
    static QCache<QString, Entry> cache(16 * 1024 * 1024);
    // The size is part of the key, so one signature can be cached at several thumbnail sizes side
    // by side.
    const QString key =
        QStringLiteral("%1 %2x%3").arg(quintptr(bytes.constData())).arg(pixels.width()).arg(pixels.height());
    if (const Entry *entry = cache.object(key); entry && entry->bytes.isSharedWith(bytes))
        return entry->image;
    const QImage decoded = decodedSignature(bytes);
    if (decoded.isNull())
        return {};
    QImage image = decoded.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    cache.insert(key, new Entry{bytes, image}, qMax<qsizetype>(1, image.sizeInBytes()));
    return image;
}

} // namespace

void paintAnnotations(QPainter &painter, const PdfEditorDocumentPage &page, const QRectF &content)
{
    if (content.isEmpty() || (page.texts.isEmpty() && page.signatures.isEmpty()))
        return;
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Scaling to device pixels keeps signatures sharp: a 50 x 20 target at ratio 2 asks for a 100
    // x 40 picture, drawn back into 50 x 20.
    const double dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    for (const PdfEditorSignatureAnnotation &signature : page.signatures) {
        const QRectF target = signatureRect(content, QPointF(signature.x(), signature.y()), signature.aspectRatio(),
                                            signature.widthFraction());
        const QImage image = scaledSignature(signature.imageBytes(), (target.size() * dpr).toSize());
        if (!image.isNull())
            painter.drawImage(target, image);
    }
    // Texts come after the signatures and so lie on top of them.
    for (const PdfEditorTextAnnotation &text : page.texts) {
        // Bold Roboto, as the export writes texts and the page views show them.
        QFont font(QStringLiteral("Roboto"));
        // Qt wants a pixel size above 0, which a very small thumbnail could otherwise round down
        // to.
        font.setPixelSize(qMax(1, qRound(textFontPixels(content, text.fontSize()))));
        font.setWeight(QFont::Bold);
        // The huge rectangle leaves the text unconstrained, so only its own line breaks count.
        // Only the size is used; annotationRect() supplies the position.
        const QSizeF size =
            QFontMetricsF(font).boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::AlignLeft | Qt::AlignTop, text.text()).size();
        painter.setFont(font);
        painter.setPen(text.color());
        painter.drawText(annotationRect(content, QPointF(text.x(), text.y()), size), Qt::AlignCenter, text.text());
    }
    painter.restore();
}

} // namespace EditPagePainting
