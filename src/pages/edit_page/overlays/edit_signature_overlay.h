#pragma once

#include "models/pdf_editor/pdf_editor_annotations.h"
#include "pages/edit_page/overlays/annotation_views.h"

#include <QPointF>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class SignatureView;

// The signatures of one page, over its texts.
//
// The host gives it: its geometry, exactly the page box (as for the text
// overlay); with setState the page's signatures, whether the sign tool is
// open (`active`), the selected signature and whether a created signature
// waits to be placed; and, for double taps on texts lying under it, a probe
// telling whether a point holds a text. It keeps nothing of the editor's.
//
// Active: a tap on the page clears the selection and, with a pending
// signature, asks to place it there (centre kept 8 % inside the page); a tap
// on a signature selects it; a drag moves it (one dragStarted, then changes
// without history). A double tap on a text under it is handed down as
// textDoubleTapped, and the single tap before it places nothing.
class EditSignatureOverlay : public QWidget
{
    Q_OBJECT

public:
    explicit EditSignatureOverlay(QWidget *parent = nullptr);

    void setState(const QList<PdfEditorSignatureAnnotation> &signatures, bool active,
                  const std::optional<QString> &selectedId, bool hasPendingSignature);
    void setPassPresses(bool pass);
    // Takes no presses at all (the hand tool: drags pan the page).
    void setInert(bool inert);
    void setTextProbe(std::function<bool(QPointF)> probe) { m_textProbe = std::move(probe); }
    const QList<PdfEditorSignatureAnnotation> &signatures() const { return m_signatures; }
    SignatureView *viewOf(const QString &id) const { return m_views.value(id); }

signals:
    void selectRequested(std::optional<QString> id);
    void signaturesChanged(QList<PdfEditorSignatureAnnotation> signatures, bool recordHistory);
    void placeRequested(double x, double y);
    void dragStarted();
    void textDoubleTapped(QPointF point);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void relayout();
    void backgroundTap(QPointF point);
    void beginDrag(const QString &id, QPointF globalPress);
    void moveDrag(QPointF globalPosition);
    SignatureView *makeView(const PdfEditorSignatureAnnotation &signature);

    QList<PdfEditorSignatureAnnotation> m_signatures;
    bool m_active = false;
    bool m_passPresses = false;
    bool m_inert = false;
    std::optional<QString> m_selectedId;
    bool m_hasPending = false;
    AnnotationViews<PdfEditorSignatureAnnotation, SignatureView> m_views;
    std::function<bool(QPointF)> m_textProbe;
    bool m_backgroundPressed = false;
    // A tap on a text waits this long for a second one before it places.
    QTimer m_tapOnText;
    QPointF m_tapOnTextAt;
    std::optional<AnnotationDrag> m_drag;
};
