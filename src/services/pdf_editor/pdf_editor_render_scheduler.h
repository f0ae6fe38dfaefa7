#pragma once

#include "models/pdf_editor/pdf_editor_page_ref.h"
#include "services/pdf_editor/pdf_editor_page_render_cache.h"

#include <QHash>
#include <QList>
#include <QObject>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

// Decides which page pictures the editor's views get drawn, and when.
//
// The rasteriser draws one page at a time, so handing it every page a view
// asks for would queue hundreds of drawings behind each other (a 500-page
// document scrolled end to end) and the page the user looks at now would come
// last. Here at most `maxRunning` drawings run; the rest wait in a stack, so
// the newest request is served first, and a view that scrolls out of sight
// cancels its ticket, which drops the request before it is drawn.
//
// Results arrive on the scheduler's thread, through the callback given with
// the request; a cancelled ticket's callback is never called. A failure (no
// such page, a document that cannot be opened, a page the rasteriser cannot
// draw) arrives as nothing.
class PdfEditorRenderScheduler : public QObject
{
    Q_OBJECT

public:
    using Render = std::function<QCoro::Task<PdfEditorRenderedPage>(PdfEditorPageRef ref, double pixelsPerPoint)>;
    using Done = std::function<void(std::optional<PdfEditorRenderedPage> page)>;
    using Ticket = quint64;

    explicit PdfEditorRenderScheduler(Render render, int maxRunning = 1, QObject *parent = nullptr);
    ~PdfEditorRenderScheduler() override;

    // Queues a drawing; the ticket cancels it. Tickets are never 0.
    Ticket request(PdfEditorPageRef ref, double pixelsPerPoint, Done done);
    // Forgets the request: dropped when it waits, its result ignored when it
    // is being drawn. Unknown or finished tickets are ignored.
    void cancel(Ticket ticket);

    int waiting() const { return int(m_waiting.size()); }
    int running() const { return m_running; }

    // While paused, nothing new starts drawing (requests wait, drawings
    // already running finish); used while a file dialog has the UI thread.
    void setPaused(bool paused);
    bool isPaused() const { return m_paused; }

private:
    struct Job {
        Ticket ticket = 0;
        PdfEditorPageRef ref;
        double pixelsPerPoint = 1.0;
    };

    void startNext();
    QCoro::Task<> run(Job job);

    Render m_render;
    int m_maxRunning;
    int m_running = 0;
    bool m_paused = false;
    Ticket m_lastTicket = 0;
    QList<Job> m_waiting; // newest last
    QHash<Ticket, Done> m_callbacks;
};
