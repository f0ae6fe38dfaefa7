/*
 * Turns button, wheel, pinch and key input into one zoom factor and two flags. Zoom requests all
 * end in setZoom, which emits zoomChanged only on a real change; the flag handlers emit
 * viewChanged themselves. Each write is guarded by isLive, so the state freezes once the editor
 * closes.
 */
#include "controllers/pdf_editor_view_state.h"

#include "controllers/pdf_editor_controller.h"

#include <algorithm>

PdfEditorViewState::PdfEditorViewState(const PdfEditorController *editor, QObject *parent)
    : QObject(parent), m_editor(editor)
{}

bool PdfEditorViewState::isLive() const
{
    return m_editor && !m_editor->isClosed();
}

bool PdfEditorViewState::hasPages() const
{
    return isLive() && m_editor->hasDocument();
}

bool PdfEditorViewState::isPageScrollLocked() const
{
    const bool pageTool = m_editor && m_editor->tools().isPageTool();
    // Repeated 0.1 steps may miss 1.0 by a rounding error, so up to 1.01 counts as not zoomed in.
    return pageTool || m_zoomModifierPressed || m_panMode || m_zoom > 1.01;
}

void PdfEditorViewState::setZoom(double zoom)
{
    // Clamping before comparing makes a step past a limit silent: at 2.0, zoomIn asks for 2.1,
    // gets 2.0 and emits nothing.
    zoom = std::clamp(zoom, minimumZoom, maximumZoom);
    if (!isLive() || zoom == m_zoom)
        return;
    m_zoom = zoom;
    emit zoomChanged(zoom);
}

void PdfEditorViewState::zoomIn()
{
    setZoom(m_zoom + zoomStep);
}

void PdfEditorViewState::zoomOut()
{
    setZoom(m_zoom - zoomStep);
}

void PdfEditorViewState::zoomReset()
{
    setZoom(1.0);
}

void PdfEditorViewState::zoomByScrollDelta(double dy)
{
    // Positive dy zooms out: 120 at zoom 1.0 gives 0.88.
    if (dy != 0)
        setZoom(m_zoom - dy * wheelZoomFactor);
}

void PdfEditorViewState::zoomByScaleFactor(double scale)
{
    if (scale != 1.0)
        setZoom(m_zoom * scale);
}

bool PdfEditorViewState::onWorkspaceScroll(double dy, Qt::KeyboardModifiers modifiers)
{
    if (!hasPages() || dy == 0 || !(modifiers & (Qt::ControlModifier | Qt::MetaModifier)))
        return false;
    zoomByScrollDelta(dy);
    return true;
}

bool PdfEditorViewState::onWorkspaceScale(double scale)
{
    if (!hasPages() || scale == 1.0)
        return false;
    zoomByScaleFactor(scale);
    return true;
}

void PdfEditorViewState::onKeyboardModifiersChanged(Qt::KeyboardModifiers modifiers)
{
    const bool pressed = modifiers & (Qt::ControlModifier | Qt::MetaModifier);
    if (!isLive() || pressed == m_zoomModifierPressed)
        return;
    m_zoomModifierPressed = pressed;
    emit viewChanged();
}

void PdfEditorViewState::onTogglePanMode()
{
    if (!isLive())
        return;
    m_panMode = !m_panMode;
    emit viewChanged();
}
