#include "server/ocr/ocr_engine.h"

#include "server/child_process.h"

#include <QDir>
#include <QMap>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QThread>

#include <condition_variable>
#include <mutex>

namespace {

// Recognition of one page rarely takes seconds; the job's own time limit
// (its cancellation) stops it earlier when the client has gone.
constexpr std::chrono::minutes toolLimit{10};

const QStringList ocrEnvironment{QStringLiteral("OMP_THREAD_LIMIT=1")};

// Recognition runs one single-threaded process per picture; however many jobs
// and pages ask at once, no more run than the machine has cores.
class EngineSlots
{
public:
    EngineSlots() : m_free(std::max(1, QThread::idealThreadCount())) {}

    void acquire(const ConversionJob &job)
    {
        std::unique_lock lock(m_mutex);
        while (m_free == 0) {
            m_freed.wait_for(lock, std::chrono::milliseconds(100));
            job.checkCancelled();
        }
        --m_free;
    }
    void release()
    {
        {
            const std::lock_guard lock(m_mutex);
            ++m_free;
        }
        m_freed.notify_one();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_freed;
    int m_free;
};

EngineSlots &engineSlots()
{
    static EngineSlots instance;
    return instance;
}

QByteArray runEngine(const QStringList &arguments, ConversionJob &job, int *exitCode)
{
    engineSlots().acquire(job);
    const auto release = qScopeGuard([] { engineSlots().release(); });
    return runTool(arguments, toolLimit, job.cancelledFlag(), exitCode, ocrEnvironment);
}

// The picture as the engine reads it, in the job's directory; removed with
// the returned guard. 300 dpi unless the picture says otherwise.
struct EngineInput {
    QString path;
    ~EngineInput() { QFile::remove(path); }
};

std::unique_ptr<EngineInput> engineInput(const QImage &image, ConversionJob &job)
{
    QImage input = image;
    if (input.dotsPerMeterX() <= 0 || std::abs(input.dotsPerMeterX() - 3780) < 5) {
        // Qt's default 96 dpi says nothing about a scan; 300 is what OCR expects.
        input.setDotsPerMeterX(11811);
        input.setDotsPerMeterY(11811);
    }
    static std::atomic<int> counter{0};
    auto file = std::make_unique<EngineInput>();
    file->path = QDir(job.workDir()).filePath(QStringLiteral("ocr-%1.png").arg(counter.fetch_add(1)));
    // Light compression: the file lives for one read, and a page at 300 dpi
    // takes long to compress hard.
    if (!input.save(file->path, "PNG", 80))
        throw HttpError(500, QStringLiteral("The server could not prepare a picture for text recognition."));
    return file;
}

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
    if (value.isEmpty() || value.compare(QLatin1String("auto"), Qt::CaseInsensitive) == 0)
        return installed.size() == 1 ? installed.front() : QString::fromLatin1(automaticOcrLanguages);
    // "+" joins packs; a "+" left literal in a query arrives as a space.
    const QStringList wanted = value.split(QRegularExpression(QStringLiteral("[+\\s]+")), Qt::SkipEmptyParts);
    for (const QString &language : wanted) {
        if (!installed.contains(language))
            throw HttpError(400, QStringLiteral("The language \"%1\" is not available. Use \"auto\" or one of: %2.")
                                     .arg(language.left(32), installed.join(QLatin1String(", "))));
    }
    return wanted.join(QLatin1Char('+'));
}

namespace {

// Words common in each language and rare in the others, spelt without
// accents so that an English reading still shows them.
const QMap<QString, QStringList> &commonWords()
{
    static const QMap<QString, QStringList> words{
        {QStringLiteral("eng"),
         QStringLiteral("the and of to is that with for was are this from have be it").split(' ')},
        {QStringLiteral("deu"),
         QStringLiteral("der die und das ist nicht mit ein eine den von zu sich auf wir ich sie dem des im auch")
             .split(' ')},
        {QStringLiteral("fra"),
         QStringLiteral("le la les et est des une du pour dans pas sur au avec nous vous ce qui il elle").split(' ')},
        {QStringLiteral("spa"),
         QStringLiteral("el los las la y es del una por con para como pero su se al lo muy").split(' ')},
        {QStringLiteral("ita"),
         QStringLiteral("il di che per una non con gli della delle dei sono del anche ma questo nel alla la sua suo")
             .split(' ')},
        {QStringLiteral("por"),
         QStringLiteral("os as do da dos das uma com para em por se ao mais foi sua").split(' ')},
        {QStringLiteral("nld"),
         QStringLiteral("het een en van niet dat zijn op met voor ook maar wij bij uit naar").split(' ')},
    };
    return words;
}

struct Reading {
    LayoutPage page;
    double confidence = 0; // mean word confidence, 0 to 100
    // Words an English reading may have got wrong for being in another
    // Latin-script language: read with an accent, or read poorly.
    int foreignLooking = 0;
};

// Below this confidence a word of letters read in English is likely one
// whose accents the English pack does not know ("Strafse" for "Straße").
constexpr double doubtfulWord = 60;

bool looksForeign(const QString &text, double confidence)
{
    int letters = 0;
    for (const QChar c : text) {
        if (c.isLetter() && c.unicode() > 0x7f)
            return true;
        letters += c.isLetter() ? 1 : 0;
    }
    return letters >= 3 && letters * 2 > text.size() && confidence < doubtfulWord;
}

Reading readPage(const QString &path, QSize size, const QString &languages, ConversionJob &job)
{
    int exitCode = -1;
    const QByteArray tsv = runEngine({QStringLiteral("tesseract"), path, QStringLiteral("stdout"), QStringLiteral("-l"),
                                      languages, QStringLiteral("--psm"), QStringLiteral("3"), QStringLiteral("tsv")},
                                     job, &exitCode);
    if (exitCode != 0)
        throw HttpError(422, QStringLiteral("The text of a picture could not be recognised."));

    // level page block par line word left top width height conf text; a
    // paragraph becomes a block, words keep their line.
    Reading reading;
    LayoutPage &page = reading.page;
    page.size = QSizeF(size);
    page.recognised = true;
    page.ocrLanguages = languages;
    QMap<std::tuple<int, int>, qsizetype> blockIndex;
    QMap<std::tuple<int, int, int>, qsizetype> lineIndex;
    double confidence = 0;
    int words = 0;
    const QList<QByteArray> rows = tsv.split('\n');
    for (qsizetype i = 1; i < rows.size(); ++i) {
        const QList<QByteArray> f = rows[i].split('\t');
        if (f.size() < 12 || f[0].toInt() != 5)
            continue;
        const QString text = QString::fromUtf8(f[11]).trimmed();
        if (text.isEmpty())
            continue;
        confidence += std::max(0.0, f[10].toDouble());
        ++words;
        if (looksForeign(text, f[10].toDouble()))
            ++reading.foreignLooking;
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
    reading.confidence = words > 0 ? confidence / words : 0;
    return reading;
}

// The script the detection finds on the page ("Latin", "Han"); empty when
// it finds none.
QString scriptOf(const QString &path, ConversionJob &job)
{
    int exitCode = -1;
    const QByteArray out = runEngine(
        {QStringLiteral("tesseract"), path, QStringLiteral("stdout"), QStringLiteral("--psm"), QStringLiteral("0")},
        job, &exitCode);
    if (exitCode != 0)
        return {};
    for (const QByteArray &line : out.split('\n')) {
        if (line.startsWith("Script:"))
            return QString::fromUtf8(line.mid(7)).trimmed();
    }
    return {};
}

// Below this mean confidence an English reading is taken for a page in
// another script.
constexpr double poorConfidence = 60;

} // namespace

QString latinLanguageOf(const QString &text)
{
    QMap<QString, int> counts;
    for (const QString &word :
         text.toLower().split(QRegularExpression(QStringLiteral("[^\\p{L}]+")), Qt::SkipEmptyParts)) {
        for (auto it = commonWords().cbegin(); it != commonWords().cend(); ++it) {
            if (it.value().contains(word))
                ++counts[it.key()];
        }
    }
    const QStringList installed = installedOcrLanguages();
    QString best;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most && installed.contains(it.key())) {
            most = it.value();
            best = it.key();
        }
    }
    // One stray "die" or "se" in English says nothing.
    const int english = counts.value(QStringLiteral("eng"));
    if (best.isEmpty() || most < 3 || (best != QLatin1String("eng") && most < english * 1.5))
        return english >= 3 && installed.contains(QStringLiteral("eng")) ? QStringLiteral("eng") : QString();
    return best;
}

QString languagesOfScript(const QString &script)
{
    static const QMap<QString, QStringList> scripts{
        {QStringLiteral("Han"), {QStringLiteral("chi_sim"), QStringLiteral("chi_tra")}},
        {QStringLiteral("Japanese"), {QStringLiteral("jpn")}},
        {QStringLiteral("Katakana"), {QStringLiteral("jpn")}},
        {QStringLiteral("Hiragana"), {QStringLiteral("jpn")}},
        {QStringLiteral("Hangul"), {QStringLiteral("kor")}},
        {QStringLiteral("Korean"), {QStringLiteral("kor")}},
        {QStringLiteral("Cyrillic"), {QStringLiteral("rus"), QStringLiteral("ukr")}},
        {QStringLiteral("Greek"), {QStringLiteral("ell")}},
        {QStringLiteral("Arabic"), {QStringLiteral("ara")}},
        {QStringLiteral("Hebrew"), {QStringLiteral("heb")}},
    };
    QStringList out;
    const QStringList installed = installedOcrLanguages();
    for (const QString &language : scripts.value(script)) {
        if (installed.contains(language))
            out.append(language);
    }
    return out.join(QLatin1Char('+'));
}

LayoutPage recognizeText(const QImage &image, const QString &languages, ConversionJob &job)
{
    const std::unique_ptr<EngineInput> input = engineInput(image, job);
    const QString &path = input->path;

    if (languages != QLatin1String(automaticOcrLanguages))
        return readPage(path, image.size(), languages, job).page;

    // English first: most pages are, and it reads the common words of the
    // other Latin-script languages well enough to tell them.
    const QStringList installed = installedOcrLanguages();
    const QString first = installed.contains(QStringLiteral("eng")) ? QStringLiteral("eng") : installed.front();
    Reading reading = readPage(path, image.size(), first, job);
    QString better;
    const QString latin = latinLanguageOf(reading.page.plainText());
    if (!latin.isEmpty() && latin != first) {
        better = latin + QLatin1Char('+') + first;
    } else if (!latin.isEmpty() || reading.confidence >= poorConfidence) {
        // An English page with words of other Latin-script languages in it
        // ("crème brûlée", "Zürich"): the script's own model knows all their
        // letters. It is slower than English alone, so only such pages pay.
        if (reading.foreignLooking > 0 && installed.contains(QLatin1String(latinScriptModel)))
            better = QString::fromLatin1(latinScriptModel);
    } else {
        const QString script = scriptOf(path, job);
        better = languagesOfScript(script);
        if (better.isEmpty() && script == QLatin1String("Latin") && installed.contains(QLatin1String(latinScriptModel)))
            better = QString::fromLatin1(latinScriptModel);
    }
    if (better.isEmpty())
        return reading.page;
    Reading again = readPage(path, image.size(), better, job);
    return again.page.hasText() || !reading.page.hasText() ? again.page : reading.page;
}

int uprightRotation(const QImage &image, ConversionJob &job)
{
    const std::unique_ptr<EngineInput> input = engineInput(image, job);
    int exitCode = -1;
    const QByteArray out = runEngine({QStringLiteral("tesseract"), input->path, QStringLiteral("stdout"),
                                      QStringLiteral("--psm"), QStringLiteral("0")},
                                     job, &exitCode);
    if (exitCode != 0)
        return 0; // too little text to tell: left as it is
    int rotate = 0;
    double confidence = 0;
    for (const QByteArray &line : out.split('\n')) {
        if (line.startsWith("Rotate:"))
            rotate = line.mid(7).trimmed().toInt();
        else if (line.startsWith("Orientation confidence:"))
            confidence = line.mid(23).trimmed().toDouble();
    }
    // A low confidence comes from pages with little text, which the
    // detection turns as often wrongly as rightly.
    if (confidence < minimumOrientationConfidence || rotate % 90 != 0)
        return 0;
    return ((rotate % 360) + 360) % 360;
}
