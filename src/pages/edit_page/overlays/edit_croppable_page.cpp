/*
 * Shows a whole page under a crop overlay and carries the crop both ways. setPage hands the stored
 * crop and the page box down; a crop reported by the overlay goes to the editor with this page's
 * index. The editor's commit request reaches the overlay through commitCrop.
 */
#include "pages/edit_page/overlays/edit_croppable_page.h"

#include "controllers/pdf_editor_controller.h"
#include "controllers/pdf_editor_view_state.h"
#include "pages/edit_page/edit_logical_pdf_page.h"
#include "pages/edit_page/overlays/edit_crop_overlay.h"

EditCroppablePage::EditCroppablePage(PdfEditorController *editor, PdfEditorViewState *view,
                                     PdfEditorRenderScheduler *scheduler, QWidget *parent)
    : QWidget(parent), m_page(new EditLogicalPdfPage(editor, scheduler, this)), m_overlay(new EditCropOverlay(this))
{
    connect(m_page, &EditLogicalPdfPage::boxChanged, this, [this] { m_overlay->setImageRect(m_page->contentRect()); });
    connect(m_overlay, &EditCropOverlay::cropChanged, editor,
            [this, editor](PdfEditorCropRect crop) { editor->onCropChanged(m_index, crop); });
    connect(editor, &PdfEditorController::cropCommitRequested, this, &EditCroppablePage::commitCrop);
    // With the hand tool a drag pans the page instead of cropping.
    const auto followPanMode = [this, view] {
        // With this attribute set, mouse events skip the overlay and go to what lies beneath it.
        m_overlay->setAttribute(Qt::WA_TransparentForMouseEvents, view->panMode());
    };
    connect(view, &PdfEditorViewState::viewChanged, this, followPanMode);
    // Applied once by hand, because viewChanged tells of later changes and the hand tool may
    // already be on.
    followPanMode();
}

void EditCroppablePage::setPage(int index, const PdfEditorDocumentPage &page)
{
    m_index = index;
    // The whole page: the overlay shows the crop.
    m_page->setPage(page, false);
    m_overlay->setCrop(page.crop);
    m_overlay->setImageRect(m_page->contentRect());
}

void EditCroppablePage::commitCrop()
{
    m_overlay->commitCrop();
}

void EditCroppablePage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_page->setGeometry(rect());
    m_overlay->setGeometry(rect());
}
