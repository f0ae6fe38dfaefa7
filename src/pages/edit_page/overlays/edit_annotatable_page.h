#pragma once

#include "models/pdf_editor/pdf_editor_document.h"

#include <QWidget>

class EditLogicalPdfPage;
class EditSignatureOverlay;
class EditTextOverlay;
class PdfEditorController;
class PdfEditorViewState;
class PdfEditorRenderScheduler;

// A page with its texts and signatures: the page picture, the text overlay
// above it and the signature overlay on top, both laid exactly over the
// page's content (its page box).
//
// In the page column (Mode::column) the texts and signatures are only shown;
// presses pass on so the column scrolls and pans under them, and a double tap
// on a text edits it through the editor's own text dialog (selecting its page
// first, so that the edit is stored). With the text or sign tool open the
// matching overlay takes the page's taps and drags and hands them to the
// editor's commands; the other one only shows.
class EditAnnotatablePage : public QWidget
{
    Q_OBJECT

public:
    enum class Mode { column, text, sign };

    EditAnnotatablePage(PdfEditorController *editor, PdfEditorViewState *view, PdfEditorRenderScheduler *scheduler,
                        QWidget *parent = nullptr);

    void setPage(int index, const PdfEditorDocumentPage &page, Mode mode);
    int index() const { return m_index; }
    Mode mode() const { return m_mode; }
    EditLogicalPdfPage *pageView() const { return m_page; }
    EditTextOverlay *textOverlay() const { return m_texts; }
    EditSignatureOverlay *signatureOverlay() const { return m_signatures; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refreshOverlays();
    void layoutOverlays();
    void editText(const class PdfEditorTextAnnotation &annotation);

    PdfEditorController *m_editor;
    PdfEditorViewState *m_view;
    EditLogicalPdfPage *m_page;
    EditTextOverlay *m_texts;
    EditSignatureOverlay *m_signatures;
    int m_index = 0;
    Mode m_mode = Mode::column;
};
