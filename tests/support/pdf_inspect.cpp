/*
 * Every inspection writes the PDF into a fresh temporary directory, runs one poppler tool on it
 * and parses what the tool prints or the files it leaves there. The directory vanishes when the
 * function returns, so results are read into memory first. Tool failures are not reported as such:
 * they show up as empty text or lists, a null image or a page count of -1. Calling available()
 * beforehand tells a missing tool from an empty document.
 */
#include "support/pdf_inspect.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace PdfInspect {
namespace {

// Owns the temporary directory and deletes it on destruction, so it must stay alive until the tool
// has ended and its output files are loaded.
struct Workspace {
    QTemporaryDir dir;
    QString pdfPath;

    explicit Workspace(const QByteArray &pdf)
    {
        pdfPath = dir.filePath(QStringLiteral("in.pdf"));
        // Being local, the file is closed when the constructor ends, which flushes the bytes
        // before a tool opens the path.
        QFile file(pdfPath);
        if (file.open(QIODevice::WriteOnly))
            file.write(pdf);
    }
};

QByteArray run(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    // False after 60 seconds and also when the program could not start. The exit code and error
    // output are not looked at, so a tool that fails midway yields whatever it had printed.
    if (!process.waitForFinished(60000))
        return {};
    return process.readAllStandardOutput();
}

// pdfinfo's report with a size and rotation line for every page.
QString everyPageInfo(const QByteArray &pdf)
{
    Workspace ws(pdf);
    // Without a page range pdfinfo gives no line per page. The last page is simply a number higher
    // than test documents reach; pdfinfo stops at the real end.
    return QString::fromUtf8(
        run(QStringLiteral("pdfinfo"),
            {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("100000"), ws.pdfPath}));
}

} // namespace

bool available(QString *why)
{
    for (const char *tool : {"pdfinfo", "pdftotext", "pdfimages", "pdffonts", "pdftoppm"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            // The search ends at the first missing tool, so only that one is named.
            if (why)
                *why = QStringLiteral("%1 is not installed").arg(QString::fromLatin1(tool));
            return false;
        }
    }
    return true;
}

int pageCount(const QByteArray &pdf)
{
    Workspace ws(pdf);
    const QString info = QString::fromUtf8(run(QStringLiteral("pdfinfo"), {ws.pdfPath}));
    // The multiline option lets ^ match at the start of each line, as the page count is not on the
    // first line of the report.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QList<QSizeF> pageSizes(const QByteArray &pdf)
{
    const QString info = everyPageInfo(pdf);
    QList<QSizeF> sizes;
    // Matches lines such as "Page 1 size: 200 x 100 pts", giving QSizeF(200, 100). These sizes
    // ignore the page's rotation.
    static const QRegularExpression line(QStringLiteral("^Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+) pts"),
                                         QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(info); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        sizes.append(QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()));
    }
    return sizes;
}

QList<QSizeF> shownPageSizes(const QByteArray &pdf)
{
    const QString info = everyPageInfo(pdf);
    QList<QSizeF> sizes;
    // Takes the size line and the rotation line below it as one match, so a rotation cannot be
    // paired with another page. The ".*" skips a paper name after "pts".
    static const QRegularExpression line(
        QStringLiteral("^Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+) pts.*\\n^Page\\s+\\d+ rot:\\s+(\\d+)"),
        QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(info); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QSizeF size(m.captured(1).toDouble(), m.captured(2).toDouble());
        // 90 and 270 both leave 90 and swap the sides, while 0 and 180 leave 0. A 200 x 100 page
        // turned by 90 is returned as 100 x 200.
        sizes.append(m.captured(3).toInt() % 180 != 0 ? size.transposed() : size);
    }
    return sizes;
}

QString text(const QByteArray &pdf)
{
    Workspace ws(pdf);
    QString result =
        QString::fromUtf8(run(QStringLiteral("pdftotext"), {QStringLiteral("-cropbox"), QStringLiteral("-enc"),
                                                            QStringLiteral("UTF-8"), ws.pdfPath, QStringLiteral("-")}));
    static const QRegularExpression bidiMarks(QStringLiteral("[\\x{202A}-\\x{202E}]"));
    return result.remove(bidiMarks);
}

QList<Word> words(const QByteArray &pdf)
{
    Workspace ws(pdf);
    const QString html = QString::fromUtf8(
        run(QStringLiteral("pdftotext"), {QStringLiteral("-cropbox"), QStringLiteral("-bbox"), QStringLiteral("-enc"),
                                          QStringLiteral("UTF-8"), ws.pdfPath, QStringLiteral("-")}));
    QList<Word> result;
    int page = 0;
    // Matches either a page's opening tag or a whole word element. Walking both in output order
    // lets the running counter give each word its page, with the first tag making it 1.
    static const QRegularExpression token(
        QStringLiteral("<page |<word xMin=\"([-\\d.]+)\" yMin=\"([-\\d.]+)\" xMax=\"([-\\d.]+)\" "
                       "yMax=\"([-\\d.]+)\">([^<]*)</word>"));
    for (auto it = token.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page "))) {
            ++page;
            continue;
        }
        Word word;
        word.page = page;
        word.box = QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                          QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
        // The ampersand is decoded last; otherwise the escaped text "&amp;lt;" would become "<"
        // instead of "&lt;".
        word.text = m.captured(5)
                        .replace(QLatin1String("&lt;"), QLatin1String("<"))
                        .replace(QLatin1String("&gt;"), QLatin1String(">"))
                        .replace(QLatin1String("&quot;"), QLatin1String("\""))
                        .replace(QLatin1String("&amp;"), QLatin1String("&"));
        result.append(word);
    }
    return result;
}

QList<ImageEntry> images(const QByteArray &pdf)
{
    Workspace ws(pdf);
    const QString list = QString::fromUtf8(run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), ws.pdfPath}));
    QList<ImageEntry> result;
    const QStringList lines = list.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The first two lines are the column titles and a dashed rule, so a document without images
    // gives an empty list.
    for (qsizetype i = 2; i < lines.size(); ++i) {
        // Columns are padded with runs of spaces; simplified() reduces each run to one, so that
        // the split yields one field per column.
        const QStringList f = lines[i].simplified().split(QLatin1Char(' '));
        if (f.size() < 9)
            continue;
        ImageEntry e;
        e.page = f[0].toInt();
        e.type = f[2];
        e.width = f[3].toInt();
        e.height = f[4].toInt();
        e.encoding = f[8];
        result.append(e);
    }
    return result;
}

QList<QByteArray> jpegStreams(const QByteArray &pdf)
{
    Workspace ws(pdf);
    const QString prefix = ws.dir.filePath(QStringLiteral("img"));
    // With -j, JPEG images are written as .jpg files and other images in other formats, which the
    // name filter below passes over.
    run(QStringLiteral("pdfimages"), {QStringLiteral("-j"), ws.pdfPath, prefix});
    QList<QByteArray> result;
    // The numbers in the file names are zero-padded, so sorting by name puts img-002 before
    // img-010 and keeps the extraction order.
    const QStringList files = QDir(ws.dir.path()).entryList({QStringLiteral("img-*.jpg")}, QDir::Files, QDir::Name);
    for (const QString &name : files) {
        QFile file(ws.dir.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            result.append(file.readAll());
    }
    return result;
}

QList<QImage> decodedImages(const QByteArray &pdf)
{
    Workspace ws(pdf);
    const QString prefix = ws.dir.filePath(QStringLiteral("img"));
    run(QStringLiteral("pdfimages"), {QStringLiteral("-png"), ws.pdfPath, prefix});
    QList<QImage> result;
    const QStringList files = QDir(ws.dir.path()).entryList({QStringLiteral("img-*.png")}, QDir::Files, QDir::Name);
    for (const QString &name : files)
        result.append(QImage(ws.dir.filePath(name)));
    return result;
}

QStringList fonts(const QByteArray &pdf)
{
    Workspace ws(pdf);
    QStringList lines =
        QString::fromUtf8(run(QStringLiteral("pdffonts"), {ws.pdfPath})).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // mid() past the end gives an empty list, so a document without fonts is no special case.
    return lines.mid(2);
}

QImage renderPage(const QByteArray &pdf, int page, int dpi)
{
    Workspace ws(pdf);
    const QString prefix = ws.dir.filePath(QStringLiteral("page"));
    // The crop box, as viewers show a page (the tool draws the media box by default).
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-cropbox"), QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
         QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
         QStringLiteral("-singlefile"), ws.pdfPath, prefix});
    // -singlefile keeps the page number out of the file name, so the path is known in advance. The
    // image is null if nothing was rendered.
    return QImage(prefix + QStringLiteral(".png"));
}

} // namespace PdfInspect
