// The home page's cost on this machine: the worst frame while scrolling it
// from top to bottom, and the process's CPU use over quiet periods, read from
// /proc, with the page at its top, with its animated sections in view, and
// after it was replaced by another page.
//
// Usage: bench_ui_home_page [--width 1280] [--height 900] [--seconds 20] [--step 40]
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise (for
// example xcb under xvfb-run, which adds the cost of showing the frames).

#include "app/paperlane_app.h"
#include "components/sticky_topbar_scroll_view.h"
#include "pages/global_section/async_picture.h"
#include "pages/global_section/feature_grid.h"
#include "pages/home/smart_pdf_banner_section.h"
#include "router/app_router.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QThreadPool>
#include <QTimer>

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

namespace {

// CPU time of the calling thread: unlike the wall clock, it does not count the
// time other processes on a busy machine take from this one.
qint64 threadCpuNs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Times every repaint of a window: the handling of its update requests.
class TimingApplication : public QApplication
{
public:
    using QApplication::QApplication;
    qint64 paintNs = 0;    // wall clock
    qint64 paintCpuNs = 0; // this thread's CPU time
    int frames = 0;
    QList<qint64> frameCpuNs; // each repaint's CPU time, in order

    QHash<QString, int> *census = nullptr;
    QHash<QString, qint64> *paintByClass = nullptr;

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (census)
            (*census)[QStringLiteral("%1 %2 %3")
                          .arg(int(event->type()))
                          .arg(QString::fromLatin1(receiver->metaObject()->className()), receiver->objectName())]++;
        if (event->type() == QEvent::Paint && paintByClass) {
            const qint64 start = threadCpuNs();
            const bool result = QApplication::notify(receiver, event);
            (*paintByClass)[QString::fromLatin1(receiver->metaObject()->className())] += threadCpuNs() - start;
            return result;
        }
        if (event->type() != QEvent::UpdateRequest)
            return QApplication::notify(receiver, event);
        QElapsedTimer clock;
        clock.start();
        const qint64 start = threadCpuNs();
        const bool result = QApplication::notify(receiver, event);
        const qint64 cpu = threadCpuNs() - start;
        paintCpuNs += cpu;
        paintNs += clock.nsecsElapsed();
        frameCpuNs.append(cpu);
        ++frames;
        return result;
    }
};

// User plus system CPU time of this process, in seconds.
double processCpuSeconds()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    // Fields after the command name (which may hold spaces) start past the last ')'.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    const double ticks = fields.value(11).toDouble() + fields.value(12).toDouble(); // utime, stime
    return ticks / double(sysconf(_SC_CLK_TCK));
}

// Runs the event loop for `ms` milliseconds, sleeping while there is nothing to do.
void run(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void settle()
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 10000
           && (AsyncPictures::pendingCount() > 0 || QThreadPool::globalInstance()->activeThreadCount() > 0
               || clock.elapsed() < 1500)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThreadPool::globalInstance()->waitForDone(20);
    }
}

// The process's CPU use while the event loop runs undisturbed, and what its
// frames cost meanwhile.
QString idleCpu(TimingApplication &app, int seconds)
{
    app.frames = 0;
    app.paintCpuNs = 0;
    const double before = processCpuSeconds();
    QElapsedTimer clock;
    clock.start();
    run(seconds * 1000);
    const double percent = 100.0 * (processCpuSeconds() - before) / std::max<qreal>(0.001, clock.elapsed() / 1000.0);
    return QStringLiteral("%1 % of one core over %2 s (%3 frames/s, %4 ms CPU each)")
        .arg(percent, 0, 'f', 2)
        .arg(seconds)
        .arg(app.frames / std::max<qreal>(0.001, clock.elapsed() / 1000.0), 0, 'f', 1)
        .arg(app.frames ? app.paintCpuNs / 1e6 / app.frames : 0.0, 0, 'f', 2);
}

int argValue(const QStringList &args, const QString &name, int fallback)
{
    const qsizetype at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1).toInt() : fallback;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TimingApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int width = argValue(args, QStringLiteral("--width"), 1280);
    const int height = argValue(args, QStringLiteral("--height"), 900);
    const int seconds = argValue(args, QStringLiteral("--seconds"), 20);
    const int step = argValue(args, QStringLiteral("--step"), 40);

    PaperlaneApp::applyTheme(app);
    AppRouter &router = appRouter();
    PaperlaneApp::registerPages(router);
    std::unique_ptr<QWidget> window(PaperlaneApp::createMainWindow(router));
    window->resize(width, height);
    window->show();
    router.go(QStringLiteral("/"));
    settle();
    auto *page = qobject_cast<StickyTopbarScrollView *>(router.currentPage());
    QScrollBar *bar = page->scrollArea()->verticalScrollBar();
    std::printf("platform %s, window %dx%d, page height %d\n", qPrintable(QGuiApplication::platformName()), width,
                height, page->content()->height());

    const bool onlyIdle = args.contains(QStringLiteral("--idle-only"));
    // Scroll from top to bottom as wheel notches would, one frame per notch. A
    // frame is the scroll itself and the repaints it causes; its CPU time is the
    // figure that matters, the wall time also counts other processes' turns.
    const bool verbose = args.contains(QStringLiteral("--verbose"));
    for (int pass = 1; pass <= (onlyIdle ? 0 : 2); ++pass) {
        qint64 worstCpu = 0, worstWall = 0;
        int worstAt = 0, frames = 0, over16 = 0;
        bar->setValue(0);
        run(200);
        for (int value = step; value <= bar->maximum() + step; value += step) {
            app.paintNs = 0;
            app.paintCpuNs = 0;
            app.frameCpuNs.clear();
            QHash<QString, qint64> byClass;
            app.paintByClass = verbose ? &byClass : nullptr;
            QElapsedTimer clock;
            clock.start();
            const qint64 cpuStart = threadCpuNs();
            bar->setValue(std::min(value, bar->maximum()));
            const qint64 scrollCpu = threadCpuNs() - cpuStart;
            const qint64 scrollWall = clock.nsecsElapsed();
            // Deliver the frame the scroll asked for (and whatever else falls due meanwhile).
            QCoreApplication::processEvents();
            run(20);
            app.paintByClass = nullptr;
            // The frame that shows the scroll carries the scroll's own work; any
            // further repaint meanwhile (an animation's) is a frame of its own.
            qint64 cpu = scrollCpu + app.frameCpuNs.value(0);
            for (qsizetype i = 1; i < app.frameCpuNs.size(); ++i)
                cpu = std::max(cpu, app.frameCpuNs.at(i));
            const qint64 wall = scrollWall + app.paintNs;
            if (verbose && cpu > 8000000) {
                std::printf("  offset %d: cpu %.2f ms (wall %.2f):", bar->value(), cpu / 1e6, wall / 1e6);
                for (auto it = byClass.begin(); it != byClass.end(); ++it) {
                    if (it.value() > 1000000)
                        std::printf(" %s %.1f", qPrintable(it.key()), it.value() / 1e6);
                }
                std::printf("\n");
            }
            if (cpu > worstCpu) {
                worstCpu = cpu;
                worstAt = bar->value();
            }
            worstWall = std::max(worstWall, wall);
            over16 += cpu > 16000000 ? 1 : 0;
            ++frames;
        }
        std::printf("scroll pass %d (%s): %d frames of %d px, worst frame %.2f ms CPU at offset %d "
                    "(%d over 16 ms); worst wall time %.2f ms\n",
                    pass, pass == 1 ? "first paint of every section" : "again", frames, step, worstCpu / 1e6, worstAt,
                    over16, worstWall / 1e6);
    }

    if (args.contains(QStringLiteral("--census"))) {
        bar->setValue(0);
        run(500);
        QHash<QString, int> census;
        app.census = &census;
        run(2000);
        app.census = nullptr;
        QList<std::pair<int, QString>> sorted;
        for (auto it = census.begin(); it != census.end(); ++it)
            sorted.append({it.value(), it.key()});
        std::sort(sorted.begin(), sorted.end(), std::greater<>());
        for (int i = 0; i < std::min<qsizetype>(15, sorted.size()); ++i)
            std::printf("  %6d  %s\n", sorted.at(i).first, qPrintable(sorted.at(i).second));
    }

    bar->setValue(0);
    run(500);
    std::printf("idle CPU, home page at its top: %s\n", qPrintable(idleCpu(app, seconds)));

    // The feature grid and the smart banner, the animated sections, in view together.
    auto *grid = page->findChild<FeatureGrid *>();
    auto *banner = page->findChild<SmartPdfBannerSection *>();
    page->scrollArea()->ensureWidgetVisible(grid, 0, 0);
    run(500);
    std::printf("idle CPU, home page at the feature cards (ring animation running: %s): %s\n",
                grid->isAnimating() ? "yes" : "no", qPrintable(idleCpu(app, seconds)));
    page->scrollArea()->ensureWidgetVisible(banner->strip(1), 0, 0);
    run(500);
    std::printf("idle CPU, home page at the marquee strips (moving: %s): %s\n",
                banner->strip(0)->isMoving() ? "yes" : "no", qPrintable(idleCpu(app, seconds)));

    router.goNamed(QStringLiteral("contact-us"));
    run(500);
    std::printf("idle CPU, home page replaced by the contact page: %s\n", qPrintable(idleCpu(app, seconds)));
    return 0;
}
