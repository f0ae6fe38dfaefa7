#pragma once

#include "models/pdf_editor/pdf_editor_crop_rect.h"
#include "models/pdf_editor/pdf_editor_overlay_geometry.h"
#include "pages/edit_page/overlays/crop_overlay_painter.h"

#include <QWidget>

#include <optional>

// The crop tool's rectangle over a page view, drawn, moved and resized with
// the pointer.
//
// The host gives it: its geometry, the whole page view (margins included,
// which it dims); the page box in its own coordinates (setImageRect); the
// committed crop (setCrop). It keeps the rectangle being dragged to itself
// and reports a crop through cropChanged only when a drag ends or the host
// asks commitCrop() ("Done"); a crop within 0.002 of the whole page is never
// reported.
class EditCropOverlay : public QWidget
{
    Q_OBJECT

public:
    explicit EditCropOverlay(QWidget *parent = nullptr);

    void setImageRect(const QRectF &box);
    void setCrop(const PdfEditorCropRect &crop);
    QRectF imageRect() const { return m_box; }
    // The live crop while dragging, else the committed one.
    PdfEditorCropRect effectiveCrop() const { return m_liveCrop.value_or(m_crop); }
    CropDragMode dragMode() const { return m_drag.mode(); }
    void commitCrop();

signals:
    void cropChanged(PdfEditorCropRect crop);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    QRectF selection() const { return cropToPixels(effectiveCrop(), m_box); }
    void endDrag(bool commit);
    void updateHoverCursor(QPointF at);
    void repaintIfChanged();

    QRectF m_box;
    PdfEditorCropRect m_crop;
    CropDrag m_drag;
    std::optional<PdfEditorCropRect> m_liveCrop;
    CropOverlayPainter m_painted;
};
