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
    // The bytes never change for one annotation; a moved signature shares
    // them with its earlier self and keeps its picture.
    const bool newPicture = m_image.isNull() || !annotation.imageBytes().isSharedWith(m_annotation.imageBytes());
    m_annotation = annotation;
    if (newPicture) {
        m_image = EditPagePainting::decodedSignature(annotation.imageBytes());
        m_scaled = QImage();
    }
    update();
}

void SignatureView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!m_image.isNull()) {
        const QRectF target =
            EditPagePainting::containedRect(rect(), double(m_image.width()) / qMax(1, m_image.height()));
        // Scaled smoothly once per size, not on every repaint of a drag.
        const QSize pixels = (target.size() * devicePixelRatioF()).toSize();
        if (m_scaled.size() != pixels && !pixels.isEmpty()) {
            m_scaled = m_image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            m_scaled.setDevicePixelRatio(devicePixelRatioF());
        }
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, m_scaled.isNull() ? m_image : m_scaled);
    }
    paintSelectionFrame(painter);
}
