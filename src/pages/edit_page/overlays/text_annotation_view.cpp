#include "pages/edit_page/overlays/text_annotation_view.h"

#include "models/pdf_editor/pdf_editor_overlay_geometry.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

constexpr double padX = 4;
constexpr double padY = 2;

} // namespace

TextAnnotationView::TextAnnotationView(QWidget *parent) : AnnotationItemView(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void TextAnnotationView::setAnnotation(const PdfEditorTextAnnotation &annotation, double fontPixels)
{
    if (annotation == m_annotation && fontPixels == m_fontPixels)
        return;
    m_annotation = annotation;
    m_fontPixels = fontPixels;
    setAccessibleName(QStringLiteral("Text: %1").arg(annotation.text()));
    updateGeometry();
    update();
}

QFont TextAnnotationView::textFont() const
{
    // The export writes texts in bold Roboto: the same face and weight here show
    // the text as it will be saved.
    QFont font(QStringLiteral("Roboto"));
    font.setPixelSize(qMax(1, int(std::lround(m_fontPixels))));
    font.setWeight(QFont::Bold);
    return font;
}

QSize TextAnnotationView::sizeHint() const
{
    const QFontMetricsF metrics(textFont());
    const QRectF bounds =
        metrics.boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::AlignLeft | Qt::AlignTop, m_annotation.text());
    return QSizeF(bounds.width() + 2 * padX, bounds.height() + 2 * padY).toSize() + QSize(1, 1);
}

void TextAnnotationView::placeOn(const QRectF &box, QPointF position)
{
    // The text itself is kept inside the page, as the export keeps it; the
    // padding around it may reach past the edge.
    const QSizeF padded(sizeHint());
    const QRectF text = annotationRect(box, position, padded - QSizeF(2 * padX, 2 * padY));
    setGeometry(text.adjusted(-padX, -padY, padX, padY).toRect());
}

void TextAnnotationView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(textFont());
    painter.setPen(m_annotation.color());
    painter.drawText(QRectF(rect()).adjusted(padX, padY, -padX, -padY), Qt::AlignCenter, m_annotation.text());
    paintSelectionFrame(painter);
}
