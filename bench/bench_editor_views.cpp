// The editor screen with a long document: how late the UI thread gets while
// the thumbnails render, while the page column is dragged by its scroll bar
// from the first page to the last, and while an export runs; the resident
// memory after that; how many pages were drawn (pages scrolled past
// without a stop should not be); and how long the thumbnails' commands on a
// selection of every page take (turn, delete, and the undo of each).
//
//   bench_editor_views [pages]        (default 3000)
//
// Run it on a screen (xvfb-run) or with QT_QPA_PLATFORM=offscreen.

#include "bench_support.h"
#include "controllers/pdf_editor_controller.h"
#include "controllers/pdf_editor_page_list_model.h"
#include "pages/edit_page/edit_logical_pdf_page.h"
#include "pages/edit_page/edit_page.h"
#include "pages/edit_page/edit_page_picture.h"
#include "pages/edit_page/edit_thumbnails_panel.h"
#include "pages/edit_page/edit_workspace.h"
#include "services/pdf_editor/pdf_editor_page_render_cache.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QListView>
#include <QPainter>
#include <QPdfWriter>
#include <QScrollBar>
#include <QTextStream>
#include <QTimer>

#include <qcoro/qcorotimer.h>

#include <chrono>
#include <functional>
#include <memory>

#include <time.h>

namespace {

QTextStream out(stdout);

// A text document: a title and forty lines of text on every A4 page.
QByteArray textPdf(int pages)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(72);
    QPainter painter(&writer);
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            writer.newPage();
        painter.setFont(QFont(QStringLiteral("Roboto"), 22, QFont::Bold));
        painter.drawText(QPointF(40, 60), QStringLiteral("Page %1").arg(page + 1));
        painter.setFont(QFont(QStringLiteral("Roboto"), 10));
        for (int line = 0; line < 40; ++line)
            painter.drawText(QPointF(40, 100 + line * 16),
                             QStringLiteral("Line %1 of page %2: the quick brown fox jumps over the lazy dog.")
                                 .arg(line + 1)
                                 .arg(page + 1));
    }
    painter.end();
    return buffer.data();
}

// Records how late a 10 ms timer fires: the UI thread's worst stall.
class StallMeter : public QObject
{
public:
    StallMeter()
    {
        m_timer.setInterval(interval);
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            const double late = (now - m_last) / 1e6 - interval;
            if (late > m_worst) {
                m_worst = late;
                m_worstAt = now / 1e6;
            }
            m_last = now;
        });
    }
    void start()
    {
        m_worst = 0;
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }
    double stop()
    {
        m_timer.stop();
        return m_worst;
    }
    // When the worst stall ended, in ms after start().
    double worstAt() const { return m_worstAt; }

private:
    static constexpr int interval = 10;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    double m_worst = 0;
    double m_worstAt = 0;
};

// Runs the event loop until `done` holds or `seconds` pass; false on timeout.
bool runUntil(const std::function<bool()> &done, int seconds)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > seconds * 1000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

double threadCpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Lets the event loop run for a while without spinning, so the thread's
// processor time counts only real work.
void spin(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// A save dialog the user keeps open for `saveDialogMs`, then answers.
constexpr int saveDialogMs = 1000;
QCoro::Task<std::optional<QString>> heldSaveDialog(std::shared_ptr<bool> open)
{
    *open = true;
    co_await QCoro::sleepFor(std::chrono::milliseconds(saveDialogMs));
    *open = false;
    co_return std::optional<QString>(QStringLiteral("unused.pdf"));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int pages = argc > 1 ? QByteArray(argv[1]).toInt() : 3000;
    out << "generating a " << pages << "-page text PDF…" << Qt::endl;
    const QByteArray pdf = textPdf(pages);
    out << "  " << pdf.size() / 1024 << " KiB" << Qt::endl;
    const qint64 rssBefore = processResidentBytes();

    PdfEditorControllerConfig config;
    // The save dialog is held open for a second, then answers; the file is not written.
    const auto dialogOpen = std::make_shared<bool>(false);
    config.dialogs.chooseSavePath = [dialogOpen](QString) { return heldSaveDialog(dialogOpen); };
    config.dialogs.writePdf = [](QString, QByteArray) -> QCoro::Task<> { co_return; };
    // The empty editor first: its first paint loads fonts, which is no part of
    // opening a document.
    EditPage page(std::nullopt, config);
    page.resize(1400, 900);
    page.show();
    spin(500);
    StallMeter meter;
    meter.start();
    QElapsedTimer clock;
    clock.start();
    PdfEditorController &editor = *page.controller();
    editor.loadDocument(pdf);
    if (!runUntil([&] { return editor.pageCount() == pages; }, 60)) {
        out << "the document did not open" << Qt::endl;
        return 1;
    }
    const qint64 opened = clock.elapsed();
    EditThumbnailsPanel &thumbnails = *page.thumbnailsPanel();
    runUntil([&] { return !thumbnails.picture(0)->image().isNull(); }, 30);
    const double firstStall = meter.stop();
    out << "open: " << opened << " ms to the page list, first thumbnail after " << clock.elapsed()
        << " ms, worst UI stall " << firstStall << " ms" << Qt::endl;
    // Then the whole thumbnail column scrolled through slowly.
    meter.start();
    clock.restart();
    QScrollBar *strip = thumbnails.listView()->verticalScrollBar();
    while (strip->value() < strip->maximum()) {
        strip->setValue(strip->value() + 60);
        spin(8);
    }
    runUntil([&] { return !thumbnails.picture(pages - 1)->image().isNull(); }, 60);
    const double openStall = meter.stop();
    out << pages << " thumbnails scrolled through and drawn: worst UI stall " << openStall << " ms (ending at "
        << meter.worstAt() << " ms), " << clock.elapsed() << " ms in all" << Qt::endl;
    // Once more, everything drawn: what scrolling itself costs. The UI
    // thread's own processor time per step tells work from waiting for a
    // processor on a busy machine.
    meter.start();
    strip->setValue(0);
    double worstStepCpu = 0;
    while (strip->value() < strip->maximum()) {
        const double before = threadCpuMilliseconds();
        strip->setValue(strip->value() + 60);
        spin(8);
        worstStepCpu = qMax(worstStepCpu, threadCpuMilliseconds() - before);
    }
    out << "  again with every thumbnail drawn: worst UI stall " << meter.stop() << " ms; worst processor time of one "
        << "scroll step " << worstStepCpu << " ms" << Qt::endl;

    // The page column dragged by its scroll bar, top to bottom in two seconds.
    EditWorkspace &workspace = *page.workspace();
    QScrollBar *column = workspace.scrollBar();
    meter.start();
    clock.restart();
    column->setSliderDown(true);
    const int steps = 200;
    for (int i = 1; i <= steps; ++i) {
        column->setValue(int(qint64(column->maximum()) * i / steps));
        spin(10);
    }
    column->setSliderDown(false);
    const bool settled = runUntil([&] { return editor.selectedIndex() == pages - 1; }, 10);
    const bool sharp = runUntil(
        [&] {
            EditLogicalPdfPage *last = workspace.columnPage(pages - 1);
            return last && last->picture().pixelsPerPoint() > PdfEditorController::thumbnailPixelsPerPoint * 2;
        },
        20);
    const double dragStall = meter.stop();
    out << "column dragged end to end: worst UI stall " << dragStall << " ms; last page "
        << (settled ? "selected" : "NOT selected") << " and " << (sharp ? "sharp" : "NOT sharp") << " after "
        << clock.elapsed() << " ms; " << workspace.columnPageIndexes().size() << " page views exist" << Qt::endl;

    const qint64 rssScrolled = processResidentBytes();

    // While the save dialog is open the UI thread is the dialog's: nothing is
    // exported or drawn meanwhile. Then the export of the whole document.
    // Commands on a selection of every page, each one undo step. A document
    // keeps a page, so the deletion takes all but the first.
    QListView &list = *thumbnails.listView();
    const auto timed = [&](const char *what, const std::function<void()> &command) {
        const int undoBefore = editor.undoStack()->index();
        meter.start();
        clock.restart();
        command();
        QCoreApplication::processEvents();
        const qint64 took = clock.elapsed();
        out << what << ": " << took << " ms, worst UI stall " << meter.stop() << " ms, "
            << editor.undoStack()->index() - undoBefore << " undo step(s), " << editor.pageCount() << " pages"
            << Qt::endl;
        meter.start();
        clock.restart();
        editor.undo();
        QCoreApplication::processEvents();
        out << "  undone: " << clock.elapsed() << " ms, worst UI stall " << meter.stop() << " ms, "
            << editor.pageCount() << " pages" << Qt::endl;
    };
    timed("select all (Ctrl+A) and turn", [&] {
        list.selectAll();
        editor.rotatePages(thumbnails.selectedRows());
    });
    timed("select all, keep the first, delete", [&] {
        list.selectAll();
        list.selectionModel()->select(thumbnails.model()->index(0), QItemSelectionModel::Deselect);
        editor.deletePages(thumbnails.selectedRows());
    });
    // A filter on every page: the thumbnails filter their pictures as they
    // come into sight, on a worker thread, and show them unfiltered until then.
    editor.onFilterSelected(PdfEditorPageFilter::sepia);
    // From the top: the first page is selected, so the list stays there.
    editor.selectPage(0);
    spin(500);
    strip->setValue(0);
    meter.start();
    double worstFilteredStep = 0;
    for (int i = 0; i < 400 && strip->value() < strip->maximum(); ++i) {
        const double before = threadCpuMilliseconds();
        strip->setValue(strip->value() + 60);
        spin(8);
        worstFilteredStep = qMax(worstFilteredStep, threadCpuMilliseconds() - before);
    }
    out << "400 scroll steps of filtered thumbnails: worst UI stall " << meter.stop()
        << " ms; worst processor time of one step " << worstFilteredStep << " ms" << Qt::endl;
    editor.undo();

    timed("select all but the first, drag them to the front", [&] {
        list.selectAll();
        list.selectionModel()->select(thumbnails.model()->index(0), QItemSelectionModel::Deselect);
        thumbnails.model()->movePages(thumbnails.selectedRows(), 0);
    });

    // An export of the whole document (the save dialog is cancelled at once).
    meter.start();
    clock.restart();
    editor.savePdf();
    const double cpuBefore = threadCpuMilliseconds();
    bool exportedDuringDialog = false;
    {
        // Waiting without spinning, so that the thread's processor time is
        // the app's own work (a poll every 10 ms costs next to nothing).
        QEventLoop wait;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, &wait, [&] {
            exportedDuringDialog = exportedDuringDialog || (*dialogOpen && editor.isSaving());
            if (!*dialogOpen)
                wait.quit();
        });
        poll.start();
        wait.exec();
    }
    const double dialogCpu = threadCpuMilliseconds() - cpuBefore;
    out << "save dialog open " << saveDialogMs << " ms: UI thread busy " << dialogCpu << " ms ("
        << 100.0 * dialogCpu / saveDialogMs << " %), "
        << (exportedDuringDialog ? "FAIL: exported while it was open" : "nothing exported meanwhile") << Qt::endl;
    clock.restart();
    runUntil([&] { return editor.isSaving(); }, 5);
    runUntil([&] { return !editor.isSaving(); }, 600);
    const double exportStall = meter.stop();
    out << "export of " << pages << " pages: " << clock.elapsed() << " ms, worst UI stall " << exportStall << " ms"
        << Qt::endl;

    out << "resident memory: " << rssBefore / (1024 * 1024) << " MiB before, " << rssScrolled / (1024 * 1024)
        << " MiB after scrolling end to end, " << processResidentBytes() / (1024 * 1024) << " MiB after the export"
        << Qt::endl;
    out << "rendered-page cache bound: " << PdfEditorPageRenderCache::defaultBudgetBytes / (1024 * 1024) << " MiB"
        << Qt::endl;
    return 0;
}
