#pragma once

#include "models/pdf_editor/pdf_editor_document.h"

#include <QWidget>

class EditCropOverlay;
class EditLogicalPdfPage;
class PdfEditorController;
class PdfEditorViewState;
class PdfEditorRenderScheduler;

// The crop tool's page: the whole page (its crop not applied) with the crop
// overlay over the entire view. Drags that end report their crop to the
// editor for this page; the editor's "Done" (cropCommitRequested) commits
// the rectangle shown even when no drag has ended.
class EditCroppablePage : public QWidget
{
    Q_OBJECT

public:
    EditCroppablePage(PdfEditorController *editor, PdfEditorViewState *view, PdfEditorRenderScheduler *scheduler,
                      QWidget *parent = nullptr);

    void setPage(int index, const PdfEditorDocumentPage &page);
    EditLogicalPdfPage *pageView() const { return m_page; }
    EditCropOverlay *overlay() const { return m_overlay; }
    void commitCrop();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    EditLogicalPdfPage *m_page;
    EditCropOverlay *m_overlay;
    int m_index = 0;
};
