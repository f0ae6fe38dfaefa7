/*
 * Stacks a page's picture, texts and signatures in one widget and links them to the editor. State
 * flows down: setPage stores the index and mode and hands the page to the picture, then
 * refreshOverlays feeds both overlays from that page, the tool state and the view state. What the
 * user does flows back up as overlay signals, which the handlers forward under the current mode,
 * together with the page index where a whole list has changed.
 */
#include "pages/edit_page/overlays/edit_annotatable_page.h"

#include "controllers/pdf_editor_controller.h"
#include "controllers/pdf_editor_view_state.h"
#include "pages/edit_page/edit_logical_pdf_page.h"
#include "pages/edit_page/overlays/edit_signature_overlay.h"
#include "pages/edit_page/overlays/edit_text_overlay.h"

EditAnnotatablePage::EditAnnotatablePage(PdfEditorController *editor, PdfEditorViewState *view,
                                         PdfEditorRenderScheduler *scheduler, QWidget *parent)
    : QWidget(parent), m_editor(editor), m_view(view), m_page(new EditLogicalPdfPage(editor, scheduler, this)),
      m_texts(new EditTextOverlay(this)), m_signatures(new EditSignatureOverlay(this))
{
    // The overlays follow the picture's content box through this signal, because resizeEvent here
    // sizes just the picture.
    connect(m_page, &EditLogicalPdfPage::boxChanged, this, &EditAnnotatablePage::layoutOverlays);
    connect(&editor->tools(), &PdfEditorToolState::selectionChanged, this, &EditAnnotatablePage::refreshOverlays);
    connect(&editor->tools(), &PdfEditorToolState::toolChanged, this, &EditAnnotatablePage::refreshOverlays);
    connect(view, &PdfEditorViewState::viewChanged, this, &EditAnnotatablePage::refreshOverlays);

    // The mode is tested when the signal arrives, not when it is connected, so setPage can switch
    // one widget between modes without reconnecting.
    connect(m_texts, &EditTextOverlay::selectRequested, this, [this](std::optional<QString> id) {
        if (m_mode == Mode::text)
            m_editor->selectText(id);
    });
    connect(m_texts, &EditTextOverlay::textsChanged, this, [this](QList<PdfEditorTextAnnotation> texts, bool record) {
        if (m_mode == Mode::text)
            m_editor->onPageTextsChanged(m_index, texts, record);
    });
    connect(m_texts, &EditTextOverlay::dragStarted, this, [this] {
        if (m_mode == Mode::text)
            m_editor->beginDrag();
    });
    // No mode test here, unlike the signals above: a text can be edited from the page column too.
    connect(m_texts, &EditTextOverlay::editRequested, this, &EditAnnotatablePage::editText);

    connect(m_signatures, &EditSignatureOverlay::selectRequested, this, [this](std::optional<QString> id) {
        if (m_mode == Mode::sign)
            m_editor->selectSignature(id);
    });
    connect(m_signatures, &EditSignatureOverlay::signaturesChanged, this,
            [this](QList<PdfEditorSignatureAnnotation> signatures, bool record) {
                if (m_mode == Mode::sign)
                    m_editor->onPageSignaturesChanged(m_index, signatures, record);
            });
    connect(m_signatures, &EditSignatureOverlay::dragStarted, this, [this] {
        if (m_mode == Mode::sign)
            m_editor->beginDrag();
    });
    connect(m_signatures, &EditSignatureOverlay::placeRequested, this, [this](double x, double y) {
        if (m_mode == Mode::sign)
            m_editor->placeSignature(x, y);
    });
    // Both overlays lie on the same box, so their points are the same.
    m_signatures->setTextProbe([this](QPointF p) { return m_texts->isVisible() && m_texts->textAt(p).has_value(); });
    // The text is looked up again at the tapped point, since the probe answers just yes or no. If
    // none is there, nothing happens.
    connect(m_signatures, &EditSignatureOverlay::textDoubleTapped, this, [this](QPointF p) {
        if (const std::optional<PdfEditorTextAnnotation> text = m_texts->textAt(p))
            editText(*text);
    });
}

void EditAnnotatablePage::setPage(int index, const PdfEditorDocumentPage &page, Mode mode)
{
    m_index = index;
    m_mode = mode;
    // Has to run before refreshOverlays, which reads the page back from m_page and not from the
    // argument.
    m_page->setPage(page, true);
    m_texts->setPassPresses(mode == Mode::column);
    m_signatures->setPassPresses(mode == Mode::column);
    refreshOverlays();
}

void EditAnnotatablePage::editText(const PdfEditorTextAnnotation &annotation)
{
    // The editor edits the texts of its selected page: a column page becomes it first.
    if (m_mode == Mode::column && m_editor->currentIndex() != m_index)
        m_editor->selectPage(m_index);
    m_editor->editTextAnnotation(annotation);
}

void EditAnnotatablePage::refreshOverlays()
{
    const PdfEditorDocumentPage &page = m_page->page();
    const bool textActive = m_mode == Mode::text;
    const bool signActive = m_mode == Mode::sign;
    // The overlay of the open tool stays visible even when empty, so that it can take the first
    // tap. On a page with no texts the text overlay shows in text mode and is hidden in sign and
    // column mode.
    m_texts->setVisible(textActive || !page.texts.isEmpty());
    m_signatures->setVisible(signActive || !page.signatures.isEmpty());
    // With the hand tool a drag pans the page, wherever it starts.
    m_texts->setInert(m_view->panMode());
    m_signatures->setInert(m_view->panMode());
    m_texts->setState(page.texts, textActive, m_editor->tools().selectedTextId(), m_editor->tools().textFontSize());
    m_signatures->setState(page.signatures, signActive, m_editor->tools().selectedSignatureId(),
                           m_editor->tools().hasSignatureImage());
    layoutOverlays();
}

void EditAnnotatablePage::layoutOverlays()
{
    // Rounded to whole pixels once and shared, so both overlays get identical geometry and a point
    // in one can be passed to the other unchanged.
    const QRect box = m_page->contentRect().toRect();
    m_texts->setGeometry(box);
    m_signatures->setGeometry(box);
    m_signatures->raise();
}

void EditAnnotatablePage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_page->setGeometry(rect());
}
