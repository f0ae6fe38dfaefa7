#pragma once

#include "models/pdf_editor/pdf_editor_annotations.h"
#include "pages/edit_page/overlays/annotation_item_view.h"

#include <QImage>

// One signature on the page: its picture fitted (contained) into the box the
// overlay gives it, smoothly scaled. It has no double-tap action.
class SignatureView : public AnnotationItemView
{
    Q_OBJECT

public:
    explicit SignatureView(QWidget *parent = nullptr);

    void setAnnotation(const PdfEditorSignatureAnnotation &annotation);
    const PdfEditorSignatureAnnotation &annotation() const { return m_annotation; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PdfEditorSignatureAnnotation m_annotation;
    QImage m_image;
    // m_image at the size it is shown, in device pixels.
    QImage m_scaled;
};
