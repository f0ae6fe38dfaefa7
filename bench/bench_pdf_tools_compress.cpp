// Compression side by side on three generated documents (a 300-dpi colour
// scan, a born-digital text report, a photo book): the PDF tools' three
// levels against `gs -sDEVICE=pdfwrite -dPDFSETTINGS=/ebook` and
// `qpdf --object-streams=generate --recompress-flate`, both used only as
// yardsticks. For each: size, wall time, the lowest and mean SSIM of 150-dpi
// grey renders against the source's, and whether the text still reads the same.
//
//   bench_pdf_tools_compress [scan pages] [text pages] [photo pages]   (default 8 30 10)

#include "bench_pdf_tools_documents.h"
#include "services/pdf/pdf_tools.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <functional>

namespace {

// Shared by main and the measure lambda. It buffers, so the rows reach the terminal when measure
// flushes.
QTextStream out(stdout);

void writeFile(const QString &path, const QByteArray &bytes)
{
    // Opening with WriteOnly empties an existing file, so a path can be reused. The QFile closes
    // at the end of the function, which puts all bytes on disk before another program reads them.
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

QByteArray run(const QString &program, const QStringList &args)
{
    // Waits without a time limit and returns standard output alone. The exit code is not passed
    // on: a tool that fails shows up in the table as a missing file, missing pages or missing
    // text.
    QProcess process;
    process.start(program, args);
    process.waitForFinished(-1);
    return process.readAllStandardOutput();
}

QList<QImage> renders(const QString &pdf, const QString &prefix, int pages)
{
    // The -l option stops after the given page, so long documents cost no more to compare than
    // short ones.
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-gray"), QStringLiteral("-r"), QStringLiteral("150"),
                                     QStringLiteral("-l"), QString::number(pages), pdf, prefix});
    QList<QImage> images;
    const QFileInfo info(prefix);
    // pdftoppm appends the page number to the prefix, padded to equal width, so sorting by name
    // gives page order.
    const QStringList names =
        QDir(info.path()).entryList({info.fileName() + QStringLiteral("-*.pgm")}, QDir::Files, QDir::Name);
    for (const QString &name : names) {
        // ssim reads one byte per pixel, which Format_Grayscale8 guarantees.
        images.append(QImage(info.path() + QLatin1Char('/') + name).convertToFormat(QImage::Format_Grayscale8));
        // The same prefix serves the next tool and document. A page left behind would be counted
        // as a page of a later, shorter result.
        QFile::remove(info.path() + QLatin1Char('/') + name);
    }
    return images;
}

// Structural similarity over 8 × 8 windows every 4 pixels (the usual
// constants for 8-bit samples), averaged over the page.
double ssim(const QImage &a, const QImage &b)
{
    // Pages of different size are not scaled to match; they score 0, as does a render that failed
    // to load.
    if (a.size() != b.size() || a.isNull())
        return 0;
    // These are (0.01 × 255)² and (0.03 × 255)². They keep the quotient below defined when both
    // windows are black or flat.
    const double c1 = 6.5025, c2 = 58.5225;
    double total = 0;
    int windows = 0;
    // Windows overlap by half and stay wholly inside the page. A width of 1240 gives x = 0 to
    // 1232, which is 309 windows per row.
    for (int y = 0; y + 8 <= a.height(); y += 4) {
        for (int x = 0; x + 8 <= a.width(); x += 4) {
            double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
            for (int j = 0; j < 8; ++j) {
                const uchar *pa = a.constScanLine(y + j) + x;
                const uchar *pb = b.constScanLine(y + j) + x;
                for (int i = 0; i < 8; ++i) {
                    sa += pa[i];
                    sb += pb[i];
                    saa += pa[i] * pa[i];
                    sbb += pb[i] * pb[i];
                    sab += pa[i] * pb[i];
                }
            }
            // Means, variances and covariance all come from the five sums, so one pass over the
            // window is enough.
            const double n = 64, ma = sa / n, mb = sb / n;
            const double va = saa / n - ma * ma, vb = sbb / n - mb * mb, cov = sab / n - ma * mb;
            // Two flat windows of 100 and 110 have no variance, so the c2 terms cancel and leave
            // 22006.5 / 22106.5, about 0.995.
            total += ((2 * ma * mb + c1) * (2 * cov + c2)) / ((ma * ma + mb * mb + c1) * (va + vb + c2));
            ++windows;
        }
    }
    // A page under 8 pixels in either direction has no window and scores 0.
    return windows ? total / windows : 0;
}

QString text(const QString &pdf)
{
    // The "-" sends the text to standard output. Collapsing white space means that changed line
    // breaks or spacing do not count as changed text.
    return QString::fromUtf8(run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")})).simplified();
}

// One line of the printed table. The time covers producing the file, not the renders and text
// extraction that follow.
struct Row {
    QString tool;
    qint64 size = 0;
    double seconds = 0;
    double minSsim = 0, meanSsim = 0;
    QString textKept;
};

} // namespace

int main(int argc, char **argv)
{
    // Has to happen before QGuiApplication is built, which picks its platform then. A value
    // already set in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int scanPages = argc > 1 ? atoi(argv[1]) : 8;
    const int textPages = argc > 2 ? atoi(argv[2]) : 30;
    const int photoPages = argc > 3 ? atoi(argv[3]) : 10;
    const int comparedPages = 4; // pages rendered for SSIM

    QTemporaryDir dir;
    const QList<std::pair<QString, QByteArray>> documents{
        {QStringLiteral("300-dpi scan"), benchdocs::scannedDocument(scanPages)},
        {QStringLiteral("born-digital text"), benchdocs::textDocument(textPages)},
        {QStringLiteral("photos"), benchdocs::photoDocument(photoPages)},
    };

    out << "| document | tool | size KiB | of source | seconds | SSIM min / mean (150 dpi) | text kept |\n"
        << "|---|---|---|---|---|---|---|\n";
    for (const auto &[name, bytes] : documents) {
        const QString source = dir.filePath(QStringLiteral("source.pdf"));
        writeFile(source, bytes);
        // Taken once per document and then shared by all tools, as is the text below.
        const QList<QImage> reference = renders(source, dir.filePath(QStringLiteral("ref")), comparedPages);
        const QString referenceText = text(source);

        // Runs one tool and prints its row. The callback must write its PDF to the path it is
        // given; everything else is read back from that file.
        const auto measure = [&](const QString &tool, const std::function<void(const QString &)> &produce) {
            const QString result = dir.filePath(QStringLiteral("result.pdf"));
            // Without this, a tool that writes nothing would be credited with the previous tool's
            // file.
            QFile::remove(result);
            QElapsedTimer timer;
            timer.start();
            produce(result);
            Row row;
            row.tool = tool;
            // Read straight after produce, so the checks below stay out of the time. For gs and
            // qpdf it includes starting the process.
            row.seconds = timer.nsecsElapsed() / 1e9;
            row.size = QFileInfo(result).size();
            const QList<QImage> got = renders(result, dir.filePath(QStringLiteral("got")), comparedPages);
            row.minSsim = 1;
            double sum = 0;
            // Runs over the source's pages, so a page missing from the result counts as 0. Three
            // pages at 0.98 and one missing give a minimum of 0 and a mean of 0.735.
            for (qsizetype i = 0; i < reference.size(); ++i) {
                const double s = i < got.size() ? ssim(reference[i], got[i]) : 0;
                row.minSsim = std::min(row.minSsim, s);
                sum += s;
            }
            row.meanSsim = reference.isEmpty() ? 0 : sum / reference.size();
            // A document without text, such as the scan, has nothing to compare and gets its own
            // label instead of a "yes".
            row.textKept = referenceText.isEmpty()
                               ? QStringLiteral("(no text)")
                               : (text(result) == referenceText ? QStringLiteral("yes") : QStringLiteral("NO"));
            out << QStringLiteral("| %1 | %2 | %3 | %4% | %5 | %6 / %7 | %8 |\n")
                       .arg(name, row.tool)
                       .arg(row.size / 1024)
                       .arg(100.0 * row.size / bytes.size(), 0, 'f', 1)
                       .arg(row.seconds, 0, 'f', 2)
                       .arg(row.minSsim, 0, 'f', 3)
                       .arg(row.meanSsim, 0, 'f', 3)
                       .arg(row.textKept);
            out.flush();
        };

        out << QStringLiteral("| %1 | (source) | %2 | 100% | | | |\n").arg(name).arg(bytes.size() / 1024);
        measure(QStringLiteral("gs /ebook"), [&](const QString &result) {
            run(QStringLiteral("gs"),
                {QStringLiteral("-q"), QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"),
                 QStringLiteral("-dSAFER"), QStringLiteral("-sDEVICE=pdfwrite"), QStringLiteral("-dPDFSETTINGS=/ebook"),
                 QStringLiteral("-sOutputFile=") + result, source});
        });
        measure(QStringLiteral("qpdf recompress"), [&](const QString &result) {
            run(QStringLiteral("qpdf"),
                {QStringLiteral("--object-streams=generate"), QStringLiteral("--recompress-flate"), source, result});
        });
        const QList<std::pair<QString, PdfCompressLevel>> levels{
            {QStringLiteral("ours lossless"), PdfCompressLevel::lossless},
            {QStringLiteral("ours balanced"), PdfCompressLevel::balanced},
            {QStringLiteral("ours strong"), PdfCompressLevel::strong}};
        for (const auto &[tool, level] : levels) {
            measure(tool, [&](const QString &result) {
                // Reading the source and writing the result are part of the timed work, as they
                // are for the external tools.
                QFile file(source);
                file.open(QIODevice::ReadOnly);
                const PdfCompressResult compressed =
                    compressPdf({QStringLiteral("source.pdf"), file.readAll(), {}}, level);
                writeFile(result, compressed.bytes);
                // Printed while produce runs, so this line comes just before the row it belongs
                // to.
                if (compressed.keptOriginal)
                    out << "<!-- " << tool << ": kept the original -->\n";
            });
        }
    }
    return 0;
}
