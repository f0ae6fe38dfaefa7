/*
 * Shows a page's signatures as child views and turns taps and drags into requests, leaving the
 * changes to the host. setState stores what the host gives, and relayout then creates, places or
 * deletes the views and sets the mask. Gestures on a signature arrive from its view's signals,
 * while those on the bare page arrive through this widget's own mouse events. During a drag each
 * move emits a changed list, and the view moves once the host sends that list back through
 * setState.
 */
#include "pages/edit_page/overlays/edit_signature_overlay.h"

#include "models/pdf_editor/pdf_editor_overlay_geometry.h"
#include "pages/edit_page/overlays/annotation_mask.h"
#include "pages/edit_page/overlays/signature_view.h"

#include <QApplication>
#include <QMouseEvent>

EditSignatureOverlay::EditSignatureOverlay(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("editSignatureOverlay"));
    setAttribute(Qt::WA_TranslucentBackground);
    m_tapOnText.setSingleShot(true);
    connect(&m_tapOnText, &QTimer::timeout, this, [this] { backgroundTap(m_tapOnTextAt); });
}

void EditSignatureOverlay::setState(const QList<PdfEditorSignatureAnnotation> &signatures, bool active,
                                    const std::optional<QString> &selectedId, bool hasPendingSignature)
{
    m_signatures = signatures;
    m_active = active;
    m_selectedId = selectedId;
    m_hasPending = hasPendingSignature;
    // A drag or a waiting tap must not outlive the tool, or the timer could still place a
    // signature after it was closed.
    if (!active) {
        m_drag.reset();
        m_tapOnText.stop();
    }
    setCursor(active && hasPendingSignature ? Qt::CrossCursor : Qt::ArrowCursor);
    relayout();
}

void EditSignatureOverlay::setInert(bool inert)
{
    if (inert == m_inert)
        return;
    m_inert = inert;
    relayout();
}

void EditSignatureOverlay::setPassPresses(bool pass)
{
    // Kept as well as passed on, so that views made later by makeView get the same setting.
    m_passPresses = pass;
    for (SignatureView *view : m_views.views())
        view->setPassPresses(pass);
}

SignatureView *EditSignatureOverlay::makeView(const PdfEditorSignatureAnnotation &signature)
{
    auto *view = new SignatureView(this);
    view->setPassPresses(m_passPresses);
    // The handlers hold the id, not the annotation, because the view outlives many updates of its
    // annotation.
    const QString id = signature.id();
    connect(view, &AnnotationItemView::tapped, this, [this, id] {
        if (m_active)
            emit selectRequested(id);
    });
    connect(view, &AnnotationItemView::dragStarted, this, [this, id](QPointF at) { beginDrag(id, at); });
    connect(view, &AnnotationItemView::dragMoved, this, &EditSignatureOverlay::moveDrag);
    connect(view, &AnnotationItemView::dragEnded, this, [this] { m_drag.reset(); });
    return view;
}

void EditSignatureOverlay::relayout()
{
    const QRectF box = QRectF(rect());
    // Selection and geometry are set again for each view on every call, as both can change while
    // the view stays.
    m_views.sync(
        m_signatures, [this](const PdfEditorSignatureAnnotation &signature) { return makeView(signature); },
        [this, &box](SignatureView *view, const PdfEditorSignatureAnnotation &signature) {
            view->setAnnotation(signature);
            view->setActive(m_active);
            view->setSelected(m_selectedId == signature.id());
            view->setGeometry(signatureRect(box, QPointF(signature.x(), signature.y()), signature.aspectRatio(),
                                            signature.widthFraction())
                                  .toRect());
        });
    // Has to follow the sync, since the mask is built from the views' new geometry.
    applyAnnotationMask(this, m_inert, m_active, m_views.views());
}

void EditSignatureOverlay::backgroundTap(QPointF point)
{
    // The selection is cleared even when no signature is waiting to be placed.
    emit selectRequested(std::nullopt);
    if (!m_hasPending)
        return;
    const QPointF at = tapPosition(QRectF(rect()), point, signatureEdgeMargin);
    emit placeRequested(at.x(), at.y());
}

void EditSignatureOverlay::beginDrag(const QString &id, QPointF globalPress)
{
    if (!m_active)
        return;
    // The start position is noted before any signal goes out, as a handler may replace
    // m_signatures. A signature no longer in the list starts no drag and sends no signal.
    std::optional<AnnotationDrag> drag = AnnotationDrag::begin(m_signatures, id, globalPress);
    if (!drag)
        return;
    // Comes before the first signaturesChanged, so that the host can record the state from before
    // the move.
    emit dragStarted();
    emit selectRequested(id);
    m_drag = std::move(drag);
}

void EditSignatureOverlay::moveDrag(QPointF globalPosition)
{
    if (!m_drag || !m_active)
        return;
    // The offset is measured from the press, not from the last move: pressed at 100 and moved to
    // 110, then 130, it is 10, then 30. Rounding or clamping in one step therefore doesn't add up
    // in the next.
    if (auto next = m_drag->moved(m_signatures, QRectF(rect()), globalPosition, signatureEdgeMargin))
        emit signaturesChanged(*next, false);
}

void EditSignatureOverlay::mousePressEvent(QMouseEvent *event)
{
    // An ignored press goes on to the parent widget. The flag makes sure that only a release whose
    // press began on the background counts as a tap.
    m_backgroundPressed = m_active && event->button() == Qt::LeftButton;
    if (!m_backgroundPressed)
        event->ignore();
}

void EditSignatureOverlay::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_backgroundPressed || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_backgroundPressed = false;
    const QPointF at = event->position();
    // Releasing outside the page cancels the tap.
    if (!rect().contains(at.toPoint()))
        return;
    // This may be the first half of a double tap, so the tap is held back for the system's
    // double-click interval. If no second one comes, the timer runs backgroundTap with the stored
    // point.
    if (m_textProbe && m_textProbe(at)) {
        m_tapOnTextAt = at;
        m_tapOnText.start(QApplication::doubleClickInterval());
        return;
    }
    backgroundTap(at);
}

void EditSignatureOverlay::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt sends a double click in place of the second press, so without this the release after it
    // would be ignored and a quick second tap lost.
    if (event->button() != Qt::LeftButton || !m_textProbe || !m_textProbe(event->position())) {
        // A second tap elsewhere is a tap of its own.
        mousePressEvent(event);
        return;
    }
    // The first tap is dropped before it can place anything, and with the flag cleared the release
    // still to come is no tap either.
    m_tapOnText.stop();
    m_backgroundPressed = false;
    emit textDoubleTapped(event->position());
}

void EditSignatureOverlay::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The views' rectangles are computed from this widget's size, so they have to be placed again.
    relayout();
}
