// Time per page through the service for text PDFs of 10, 50 and 200 pages
// (goal: linear, about 0.1 s a page), and the 200-page one against the sum
// of its twenty 10-page parts (goal: at most 2x).
// Usage: bench_service_pages [operation path, default /convert/pdf-to-word]

#include "bench_service_support.h"

#include <QElapsedTimer>
#include <QGuiApplication>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/convert/pdf-to-word");
    BenchService service({QStringLiteral("--workers"), QStringLiteral("1")});
    if (service.origin().isEmpty())
        return 1;
    const auto seconds = [&](const QByteArray &pdf) {
        QElapsedTimer timer;
        timer.start();
        int status = 0;
        service.post(path, QStringLiteral("manual.pdf"), pdf, &status);
        if (status != 200) {
            std::fprintf(stderr, "conversion failed (%d)\n", status);
            std::exit(1);
        }
        return double(timer.nsecsElapsed()) / 1e9;
    };
    seconds(manualPdf(2)); // warm-up
    std::printf("%s, text PDFs\n", qPrintable(path));
    for (int pages : {10, 50, 200}) {
        const double s = seconds(manualPdf(pages));
        std::printf("  %3d pages: %7.2f s, %.3f s per page\n", pages, s, s / pages);
    }
    double parts = 0;
    const QByteArray part = manualPdf(10);
    for (int i = 0; i < 20; ++i)
        parts += seconds(part);
    const double whole = seconds(manualPdf(200));
    std::printf("  200 pages whole %.2f s, as twenty 10-page parts %.2f s: %.2fx (goal: at most 2x)\n", whole, parts,
                parts > 0 ? whole / parts : 0.0);
    return 0;
}
