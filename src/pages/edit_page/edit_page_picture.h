#pragma once

#include "services/pdf_editor/pdf_editor_render_scheduler.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSizeF>

class PdfEditorController;

// The rendered picture of one source page for one view (a workspace page or a
// thumbnail), fetched through the editor's render scheduler.
//
// A view asks for the resolution it needs with want(); the picture it already
// has stays until a better one arrives, so a view that grows (a zoom) shows the
// old picture scaled meanwhile. A page that cannot be drawn ends as failed()
// rather than waiting for ever. Pointing at another source page drops the old
// picture and any request still waiting.
class EditPagePicture : public QObject
{
    Q_OBJECT

public:
    EditPagePicture(PdfEditorController *editor, PdfEditorRenderScheduler *scheduler, QObject *parent = nullptr);
    ~EditPagePicture() override;

    // The source page; a different one (by document bytes and page index)
    // starts over. Returns whether it changed.
    bool setSource(PdfEditorPageRef ref);
    // Asks for the page drawn at `pixelsPerPoint` (rounded up to a few steps so
    // that views of nearly the same size share a drawing). Nothing happens
    // when the picture is at least that sharp or that drawing is under way.
    void want(double pixelsPerPoint);
    // Drops a waiting request (the view went out of sight); the picture stays.
    void cancel();

    const QImage &image() const { return m_image; }
    // Size of the page in points; empty until a first picture arrived.
    QSizeF pointSize() const { return m_pointSize; }
    bool failed() const { return m_failed; }
    bool isPending() const { return m_ticket != 0; }
    // The resolution of the shown picture (0 without one).
    double pixelsPerPoint() const { return m_shownPixelsPerPoint; }

    // The resolution a drawing is rounded up to: steps of a quarter octave,
    // capped so that the long side stays within `maximumPixels`.
    static double roundedPixelsPerPoint(double pixelsPerPoint, QSizeF pointSize, int maximumPixels = 4096);

signals:
    void changed();

private:
    void accept(double pixelsPerPoint, std::optional<PdfEditorRenderedPage> page);

    QPointer<PdfEditorController> m_editor;
    QPointer<PdfEditorRenderScheduler> m_scheduler;
    PdfEditorPageRef m_ref;
    const char *m_sourceData = nullptr;
    qsizetype m_sourceSize = -1;
    QImage m_image;
    QSizeF m_pointSize;
    bool m_failed = false;
    double m_shownPixelsPerPoint = 0.0;
    double m_pendingPixelsPerPoint = 0.0;
    PdfEditorRenderScheduler::Ticket m_ticket = 0;
};
