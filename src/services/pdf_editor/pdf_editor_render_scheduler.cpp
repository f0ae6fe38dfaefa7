/*
 * Limits how many page drawings run at once. request() stacks a job, startNext() pops the newest
 * while a slot is free, and run() awaits the drawing, delivers it and pulls the next job.
 * m_callbacks says which tickets are still wanted, in either state.
 */
#include "services/pdf_editor/pdf_editor_render_scheduler.h"

#include <QPointer>

// A limit below 1 would let nothing start, so it is raised to 1.
PdfEditorRenderScheduler::PdfEditorRenderScheduler(Render render, int maxRunning, QObject *parent)
    : QObject(parent), m_render(std::move(render)), m_maxRunning(qMax(1, maxRunning))
{}

PdfEditorRenderScheduler::~PdfEditorRenderScheduler() = default;

PdfEditorRenderScheduler::Ticket PdfEditorRenderScheduler::request(PdfEditorPageRef ref, double pixelsPerPoint,
                                                                   Done done)
{
    const Ticket ticket = ++m_lastTicket;
    m_callbacks.insert(ticket, std::move(done));
    m_waiting.append(Job{ticket, ref, pixelsPerPoint});
    startNext();
    return ticket;
}

void PdfEditorRenderScheduler::cancel(Ticket ticket)
{
    if (m_callbacks.remove(ticket) == 0)
        return;
    // A job already running is not in this list; it keeps its slot until its drawing ends.
    m_waiting.removeIf([ticket](const Job &job) { return job.ticket == ticket; });
}

void PdfEditorRenderScheduler::setPaused(bool paused)
{
    if (paused == m_paused)
        return;
    m_paused = paused;
    startNext();
}

void PdfEditorRenderScheduler::startNext()
{
    while (!m_paused && m_running < m_maxRunning && !m_waiting.isEmpty()) {
        // Counted before the call, because run() may finish without suspending and re-enter this
        // loop.
        ++m_running;
        run(m_waiting.takeLast());
    }
}

QCoro::Task<> PdfEditorRenderScheduler::run(Job job)
{
    QPointer<PdfEditorRenderScheduler> self = this;
    std::optional<PdfEditorRenderedPage> result;
    try {
        QCoro::Task<PdfEditorRenderedPage> rendering = m_render(job.ref, job.pixelsPerPoint);
        PdfEditorRenderedPage page = co_await std::move(rendering);
        if (!page.image.isNull())
            result = std::move(page);
    } catch (...) {
        // No such page or an unreadable document: the view shows its failure mark.
    }
    if (!self)
        co_return;
    // The slot is freed first, so a request made inside the callback can use it.
    --m_running;
    // Taken out before the call: the callback may cancel or request again.
    const Done done = m_callbacks.take(job.ticket);
    if (done)
        done(std::move(result));
    // The callback may have deleted the scheduler, hence the second check.
    if (self)
        startNext();
}
