// A conversion page as a user drives it, through the app's own path to the
// bundled service (started on first use at the app's origin):
//  1. "/word-to-pdf": a one-page .docx dropped on the panel, time until the
//     success face shows: once with the service not running (cold: the
//     service and its office start), then warm, several times;
//  2. "/pdf-to-jpg": a 20 MB PDF dropped, while a 16 ms timer records how late
//     it fires: the worst stall of the UI thread from drop to success.
// What the button said meanwhile is printed for the cold run.
// Usage: bench_conversion_page [warm runs, default 10]
// Needs the app's origin free (nothing listening at it) for the cold run.

#include "app/paperlane_app.h"
#include "components/conversion_hero_section.h"
#include "components/conversion_success_content.h"
#include "components/cross_fade_switcher.h"
#include "components/dotted_border_container.h"
#include "components/select_file_button.h"
#include "core/api_config.h"
#include "core/local_service.h"
#include "pages/convertion_pages/conversion_page.h"
#include "services/archive/zip_archive.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

#include <time.h>

namespace {

// CPU time this thread has used, in ms: tells work on the UI thread apart
// from time the machine gave to other processes.
double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

QByteArray onePageDocx()
{
    const QByteArray types =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/word/document.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>";
    const QByteArray rels = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
                            "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                            "<Relationship Id=\"rId1\" "
                            "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                            "officeDocument\" Target=\"word/document.xml\"/></Relationships>";
    QByteArray body;
    for (int i = 1; i <= 25; ++i)
        body += "<w:p><w:r><w:t>Line " + QByteArray::number(i)
                + " of a one-page memo about the quarterly plan and its budget.</w:t></w:r></w:p>";
    const QByteArray document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document "
                                "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>"
                                + body + "</w:body></w:document>";
    return writeZipArchive({{QStringLiteral("[Content_Types].xml"), types, true},
                            {QStringLiteral("_rels/.rels"), rels, true},
                            {QStringLiteral("word/document.xml"), document, true}});
}

// Pages of photographic noise, which no compression shrinks, until the file
// is at least `bytes` large.
QByteArray bigPdf(qint64 bytes)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(150);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    QImage noise(1240, 1754, QImage::Format_RGB32);
    for (int page = 0; out.size() < bytes; ++page) {
        if (page > 0)
            writer.newPage();
        for (int y = 0; y < noise.height(); ++y) {
            auto *line = reinterpret_cast<quint32 *>(noise.scanLine(y));
            for (int x = 0; x < noise.width(); ++x)
                line[x] = 0xFF000000u | (QRandomGenerator::global()->generate() & 0xFFFFFFu);
        }
        painter.drawImage(QRect(0, 0, writer.width(), writer.height()), noise);
    }
    painter.end();
    return out;
}

bool originAnswers()
{
    const QUrl origin(ApiConfig::baseUrl());
    QTcpSocket socket;
    socket.connectToHost(origin.host(), quint16(origin.port(80)));
    return socket.waitForConnected(500);
}

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

struct Run {
    double ms = 0;
    bool ok = false;
    QString error;
    double worstStallMs = 0; // how late the 16 ms timer fired, at worst
    double worstBusyMs = 0;  // the UI thread's own CPU time between two ticks, at worst
    struct Stall {
        double at;   // s after the drop
        double late; // ms
        double busy; // ms of UI-thread CPU in that gap
    };
    QList<Stall> stalls;                      // those over 20 ms
    QList<std::pair<double, QString>> labels; // when the button's label changed, and to what
};

// Opens the page, drops the file and waits for the success face (or a failure).
Run convert(const QString &route, const QString &path, int timeoutMs)
{
    ConversionPage page(*conversionPageRowForRoute(route));
    page.resize(1280, 900);
    page.show();
    QCoreApplication::processEvents();
    ConversionHeroSection *hero = page.hero();

    Run run;
    QElapsedTimer clock;
    QElapsedTimer sinceTick;
    double cpuAtTick = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(16);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const double late = double(sinceTick.nsecsElapsed()) / 1e6 - 16.0;
        const double cpu = threadCpuMs();
        const double busy = cpu - cpuAtTick;
        run.worstStallMs = std::max(run.worstStallMs, late);
        run.worstBusyMs = std::max(run.worstBusyMs, busy);
        if (late > 20)
            run.stalls.append({double(clock.elapsed()) / 1000.0, late, busy});
        sinceTick.restart();
        cpuAtTick = cpu;
        const QString label = hero->button()->labelText();
        if (run.labels.isEmpty() || run.labels.last().second != label)
            run.labels.append({double(clock.elapsed()) / 1000.0, label});
    });

    QEventLoop loop;
    QObject::connect(hero, &ConversionHeroSection::stateChanged, &loop, [&] {
        if (!hero->isConverting() && (hero->result() || hero->errorMessage()))
            loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    clock.start();
    sinceTick.start();
    cpuAtTick = threadCpuMs();
    ticker.start();
    QList<QUrl> items;
    items.append(QUrl::fromLocalFile(path));
    hero->panel()->handleDragDone(items);
    loop.exec();
    run.ms = double(clock.nsecsElapsed()) / 1e6;
    run.ok =
        hero->result().has_value() && qobject_cast<ConversionSuccessContent *>(hero->faces()->current()) != nullptr;
    run.error = hero->errorMessage().value_or(run.ok ? QString() : QStringLiteral("timed out"));
    // The cross-fade and the celebration run on after success: keep measuring.
    QEventLoop settle;
    QTimer::singleShot(1000, &settle, &QEventLoop::quit);
    settle.exec();
    ticker.stop();
    return run;
}

QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).section(u' ', 0, 2) : QString();
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    PaperlaneApp::applyTheme(app);
    const int warmRuns = argc > 1 ? std::max(1, atoi(argv[1])) : 10;

    // The app starts the service it finds beside its own executable.
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("paperlane-server"));
    const QString built =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../src/paperlane-server"));
    if (!QFileInfo::exists(beside) && !QFile::link(QFileInfo(built).canonicalFilePath(), beside)) {
        std::fprintf(stderr, "cannot place the service beside the bench: %s\n", qPrintable(beside));
        return 1;
    }

    QTemporaryDir dir;
    const QString docx = writeFile(dir, QStringLiteral("memo.docx"), onePageDocx());
    std::printf("writing a 20 MB PDF...\n");
    const QByteArray big = bigPdf(20 * 1000 * 1000);
    const QString pdf = writeFile(dir, QStringLiteral("scans.pdf"), big);

    const bool cold = !originAnswers();
    std::printf("/word-to-pdf, one-page .docx, drop to success face\n");
    if (cold) {
        const Run first = convert(QStringLiteral("word-to-pdf"), docx, 180000);
        std::printf("  cold (service not running): %.0f ms%s%s, worst stall %.1f ms (UI thread busy %.1f ms)\n",
                    first.ms, first.ok ? "" : " FAILED: ", qPrintable(first.error), first.worstStallMs,
                    first.worstBusyMs);
        std::printf("  the button meanwhile:\n");
        for (const auto &[seconds, label] : first.labels)
            std::printf("    %6.2f s  %s\n", seconds, qPrintable(label));
    } else {
        std::printf("  cold: not measured, something already answers at %s\n", qPrintable(ApiConfig::baseUrl()));
        convert(QStringLiteral("word-to-pdf"), docx, 180000); // the office may still be cold
    }
    QList<double> warm;
    double warmStall = 0;
    double warmBusy = 0;
    for (int i = 0; i < warmRuns; ++i) {
        const Run run = convert(QStringLiteral("word-to-pdf"), docx, 60000);
        if (!run.ok) {
            std::fprintf(stderr, "warm run failed: %s\n", qPrintable(run.error));
            return 1;
        }
        warm.append(run.ms);
        warmStall = std::max(warmStall, run.worstStallMs);
        warmBusy = std::max(warmBusy, run.worstBusyMs);
    }
    std::printf("  warm x%d: median %.0f ms, min %.0f, max %.0f; worst stall %.1f ms (UI thread busy %.1f ms)\n",
                warmRuns, median(warm), *std::min_element(warm.begin(), warm.end()),
                *std::max_element(warm.begin(), warm.end()), warmStall, warmBusy);

    std::printf("/pdf-to-jpg, %.1f MB PDF, drop to success face and 1 s after\n", double(big.size()) / 1e6);
    const Run images = convert(QStringLiteral("pdf-to-jpg"), pdf, 300000);
    std::printf("  %s in %.0f ms; worst UI-thread stall %.1f ms (UI thread busy %.1f ms)\n",
                images.ok ? "converted" : "FAILED", images.ms, images.worstStallMs, images.worstBusyMs);
    if (!images.ok)
        std::printf("  %s\n", qPrintable(images.error));
    for (const Run::Stall &stall : images.stalls)
        std::printf("    %.1f ms late at %.2f s, UI thread busy %.1f ms of it\n", stall.late, stall.at, stall.busy);
    std::printf("(load average now: %s)\n", qPrintable(loadAverage()));

    if (cold)
        appLocalService()->stop();
    return images.ok ? 0 : 1;
}
