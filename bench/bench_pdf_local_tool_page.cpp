// The merge page as a user drives it, with the real tools: ten 100-page
// reports handed to the page, read (page counts and first-page thumbnails),
// merged, with the UI thread's longest pause measured throughout (a 5 ms
// timer's largest gap). The goal is no pause over 50 ms.
//
//   bench_pdf_local_tool_page [files] [pages]     (default 10 × 100)

#include "bench_pdf_tools_documents.h"
#include "components/custom_button.h"
#include "pages/pdf_local_tools/pdf_local_tool_pages.h"
#include "pages/pdf_local_tools/pdf_local_tool_panel.h"
#include "pages/pdf_tools/pdf_tool_hero_section.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

// The largest gap between a 5 ms timer's ticks while it runs.
class PauseMeter
{
public:
    PauseMeter()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { m_worst = std::max(m_worst, m_clock.restart()); });
    }
    void start()
    {
        m_worst = 0;
        m_clock.start();
        m_timer.start();
    }
    qint64 stop()
    {
        m_timer.stop();
        return m_worst;
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_worst = 0;
};

bool waitFor(const std::function<bool()> &done)
{
    return QTest::qWaitFor(done, 600000);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int files = argc > 1 ? std::atoi(argv[1]) : 10;
    const int pages = argc > 2 ? std::atoi(argv[2]) : 100;

    QList<PickedFile> picked;
    for (int i = 0; i < files; ++i) {
        const QByteArray bytes = benchdocs::textDocument(pages, QStringLiteral("File %1").arg(i + 1));
        picked.append({QStringLiteral("report-%1.pdf").arg(i + 1), bytes.size(), std::nullopt, bytes});
    }

    PdfLocalToolPage page(*pdfLocalToolPageRow(QStringLiteral("merge_pdf")), defaultPdfToolRunner(),
                          defaultPdfLocalToolPageDialogs());
    page.resize(1280, 900);
    page.show();
    PauseMeter meter;

    QElapsedTimer clock;
    meter.start();
    clock.start();
    page.hero()->takeFile(picked.first());
    page.session()->addFiles(picked.mid(1));
    const bool read = waitFor([&] { return page.session()->canRun(); });
    const qint64 readMs = clock.elapsed();
    const qint64 readPause = meter.stop();

    meter.start();
    clock.restart();
    page.panel()->runButton()->click();
    const bool merged = waitFor([&] { return page.session()->output().has_value(); });
    const qint64 mergeMs = clock.elapsed();
    const qint64 mergePause = meter.stop();

    if (!read || !merged) {
        std::fprintf(stderr, "the page did not finish: %s\n", qPrintable(page.session()->blocker()));
        return 1;
    }
    std::printf("%d files x %d pages\n", files, pages);
    std::printf("reading (page counts, thumbnails): %lld ms, longest UI pause %lld ms\n", readMs, readPause);
    std::printf("merging: %lld ms, longest UI pause %lld ms, %.1f MB out\n", mergeMs, mergePause,
                page.session()->output()->bytes.size() / 1e6);
    return readPause <= 50 && mergePause <= 50 ? 0 : 2;
}
