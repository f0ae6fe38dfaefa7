#pragma once

#include "models/pdf_editor/pdf_editor_annotations.h"
#include "pages/edit_page/overlays/annotation_item_view.h"

// One text on the page: the text in its colour at the page's font size,
// bold (as saved), with 4 px of space left and right and 2 px above and below.
// The overlay places it on the text's point (placeOn), as the export does.
class TextAnnotationView : public AnnotationItemView
{
    Q_OBJECT

public:
    explicit TextAnnotationView(QWidget *parent = nullptr);

    void setAnnotation(const PdfEditorTextAnnotation &annotation, double fontPixels);
    const PdfEditorTextAnnotation &annotation() const { return m_annotation; }
    // The padded size the text needs.
    QSize sizeHint() const override;
    // At the size the text needs, placed on `position` of the page box `box`
    // by annotationRect.
    void placeOn(const QRectF &box, QPointF position);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont textFont() const;

    PdfEditorTextAnnotation m_annotation;
    double m_fontPixels = 12;
};
