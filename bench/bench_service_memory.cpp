// Resident memory of the service after each of 100 conversions of one
// document (goal: after warm-up, within 10 % of where it was).
// Usage: bench_service_memory [operation path, default /convert/pdf-to-word] [runs, default 100]
//                             [pages of the made-up manual, default 20, or a PDF file]

#include "bench_service_support.h"

#include <QGuiApplication>
#include <QThread>

#include <algorithm>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/convert/pdf-to-word");
    const int runs = argc > 2 ? std::max(12, atoi(argv[2])) : 100;
    const QString given = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    QFile file(given);
    const int pages = given.isEmpty() ? 20 : std::max(1, given.toInt());
    BenchService service(
        {QStringLiteral("--workers"), QStringLiteral("2"), QStringLiteral("--office-instances"), QStringLiteral("1")});
    if (service.origin().isEmpty())
        return 1;
    const QByteArray pdf = file.exists() && file.open(QIODevice::ReadOnly) ? file.readAll() : manualPdf(pages);
    constexpr int warmUp = 10;
    const qint64 mb = 1024 * 1024;
    std::printf("%s, %s, %d runs; resident MB after each:\n", qPrintable(path),
                qPrintable(file.isOpen() ? given : QStringLiteral("%1-page PDF").arg(pages)), runs);
    qint64 atWarm = 0;
    qint64 highest = 0;
    qint64 last = 0;
    QList<qint64> lastTen;
    for (int run = 1; run <= runs; ++run) {
        int status = 0;
        service.post(path, QStringLiteral("manual.pdf"), pdf, &status);
        if (status != 200) {
            std::fprintf(stderr, "conversion %d failed (%d)\n", run, status);
            return 1;
        }
        // The connection lets go of the upload and the reply once it has sent it.
        QThread::msleep(300);
        last = service.residentBytes();
        lastTen.append(last);
        if (lastTen.size() > 10)
            lastTen.removeFirst();
        std::printf("%s%4lld", run % 20 == 1 ? "\n  " : " ", qlonglong(last / mb));
        if (run == warmUp)
            atWarm = last;
        if (run > warmUp)
            highest = std::max(highest, last);
    }
    std::sort(lastTen.begin(), lastTen.end());
    const qint64 settled = lastTen.at(lastTen.size() / 2);
    std::printf("\n  after warm-up (run %d) %lld MB; the last ten runs' median %lld MB: %+.1f %% (goal: within 10 %%); "
                "highest after warm-up %lld MB\n",
                warmUp, qlonglong(atWarm / mb), qlonglong(settled / mb),
                atWarm > 0 ? 100.0 * double(settled - atWarm) / double(atWarm) : 0.0, qlonglong(highest / mb));
    return 0;
}
