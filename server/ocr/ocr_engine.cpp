#include "server/ocr/ocr_engine.h"

#include "server/child_process.h"

#include <QDir>
#include <QMap>

#include <mutex>

namespace {

// Recognition of one page rarely takes seconds; the job's own time limit
// (its cancellation) stops it earlier when the client has gone.
constexpr std::chrono::minutes toolLimit{10};

const QStringList ocrEnvironment{QStringLiteral("OMP_THREAD_LIMIT=1")};

} // namespace

QStringList installedOcrLanguages()
{
    static std::once_flag once;
    static QStringList languages;
    std::call_once(once, [] {
        int exitCode = -1;
        QByteArray out;
        try {
            out = runTool({QStringLiteral("tesseract"), QStringLiteral("--list-langs")}, std::chrono::seconds(30),
                          nullptr, &exitCode, ocrEnvironment);
        } catch (const std::exception &) {
            return;
        }
        // The first line names the data directory.
        const QList<QByteArray> lines = out.split('\n');
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QString name = QString::fromUtf8(lines[i].trimmed());
            if (!name.isEmpty() && name != QLatin1String("osd") && !name.contains(QLatin1Char(' ')))
                languages.append(name);
        }
    });
    return languages;
}

QString ocrLanguages(const QString &requested)
{
    const QStringList installed = installedOcrLanguages();
    if (installed.isEmpty())
        throw HttpError(503, QStringLiteral("Text recognition is not available on this server."));
    const QString value = requested.trimmed();
    if (value.isEmpty() || value.compare(QLatin1String("auto"), Qt::CaseInsensitive) == 0) {
        // English first: with several packs the first one leads the layout analysis.
        QStringList ordered = installed;
        if (ordered.removeAll(QStringLiteral("eng")))
            ordered.prepend(QStringLiteral("eng"));
        return ordered.join(QLatin1Char('+'));
    }
    const QStringList wanted = value.split(QLatin1Char('+'), Qt::SkipEmptyParts);
    for (const QString &language : wanted) {
        if (!installed.contains(language))
            throw HttpError(400, QStringLiteral("The language \"%1\" is not available. Use \"auto\" or one of: %2.")
                                     .arg(language.left(32), installed.join(QLatin1String(", "))));
    }
    return wanted.join(QLatin1Char('+'));
}

LayoutPage recognizeText(const QImage &image, const QString &languages, ConversionJob &job)
{
    QImage input = image;
    if (input.dotsPerMeterX() <= 0 || std::abs(input.dotsPerMeterX() - 3780) < 5) {
        // Qt's default 96 dpi says nothing about a scan; 300 is what OCR expects.
        input.setDotsPerMeterX(11811);
        input.setDotsPerMeterY(11811);
    }
    static std::atomic<int> counter{0};
    const QString path = QDir(job.workDir()).filePath(QStringLiteral("ocr-%1.png").arg(counter.fetch_add(1)));
    if (!input.save(path, "PNG"))
        throw HttpError(500, QStringLiteral("The server could not prepare a picture for text recognition."));

    int exitCode = -1;
    const QByteArray tsv = runTool({QStringLiteral("tesseract"), path, QStringLiteral("stdout"), QStringLiteral("-l"),
                                    languages, QStringLiteral("--psm"), QStringLiteral("3"), QStringLiteral("tsv")},
                                   toolLimit, job.cancelledFlag(), &exitCode, ocrEnvironment);
    QFile::remove(path);
    if (exitCode != 0)
        throw HttpError(422, QStringLiteral("The text of a picture could not be recognised."));

    // level page block par line word left top width height conf text; a
    // paragraph becomes a block, words keep their line.
    LayoutPage page;
    page.size = QSizeF(image.size());
    page.recognised = true;
    QMap<std::tuple<int, int>, qsizetype> blockIndex;
    QMap<std::tuple<int, int, int>, qsizetype> lineIndex;
    const QList<QByteArray> rows = tsv.split('\n');
    for (qsizetype i = 1; i < rows.size(); ++i) {
        const QList<QByteArray> f = rows[i].split('\t');
        if (f.size() < 12 || f[0].toInt() != 5)
            continue;
        const QString text = QString::fromUtf8(f[11]).trimmed();
        if (text.isEmpty())
            continue;
        const int block = f[2].toInt();
        const int paragraph = f[3].toInt();
        const int line = f[4].toInt();
        const auto blockKey = std::make_tuple(block, paragraph);
        if (!blockIndex.contains(blockKey)) {
            blockIndex.insert(blockKey, page.blocks.size());
            page.blocks.append(LayoutBlock{});
        }
        LayoutBlock &target = page.blocks[blockIndex.value(blockKey)];
        const auto lineKey = std::make_tuple(block, paragraph, line);
        if (!lineIndex.contains(lineKey)) {
            lineIndex.insert(lineKey, target.lines.size());
            target.lines.append(LayoutLine{});
        }
        target.lines[lineIndex.value(lineKey)].words.append(
            {text, QRectF(f[6].toDouble(), f[7].toDouble(), f[8].toDouble(), f[9].toDouble())});
    }
    return page;
}
