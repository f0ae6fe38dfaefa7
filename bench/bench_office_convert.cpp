// A one-page Word document to PDF, 20 times through the warm conversion
// service and 20 times with a fresh headless office process per file, side
// by side. Usage: bench_office_convert [path/to/paperlane-server]

#include "bench_service_support.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

// Times the same one-page conversion through two routes and prints the median, minimum and maximum
// of each with their ratio. The first half starts the service, has it turn a drawn PDF into the
// Word file used throughout, sends one untimed request and then the timed ones. The second half
// saves that Word file to a scratch directory and launches soffice for each timed conversion,
// after one untimed launch. A failed request or a missing output file ends the program with status
// 1, so the medians come from complete sets.
constexpr int runs = 20;

// At 72 dpi one unit is one point. The 30 baselines are 18 apart, from 80 to 602, which keeps the
// text on a single A4 page.
QByteArray onePagePdf()
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    QFont font = painter.font();
    font.setPointSize(11);
    painter.setFont(font);
    for (int line = 0; line < 30; ++line)
        painter.drawText(
            QPointF(60, 80 + line * 18),
            QStringLiteral("Line %1 of a one-page memo about the quarterly plan and its budget.").arg(line + 1));
    painter.end();
    return out;
}

// Takes a copy, so sorting leaves the caller's list in measurement order. With an even count it
// returns the upper of the two middle values: for 20 runs, the eleventh smallest. An empty list
// gives 0.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    // Has to come before the application object, which picks its platform plugin while being
    // constructed; offscreen lets the PDF be drawn without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Declared outside the service's scope because the second half converts the same bytes after
    // the service is gone.
    QByteArray docx;
    QList<double> warm;
    {
        BenchService service({QStringLiteral("--office-instances"), QStringLiteral("1")},
                             argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString());
        if (service.origin().isEmpty())
            return 1;

        // The document itself comes from the service: a one-page PDF to Word.
        int status = 0;
        docx = service.post(QStringLiteral("/convert/pdf-to-word"), QStringLiteral("memo.pdf"), onePagePdf(), &status);
        if (status != 200) {
            std::fprintf(stderr, "could not make the document (%d)\n", status);
            return 1;
        }
        // The first conversion also waits for the office to come up.
        service.post(QStringLiteral("/convert/docx-to-pdf"), QStringLiteral("memo.docx"), docx, &status);

        for (int i = 0; i < runs; ++i) {
            QElapsedTimer timer;
            timer.start();
            const QByteArray pdf =
                service.post(QStringLiteral("/convert/docx-to-pdf"), QStringLiteral("memo.docx"), docx, &status);
            // Read before the reply is checked, so the time covers the request alone. Nanoseconds
            // become milliseconds.
            warm.append(double(timer.nsecsElapsed()) / 1e6);
            // A success status is not enough: the body must also begin with the PDF signature.
            if (status != 200 || !pdf.startsWith("%PDF")) {
                std::fprintf(stderr, "warm conversion failed (%d)\n", status);
                return 1;
            }
        }
    } // the service stops here, before the office processes below start
    QTemporaryDir scratch;

    // A fresh office per file, with a profile made beforehand (as a desktop
    // user's would be) so that only the start and the conversion count.
    const QString input = QDir(scratch.path()).filePath(QStringLiteral("memo.docx"));
    QFile file(input);
    file.open(QIODevice::WriteOnly);
    file.write(docx);
    // Closing flushes the document to disk, where a separate process is about to read it.
    file.close();
    // The untimed launch and the timed ones share these arguments, so they use the same profile
    // directory. The scratch path begins with a slash, which completes the file URL.
    const QStringList arguments{QStringLiteral("-env:UserInstallation=file://") + scratch.path()
                                    + QStringLiteral("/cold-profile"),
                                QStringLiteral("--headless"),
                                QStringLiteral("--convert-to"),
                                QStringLiteral("pdf"),
                                QStringLiteral("--outdir"),
                                scratch.path() + QStringLiteral("/out"),
                                input};
    {
        QProcess first;
        first.setStandardOutputFile(QProcess::nullDevice());
        first.setStandardErrorFile(QProcess::nullDevice());
        first.start(QStringLiteral("soffice"), arguments);
        // Waits up to five minutes, since this launch also has to create the profile.
        first.waitForFinished(300000);
    }
    QList<double> cold;
    for (int i = 0; i < runs; ++i) {
        // The check after the launch only looks for the file's existence, so a PDF left by the
        // previous round would hide a failed conversion.
        QFile::remove(scratch.path() + QStringLiteral("/out/memo.pdf"));
        QElapsedTimer timer;
        timer.start();
        QProcess office;
        office.setStandardOutputFile(QProcess::nullDevice());
        office.setStandardErrorFile(QProcess::nullDevice());
        office.start(QStringLiteral("soffice"), arguments);
        office.waitForFinished(300000);
        cold.append(double(timer.nsecsElapsed()) / 1e6);
        if (!QFile::exists(scratch.path() + QStringLiteral("/out/memo.pdf"))) {
            std::fprintf(stderr, "fresh office conversion failed\n");
            return 1;
        }
    }

    const double warmMedian = median(warm);
    const double coldMedian = median(cold);
    std::printf("one-page .docx to PDF, %d runs each\n", runs);
    // Dereferencing the minimum and maximum relies on non-empty lists; reaching this point means
    // both hold 20 values.
    std::printf("  warm service:          median %8.1f ms (min %.1f, max %.1f)\n", warmMedian,
                *std::min_element(warm.begin(), warm.end()), *std::max_element(warm.begin(), warm.end()));
    std::printf("  fresh office per file: median %8.1f ms (min %.1f, max %.1f)\n", coldMedian,
                *std::min_element(cold.begin(), cold.end()), *std::max_element(cold.begin(), cold.end()));
    std::printf("  speed-up: %.1fx (goal: at least 5x)\n", warmMedian > 0 ? coldMedian / warmMedian : 0.0);
    return 0;
}
