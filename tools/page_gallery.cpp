// Renders every route of the app offscreen, at each width asked for, as a PNG
// of the whole page (top bar, every block and the footer), so that a page can
// be looked at without scrolling through it. The editor is also rendered with
// a small sample document.
//
// Usage: page_gallery OUT_DIR [--widths 800,1280,1920] [--height 900]
//                     [--scale 1] [--routes home,blog,...]
// Writes OUT_DIR/<width>/<route>.png (at --scale 2: OUT_DIR/<width>@2x/...).

#include "app/paperlane_app.h"
#include "components/sticky_topbar_scroll_view.h"
#include "pages/global_section/async_picture.h"
#include "router/app_router.h"
#include "services/pdf_editor/pdf_editor_session.h"
#include "util/topbar.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <QScrollArea>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

struct Options {
    QString outDir;
    QList<int> widths{800, 1280, 1920};
    int height = 900;
    qreal scale = 1;
    QStringList routes;
};

void usage()
{
    std::fprintf(stderr, "usage: page_gallery OUT_DIR [--widths 800,1280,1920] [--height 900] [--scale 1]"
                         " [--routes home,blog,...]\n");
}

std::optional<Options> parse(int argc, char **argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        const bool hasValue = i + 1 < argc;
        if (arg == QLatin1String("--widths") && hasValue) {
            o.widths.clear();
            for (const QString &w : QString::fromLocal8Bit(argv[++i]).split(QLatin1Char(','), Qt::SkipEmptyParts))
                o.widths.append(w.toInt());
        } else if (arg == QLatin1String("--height") && hasValue) {
            o.height = QString::fromLocal8Bit(argv[++i]).toInt();
        } else if (arg == QLatin1String("--scale") && hasValue) {
            o.scale = QString::fromLocal8Bit(argv[++i]).toDouble();
        } else if (arg == QLatin1String("--routes") && hasValue) {
            o.routes = QString::fromLocal8Bit(argv[++i]).split(QLatin1Char(','), Qt::SkipEmptyParts);
        } else if (!arg.startsWith(QLatin1String("--")) && o.outDir.isEmpty()) {
            o.outDir = arg;
        } else {
            return std::nullopt;
        }
    }
    if (o.outDir.isEmpty() || o.widths.isEmpty() || o.height <= 0 || o.scale <= 0)
        return std::nullopt;
    return o;
}

// Lets the page lay itself out (sections change layout with their width in a
// few passes), load its pictures on the worker threads and finish its entrance
// animations.
void settle()
{
    QElapsedTimer clock;
    clock.start();
    int quiet = 0;
    while (clock.elapsed() < 8000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThreadPool::globalInstance()->waitForDone(50);
        QCoreApplication::sendPostedEvents();
        const bool idle = AsyncPictures::pendingCount() == 0 && QThreadPool::globalInstance()->activeThreadCount() == 0;
        quiet = idle ? quiet + 1 : 0;
        if (quiet >= 4 && clock.elapsed() > 1300)
            break;
        QThread::msleep(20);
    }
}

// The whole page: the pinned top bar above the full scrolling column.
QImage renderPage(QWidget *window, QWidget *page)
{
    auto *frame = qobject_cast<StickyTopbarScrollView *>(page);
    // Pages that keep their frame as their only child (conversion and tool pages).
    if (!frame && page)
        frame = page->findChild<StickyTopbarScrollView *>(QString(), Qt::FindDirectChildrenOnly);
    if (!frame)
        return window->grab().toImage();
    QWidget *content = frame->content();
    const QImage bar = frame->topbar()->grab().toImage();
    const QImage column = content->grab().toImage();
    // Both pictures are drawn at their logical size, so that a top bar grabbed
    // at another pixel ratio than the column still lines up with it.
    const qreal dpr = column.devicePixelRatio();
    const QSizeF barSize = bar.deviceIndependentSize();
    const QSizeF columnSize = column.deviceIndependentSize();
    const QSize logical(int(std::ceil(std::max(barSize.width(), columnSize.width()))),
                        int(std::ceil(barSize.height() + columnSize.height())));
    QImage out(logical * dpr, QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(dpr);
    out.fill(Qt::white);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(QPointF(0, 0), barSize), bar);
    p.drawImage(QRectF(QPointF(0, barSize.height()), columnSize), column);
    p.end();
    return out;
}

QByteArray samplePdf()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter p(&writer);
    p.setFont(QFont(QStringLiteral("Roboto"), 24));
    p.drawText(QRect(0, 0, writer.width(), writer.height() / 4), Qt::AlignCenter, QStringLiteral("Sample page"));
    p.end();
    return buffer.data();
}

} // namespace

int main(int argc, char **argv)
{
    const std::optional<Options> options = parse(argc, argv);
    if (!options) {
        usage();
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (options->scale != 1)
        qputenv("QT_SCALE_FACTOR", QByteArray::number(options->scale));
    QApplication app(argc, argv);
    PaperlaneApp::applyTheme(app);
    AppRouter &router = appRouter();
    PaperlaneApp::registerPages(router);
    std::unique_ptr<QWidget> window(PaperlaneApp::createMainWindow(router));

    struct Shot {
        QString name;
        QString path;
        QVariant extra;
    };
    QList<Shot> shots;
    for (const RouteRecord &route : AppRouter::routeTable())
        shots.append({route.name, route.path, {}});
    shots.append(
        {QStringLiteral("edit-with-document"), QStringLiteral("/edit"),
         QVariant::fromValue(PdfEditorSession{QStringLiteral("Sample.pdf"), samplePdf(), PdfEditorToolMode::edit})});

    int written = 0;
    for (int width : options->widths) {
        const QString folder =
            options->scale == 1 ? QString::number(width) : QStringLiteral("%1@%2x").arg(width).arg(options->scale);
        const QDir dir(QDir(options->outDir).filePath(folder));
        if (!QDir().mkpath(dir.path())) {
            std::fprintf(stderr, "page_gallery: cannot create %s\n", qPrintable(dir.path()));
            return 1;
        }
        window->resize(width, options->height);
        window->show();
        for (const Shot &shot : std::as_const(shots)) {
            if (!options->routes.isEmpty() && !options->routes.contains(shot.name))
                continue;
            router.go(shot.path, shot.extra);
            settle();
            const QImage image = renderPage(window.get(), router.currentPage());
            const QString file = dir.filePath(shot.name + QStringLiteral(".png"));
            if (!image.save(file)) {
                std::fprintf(stderr, "page_gallery: cannot write %s\n", qPrintable(file));
                return 1;
            }
            std::printf("%s %dx%d\n", qPrintable(file), image.width(), image.height());
            ++written;
        }
    }
    return written > 0 ? 0 : 1;
}
