// Merging ten 100-page reports (text in embedded fonts and a vector chart on
// every page): the PDF tools' merge, from the files on disk to the merged
// file on disk, against `qpdf --empty --pages … --` doing the same. The best
// of several runs of each is kept, since the machine may be busy.
//
//   bench_pdf_tools_merge [files] [pages]     (default 10 × 100)

#include "bench_pdf_tools_documents.h"
#include "services/pdf/pdf_tools.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace {

QTextStream out(stdout);

QByteArray readFile(const QString &path)
{
    // A file that cannot be opened gives an empty array, the same as an empty file.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int pageCount(const QString &path)
{
    // Asks pdfinfo and takes the number after the six characters of "Pages:". The result is -1
    // when there is no such line, for instance because the merged file is missing or unreadable.
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {path});
    info.waitForFinished(-1);
    for (const QByteArray &line : info.readAllStandardOutput().split('\n')) {
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    }
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Values that are too low or not numbers are raised to the minimum: two files, since a merge
    // needs more than one, and one page each.
    const int files = argc > 1 ? std::max(2, atoi(argv[1])) : 10;
    const int pages = argc > 2 ? std::max(1, atoi(argv[2])) : 100;
    const int runs = 5;

    QTemporaryDir dir;
    QStringList paths;
    qint64 inputBytes = 0;
    for (int i = 0; i < files; ++i) {
        // The title differs per file, so the inputs are not identical copies of one another.
        const QByteArray bytes = benchdocs::textDocument(pages, QStringLiteral("File %1").arg(i + 1));
        inputBytes += bytes.size();
        paths << dir.filePath(QStringLiteral("file%1.pdf").arg(i + 1));
        QFile file(paths.last());
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
    out << files << " files of " << pages << " pages, " << inputBytes / 1024 << " KiB in all\n";

    // Larger than any real time, so the first run always replaces it.
    double ours = 1e100, qpdf = 1e100;
    const QString oursPath = dir.filePath(QStringLiteral("ours.pdf"));
    const QString qpdfPath = dir.filePath(QStringLiteral("qpdf.pdf"));
    for (int run = 0; run < runs; ++run) {
        // Times our side from reading the inputs to closing the output, because qpdf also has to
        // read and write its files.
        QElapsedTimer timer;
        timer.start();
        QList<PdfToolInput> inputs;
        for (const QString &path : paths)
            inputs.append({QFileInfo(path).fileName(), readFile(path), {}});
        const QByteArray merged = mergePdfs(inputs);
        QFile file(oursPath);
        file.open(QIODevice::WriteOnly);
        file.write(merged);
        // Closing writes out what QFile still buffers, so that cost falls inside the measured
        // time.
        file.close();
        ours = std::min(ours, timer.nsecsElapsed() / 1e9);

        timer.restart();
        // The time for qpdf includes starting its process, which the in-process merge does not
        // have.
        QProcess process;
        process.start(QStringLiteral("qpdf"), QStringList{QStringLiteral("--empty"), QStringLiteral("--pages")} + paths
                                                  + QStringList{QStringLiteral("--"), qpdfPath});
        process.waitForFinished(-1);
        qpdf = std::min(qpdf, timer.nsecsElapsed() / 1e9);
    }
    out << "\n| merge | seconds (best of " << runs << ") | pages | size KiB |\n|---|---|---|---|\n";
    // The page counts show whether both merges are complete: the default run should give 10 × 100
    // = 1000 for each.
    out << QStringLiteral("| Paperlane merge | %1 | %2 | %3 |\n")
               .arg(ours, 0, 'f', 3)
               .arg(pageCount(oursPath))
               .arg(QFileInfo(oursPath).size() / 1024);
    out << QStringLiteral("| qpdf --empty --pages | %1 | %2 | %3 |\n")
               .arg(qpdf, 0, 'f', 3)
               .arg(pageCount(qpdfPath))
               .arg(QFileInfo(qpdfPath).size() / 1024);
    // Our best time over qpdf's: 0.30 s against 0.20 s prints 1.50, and below 1 means ours was
    // faster.
    out << QStringLiteral("\nratio: %1 (goal: at most 2)\n").arg(ours / qpdf, 0, 'f', 2);
    return 0;
}
