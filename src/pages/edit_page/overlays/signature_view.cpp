#include "pages/edit_page/overlays/signature_view.h"

#include "pages/edit_page/edit_page_painting.h"

#include <QPainter>

SignatureView::SignatureView(QWidget *parent) : AnnotationItemView(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAccessibleName(QStringLiteral("Signature"));
}

void SignatureView::setAnnotation(const PdfEditorSignatureAnnotation &annotation)
{
    // The bytes never change for one annotation, so they are decoded once; a
    // moved signature shares them with its earlier self.
    const bool newPicture = m_image.isNull() || !annotation.imageBytes().isSharedWith(m_annotation.imageBytes());
    m_annotation = annotation;
    if (newPicture)
        m_image = QImage::fromData(annotation.imageBytes());
    update();
}

void SignatureView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!m_image.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF target =
            EditPagePainting::containedRect(rect(), double(m_image.width()) / qMax(1, m_image.height()));
        painter.drawImage(target, m_image);
    }
    paintSelectionFrame(painter);
}
