/*
 * Keeps the views of a page's texts and turns mouse input into requests to the host. State comes
 * in through setState, is copied into members and reaches the views in relayout. User actions go
 * out as signals and leave m_texts as it is until the host calls setState again. Presses on the
 * background are handled here, while taps and drags on a text arrive as signals of its view.
 */
#include "pages/edit_page/overlays/edit_text_overlay.h"

#include "models/pdf_editor/pdf_editor_overlay_geometry.h"
#include "pages/edit_page/overlays/annotation_mask.h"
#include "pages/edit_page/overlays/text_annotation_view.h"

#include <QMouseEvent>

EditTextOverlay::EditTextOverlay(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("editTextOverlay"));
    setAttribute(Qt::WA_TranslucentBackground);
}

void EditTextOverlay::setState(const QList<PdfEditorTextAnnotation> &texts, bool active,
                               const std::optional<QString> &selectedId, PdfEditorTextFontSize fontSize)
{
    m_texts = texts;
    m_active = active;
    m_selectedId = selectedId;
    m_fontSize = fontSize;
    // A drag goes on through a setState while active, because the moves it reports may come back
    // through here before it ends.
    if (!active)
        m_drag.reset();
    setCursor(active ? Qt::IBeamCursor : Qt::ArrowCursor);
    relayout();
}

void EditTextOverlay::setInert(bool inert)
{
    if (inert == m_inert)
        return;
    m_inert = inert;
    relayout();
}

void EditTextOverlay::setPassPresses(bool pass)
{
    m_passPresses = pass;
    for (TextAnnotationView *view : m_views.views())
        view->setPassPresses(pass);
}

TextAnnotationView *EditTextOverlay::makeView(const PdfEditorTextAnnotation &text)
{
    auto *view = new TextAnnotationView(this);
    view->setPassPresses(m_passPresses);
    // The handlers capture the id by value, since the text reference belongs to a list that may be
    // replaced before they run.
    const QString id = text.id();
    connect(view, &AnnotationItemView::tapped, this, [this, id] {
        if (m_active)
            emit selectRequested(id);
    });
    connect(view, &AnnotationItemView::doubleTapped, this, [this, view] { emit editRequested(view->annotation()); });
    connect(view, &AnnotationItemView::dragStarted, this, [this, id](QPointF at) { beginDrag(id, at); });
    connect(view, &AnnotationItemView::dragMoved, this, &EditTextOverlay::moveDrag);
    connect(view, &AnnotationItemView::dragEnded, this, [this] { m_drag.reset(); });
    return view;
}

void EditTextOverlay::relayout()
{
    const QRectF box = QRectF(rect());
    m_views.sync(
        m_texts, [this](const PdfEditorTextAnnotation &text) { return makeView(text); },
        [this, &box](TextAnnotationView *view, const PdfEditorTextAnnotation &text) {
            // Text and font come before placeOn, which measures both through sizeHint.
            view->setAnnotation(text, textFontPixels(box, text.fontSize()));
            view->setActive(m_active);
            view->setSelected(m_selectedId == text.id());
            view->placeOn(box, QPointF(text.x(), text.y()));
        });
    // Inactive, the page itself lets presses through; only the texts catch them.
    applyAnnotationMask(this, m_inert, m_active, m_views.views());
}

std::optional<PdfEditorTextAnnotation> EditTextOverlay::textAt(QPointF point) const
{
    // Searches from the end, so where two texts overlap the later one in the list wins; addTextAt
    // appends, so a new text counts as topmost.
    for (auto it = m_texts.crbegin(); it != m_texts.crend(); ++it) {
        if (const TextAnnotationView *view = m_views.value(it->id()); view && QRectF(view->geometry()).contains(point))
            return *it;
    }
    return std::nullopt;
}

void EditTextOverlay::addTextAt(QPointF point)
{
    emit selectRequested(std::nullopt);
    const QPointF at = tapPosition(QRectF(rect()), point, textEdgeMargin);
    const PdfEditorTextAnnotation text(newPdfEditorAnnotationId(), QStringLiteral("Text"), at.x(), at.y(), m_fontSize);
    QList<PdfEditorTextAnnotation> next = m_texts;
    next.append(text);
    // The list goes out before the new id is selected or edited, so the host can already know the
    // text those requests name.
    emit textsChanged(next, true);
    emit selectRequested(text.id());
    emit editRequested(text);
}

void EditTextOverlay::beginDrag(const QString &id, QPointF globalPress)
{
    if (!m_active)
        return;
    std::optional<AnnotationDrag> drag = AnnotationDrag::begin(m_texts, id, globalPress);
    if (!drag)
        return;
    // moveDrag does nothing until m_drag is set, so dragStarted reaches the host before the first
    // textsChanged of the drag.
    emit dragStarted();
    emit selectRequested(id);
    m_drag = std::move(drag);
}

void EditTextOverlay::moveDrag(QPointF globalPosition)
{
    if (!m_drag || !m_active)
        return;
    if (auto next = m_drag->moved(m_texts, QRectF(rect()), globalPosition, textEdgeMargin))
        emit textsChanged(*next, false);
}

void EditTextOverlay::mousePressEvent(QMouseEvent *event)
{
    m_backgroundPressed = m_active && event->button() == Qt::LeftButton;
    if (!m_backgroundPressed)
        event->ignore();
}

void EditTextOverlay::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_backgroundPressed || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_backgroundPressed = false;
    // Qt sends the release here even when the pointer has left the widget; letting go outside
    // cancels the tap.
    if (rect().contains(event->position().toPoint()))
        addTextAt(event->position());
}

void EditTextOverlay::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}
