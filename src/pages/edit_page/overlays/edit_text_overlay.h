#pragma once

#include "models/pdf_editor/pdf_editor_annotations.h"
#include "models/pdf_editor/pdf_editor_options.h"
#include "pages/edit_page/overlays/annotation_views.h"

#include <QPointF>
#include <QWidget>

#include <optional>

class TextAnnotationView;

// The texts of one page, over the page's picture.
//
// The host gives it: its geometry, which must be exactly the page box (the
// page's content as drawn, the box the export measures in too);
// and with setState the page's texts, whether the text tool is open
// (`active`), the selected text and the size class for new texts. It keeps
// nothing of the editor's: it reports what the user did through its signals
// and shows what the next setState brings.
//
// Active: a tap on the page adds "Text" there and asks to edit it; a tap on a
// text selects it; a drag moves it (one dragStarted, then changes without
// history). Inactive: texts only answer a double tap, which asks to edit.
class EditTextOverlay : public QWidget
{
    Q_OBJECT

public:
    explicit EditTextOverlay(QWidget *parent = nullptr);

    void setState(const QList<PdfEditorTextAnnotation> &texts, bool active, const std::optional<QString> &selectedId,
                  PdfEditorTextFontSize fontSize);
    // Column pages: presses pass on to what lies below (scrolling, panning).
    void setPassPresses(bool pass);
    // Takes no presses at all (the hand tool: drags pan the page).
    void setInert(bool inert);
    const QList<PdfEditorTextAnnotation> &texts() const { return m_texts; }
    TextAnnotationView *viewOf(const QString &id) const { return m_views.value(id); }
    // The topmost text under a point of this overlay.
    std::optional<PdfEditorTextAnnotation> textAt(QPointF point) const;

signals:
    void selectRequested(std::optional<QString> id);
    void textsChanged(QList<PdfEditorTextAnnotation> texts, bool recordHistory);
    void editRequested(PdfEditorTextAnnotation annotation);
    void dragStarted();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void relayout();
    void addTextAt(QPointF point);
    void beginDrag(const QString &id, QPointF globalPress);
    void moveDrag(QPointF globalPosition);
    TextAnnotationView *makeView(const PdfEditorTextAnnotation &text);

    QList<PdfEditorTextAnnotation> m_texts;
    bool m_active = false;
    bool m_passPresses = false;
    bool m_inert = false;
    std::optional<QString> m_selectedId;
    PdfEditorTextFontSize m_fontSize = PdfEditorTextFontSize::medium;
    AnnotationViews<PdfEditorTextAnnotation, TextAnnotationView> m_views;
    bool m_backgroundPressed = false;
    std::optional<AnnotationDrag> m_drag;
};
