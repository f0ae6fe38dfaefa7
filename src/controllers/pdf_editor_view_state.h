#pragma once

#include <QObject>
#include <QPointer>

class PdfEditorController;

// How the editor's pages are looked at: the zoom, the hand tool and the
// zoom modifier (Ctrl or Meta held, which turns the wheel into zoom). None of
// it is document data: it is never undone, never saved, and it follows the
// user at any time. The screen makes one for its workspace and hands it to
// the views that show or change it; it asks the editor only whether there
// are pages and whether the screen is gone (then nothing changes any more).
class PdfEditorViewState : public QObject
{
    Q_OBJECT

public:
    static constexpr double minimumZoom = 0.5;
    static constexpr double maximumZoom = 2.0;
    static constexpr double zoomStep = 0.1;
    // Zoom change per logical pixel of a modified wheel scroll.
    static constexpr double wheelZoomFactor = 0.001;

    explicit PdfEditorViewState(const PdfEditorController *editor, QObject *parent = nullptr);

    double zoom() const { return m_zoom; }
    bool zoomModifierPressed() const { return m_zoomModifierPressed; }
    bool panMode() const { return m_panMode; }
    // Whether the workspace's page column must not scroll: a page tool is
    // open, the zoom modifier is held, the hand tool is on, or zoomed in.
    bool isPageScrollLocked() const;

public slots:
    void zoomIn();
    void zoomOut();
    void zoomReset();
    void zoomByScrollDelta(double dy);
    void zoomByScaleFactor(double scale);
    // A wheel scroll over the workspace with the modifiers held at that
    // moment; true when it became a zoom (the workspace must not scroll).
    bool onWorkspaceScroll(double dy, Qt::KeyboardModifiers modifiers);
    // A pinch over the workspace; true when it became a zoom.
    bool onWorkspaceScale(double scale);
    // Every key event's modifiers: Ctrl or Meta held turns the wheel into zoom.
    void onKeyboardModifiersChanged(Qt::KeyboardModifiers modifiers);
    void onTogglePanMode();

signals:
    void zoomChanged(double zoom);
    // panMode or zoomModifierPressed.
    void viewChanged();

private:
    bool isLive() const;
    bool hasPages() const;
    void setZoom(double zoom);

    QPointer<const PdfEditorController> m_editor;
    double m_zoom = 1.0;
    bool m_zoomModifierPressed = false;
    bool m_panMode = false;
};
