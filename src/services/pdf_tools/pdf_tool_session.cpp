#include "services/pdf_tools/pdf_tool_session.h"

#include <QFileInfo>
#include <QLocale>
#include <QPointer>

#include <algorithm>

struct PdfToolSession::Job {
    std::atomic<bool> cancelled{false};
    std::atomic<int> done{0};
    std::atomic<int> total{0};
};

namespace {

QString quoted(const QString &name)
{
    return QStringLiteral("\u201c") + name + QStringLiteral("\u201d");
}

QString baseName(const QString &fileName)
{
    const QString base = QFileInfo(fileName).completeBaseName();
    return base.isEmpty() ? QStringLiteral("document") : base;
}

QString sizeText(qint64 bytes)
{
    return QLocale::c().formattedDataSize(bytes, 1, QLocale::DataSizeSIFormat);
}

PdfToolInput inputOf(const PdfToolFile &file)
{
    return {file.name, file.bytes, file.password};
}

// The sentence for a failed run; nothing was written in any case. `names`
// are the inputs' file names, for a failure that says which input it was.
QString failureText(const std::exception_ptr &failure, const QStringList &names)
{
    try {
        std::rethrow_exception(failure);
    } catch (const PdfToolInputError &e) {
        const QString name = quoted(names.value(e.inputIndex()));
        switch (e.kind()) {
        case PdfStructureError::Kind::wrongPassword:
            return QStringLiteral("That password does not open %1. Nothing was saved.").arg(name);
        case PdfStructureError::Kind::passwordRequired:
            return QStringLiteral("%1 needs its password. Nothing was saved.").arg(name);
        case PdfStructureError::Kind::damaged:
            return QStringLiteral("%1 is damaged or is not a PDF. Nothing was saved.").arg(name);
        case PdfStructureError::Kind::pageTree:
            return QStringLiteral("The pages of %1 cannot be read. Nothing was saved.").arg(name);
        case PdfStructureError::Kind::writeFailed:
            break;
        }
        return QStringLiteral("The PDF could not be written. Nothing was saved.");
    } catch (const PdfStructureError &e) {
        switch (e.kind()) {
        case PdfStructureError::Kind::wrongPassword:
            return QStringLiteral("That password is not right. Nothing was saved.");
        case PdfStructureError::Kind::passwordRequired:
            return QStringLiteral("This PDF needs its password. Nothing was saved.");
        case PdfStructureError::Kind::damaged:
            return QStringLiteral("The file is damaged or is not a PDF. Nothing was saved.");
        case PdfStructureError::Kind::pageTree:
            return QStringLiteral("The pages of this PDF cannot be read. Nothing was saved.");
        case PdfStructureError::Kind::writeFailed:
            break;
        }
        return QStringLiteral("The PDF could not be written. Nothing was saved.");
    } catch (const PdfToolError &e) {
        return e.message();
    } catch (...) {
    }
    return QStringLiteral("Something went wrong. Nothing was saved.");
}

} // namespace

// The session's coroutines: each holds what it needs by value and checks the
// session (and that its job is still the current one) after every wait.
struct PdfToolSessionTasks {
    static QCoro::Task<> inspect(QPointer<PdfToolSession> self, std::shared_ptr<PdfToolRunner> runner, int key,
                                 int inspection, PdfToolInput input)
    {
        std::optional<PdfToolFileInfo> info;
        std::optional<PdfStructureError> structure;
        try {
            QCoro::Task<PdfToolFileInfo> reading = runner->inspect(input, PdfToolSession::thumbnailSize);
            info = co_await reading;
        } catch (const PdfStructureError &e) {
            structure = e;
        } catch (...) {
            // Anything else the reading threw: the file is shown as unreadable.
        }
        if (!self)
            co_return;
        PdfToolFile *file = self->fileWithKey(key);
        if (!file || file->inspection != inspection)
            co_return;
        using State = PdfToolFile::State;
        if (info) {
            file->state = State::ready;
            file->pageCount = info->pageCount;
            file->thumbnail = info->thumbnail;
            file->encrypted = info->encrypted;
        } else if (structure && structure->needsPassword()) {
            file->state = input.password.isEmpty() ? State::locked : State::wrongPassword;
            file->encrypted = true;
        } else {
            file->state = State::broken;
            file->problem = QStringLiteral("This file is damaged or is not a PDF.");
        }
        self->revalidateRanges();
        emit self->changed();
    }

    static QCoro::Task<> run(QPointer<PdfToolSession> self, std::shared_ptr<PdfToolRunner> runner,
                             std::shared_ptr<PdfToolSession::Job> job, PdfLocalTool tool, QList<PdfToolInput> inputs,
                             PdfToolProgress progress, PdfSplitRequest split, PdfCompressLevel level, QString password,
                             PdfPermissions permissions)
    {
        std::optional<PdfToolOutput> output;
        std::exception_ptr failure;
        // Every argument of an awaited call is named: GCC 12 destroys temporaries
        // inside a co_await expression twice.
        const PdfToolInput first = inputs.value(0);
        const QString base = baseName(first.fileName);
        try {
            switch (tool) {
            case PdfLocalTool::merge: {
                QCoro::Task<QByteArray> merging = runner->merge(inputs, progress);
                QByteArray bytes = co_await merging;
                output = PdfToolOutput{QStringLiteral("merged.pdf"), bytes,
                                       QStringLiteral("%1 files merged into one PDF.").arg(inputs.size())};
                break;
            }
            case PdfLocalTool::split: {
                QCoro::Task<QList<PdfSplitPart>> splitting = runner->split(first, split, progress);
                const QList<PdfSplitPart> parts = co_await splitting;
                if (parts.isEmpty())
                    throw PdfToolError(QStringLiteral("No pages came out of the split. Nothing was saved."));
                if (parts.size() == 1) {
                    output = PdfToolOutput{parts.first().fileName, parts.first().bytes,
                                           QStringLiteral("The pages were saved as one PDF.")};
                } else {
                    QCoro::Task<QByteArray> zipping = runner->zip(parts);
                    QByteArray archive = co_await zipping;
                    output = PdfToolOutput{base + QStringLiteral("-split.zip"), archive,
                                           QStringLiteral("%1 PDFs in one ZIP file.").arg(parts.size())};
                }
                break;
            }
            case PdfLocalTool::compress: {
                QCoro::Task<PdfCompressResult> compressing = runner->compress(first, level, progress);
                PdfCompressResult result = co_await compressing;
                const QByteArray &original = first.bytes;
                // Never larger, whatever the level did.
                if (result.keptOriginal || result.bytes.size() >= original.size()) {
                    output = PdfToolOutput{base + QStringLiteral("-compressed.pdf"), original,
                                           QStringLiteral("Compressing did not make this PDF smaller, so the original "
                                                          "is kept (%1).")
                                               .arg(sizeText(original.size())),
                                           true};
                } else {
                    const qint64 saved = original.size() - result.bytes.size();
                    const int percent = int(saved * 100 / std::max<qint64>(1, original.size()));
                    output = PdfToolOutput{base + QStringLiteral("-compressed.pdf"), result.bytes,
                                           QStringLiteral("%1 \u2192 %2: %3% smaller.")
                                               .arg(sizeText(original.size()), sizeText(result.bytes.size()))
                                               .arg(percent)};
                }
                break;
            }
            case PdfLocalTool::protect: {
                QCoro::Task<QByteArray> protecting = runner->protect(first, password, permissions);
                QByteArray bytes = co_await protecting;
                output = PdfToolOutput{base + QStringLiteral("-protected.pdf"), bytes,
                                       QStringLiteral("Locked with AES-256: it opens only with the password.")};
                break;
            }
            case PdfLocalTool::unlock: {
                QCoro::Task<QByteArray> unlocking = runner->unlock(first);
                QByteArray bytes = co_await unlocking;
                output = PdfToolOutput{base + QStringLiteral("-unlocked.pdf"), bytes,
                                       QStringLiteral("The password is removed: this copy opens without it.")};
                break;
            }
            }
        } catch (const PdfToolCancelled &) {
            co_return; // the session already went back to its options
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self || self->m_job != job)
            co_return;
        QStringList names;
        for (const PdfToolInput &input : inputs)
            names << input.fileName;
        self->finishRun(std::move(output), failure ? failureText(failure, names) : QString());
    }
};

PdfToolSession::PdfToolSession(PdfLocalTool tool, std::shared_ptr<PdfToolRunner> runner, QObject *parent)
    : QObject(parent), m_tool(tool), m_runner(std::move(runner))
{
    m_progressPoll.setInterval(80);
    connect(&m_progressPoll, &QTimer::timeout, this, [this] {
        if (!m_job)
            return;
        const int total = m_job->total.load();
        const double progress = total > 0 ? std::clamp(double(m_job->done.load()) / total, 0.0, 1.0) : 0.0;
        if (progress != m_progress) {
            m_progress = progress;
            emit changed();
        }
    });
}

PdfToolSession::~PdfToolSession()
{
    if (m_job)
        m_job->cancelled = true;
}

PdfToolFile *PdfToolSession::fileWithKey(int key)
{
    for (PdfToolFile &file : m_files) {
        if (file.key == key)
            return &file;
    }
    return nullptr;
}

void PdfToolSession::addFiles(const QList<PickedFile> &files)
{
    if (m_busy)
        return;
    QList<int> added;
    for (const PickedFile &picked : files) {
        PdfToolFile file;
        file.key = m_nextKey++;
        file.name = picked.name;
        file.bytes = picked.bytes.value_or(QByteArray());
        if (!takesSeveralFiles())
            m_files.clear();
        m_files.append(file);
        if (!takesSeveralFiles())
            added.clear();
        added.append(file.key);
        if (!takesSeveralFiles())
            break;
    }
    if (added.isEmpty())
        return;
    m_output.reset();
    m_error.clear();
    for (int key : added)
        inspect(key);
    revalidateRanges();
    emit changed();
}

void PdfToolSession::removeFile(int key)
{
    if (m_busy)
        return;
    const auto before = m_files.size();
    m_files.removeIf([key](const PdfToolFile &file) { return file.key == key; });
    if (m_files.size() == before)
        return;
    optionsChanged();
}

void PdfToolSession::moveFile(int from, int to)
{
    if (m_busy || from < 0 || from >= m_files.size() || to < 0 || to >= m_files.size() || from == to)
        return;
    m_files.move(from, to);
    optionsChanged();
}

void PdfToolSession::setPassword(int key, const QString &password)
{
    PdfToolFile *file = fileWithKey(key);
    if (m_busy || !file || password.isEmpty())
        return;
    file->password = password;
    file->state = PdfToolFile::State::reading;
    inspect(key);
    optionsChanged();
}

void PdfToolSession::inspect(int key)
{
    PdfToolFile *file = fileWithKey(key);
    if (!file)
        return;
    file->state = PdfToolFile::State::reading;
    const int inspection = ++file->inspection;
    PdfToolSessionTasks::inspect(this, m_runner, key, inspection, inputOf(*file));
}

void PdfToolSession::setSplitMode(PdfSplitMode mode)
{
    if (m_busy || mode == m_splitMode)
        return;
    m_splitMode = mode;
    optionsChanged();
}

void PdfToolSession::setRangesText(const QString &text)
{
    if (m_busy || text == m_rangesText)
        return;
    m_rangesText = text;
    revalidateRanges();
    optionsChanged();
}

void PdfToolSession::revalidateRanges()
{
    m_ranges.clear();
    m_rangesError.clear();
    if (m_tool != PdfLocalTool::split || m_files.isEmpty() || m_files.first().state != PdfToolFile::State::ready)
        return;
    if (m_rangesText.trimmed().isEmpty())
        return;
    m_ranges = m_runner->parseRanges(m_rangesText, m_files.first().pageCount, &m_rangesError);
    if (m_ranges.isEmpty() && m_rangesError.isEmpty())
        m_rangesError = QStringLiteral("Type the pages, for example 1-3, 5, 8-.");
}

void PdfToolSession::setEveryN(int n)
{
    if (m_busy || n < 1 || n == m_everyN)
        return;
    m_everyN = n;
    optionsChanged();
}

void PdfToolSession::setCompressLevel(PdfCompressLevel level)
{
    if (m_busy || level == m_compressLevel)
        return;
    m_compressLevel = level;
    optionsChanged();
}

void PdfToolSession::setProtectPasswords(const QString &password, const QString &repeated)
{
    if (m_busy)
        return;
    m_protectPassword = password;
    m_protectRepeated = repeated;
    optionsChanged();
}

void PdfToolSession::setPermissions(const PdfPermissions &permissions)
{
    if (m_busy)
        return;
    m_permissions = permissions;
    optionsChanged();
}

void PdfToolSession::optionsChanged()
{
    // A result belongs to the options it was made with.
    m_output.reset();
    m_error.clear();
    emit changed();
}

QString PdfToolSession::protectProblem() const
{
    if (m_protectPassword.isEmpty())
        return QStringLiteral("Type the password that will open the PDF.");
    if (m_protectRepeated != m_protectPassword)
        return QStringLiteral("The two passwords are not the same.");
    return {};
}

QString PdfToolSession::blocker() const
{
    if (m_files.isEmpty())
        return takesSeveralFiles() ? QStringLiteral("Add the PDF files to merge.")
                                   : QStringLiteral("Choose a PDF file.");
    using State = PdfToolFile::State;
    for (const PdfToolFile &file : m_files) {
        switch (file.state) {
        case State::reading:
            return QStringLiteral("Reading %1\u2026").arg(quoted(file.name));
        case State::locked:
            return QStringLiteral("%1 is locked: enter its password.").arg(quoted(file.name));
        case State::wrongPassword:
            return QStringLiteral("That password does not open %1.").arg(quoted(file.name));
        case State::broken:
            return QStringLiteral("%1 is damaged or is not a PDF.").arg(quoted(file.name))
                   + (takesSeveralFiles() ? QStringLiteral(" Remove it to merge the others.") : QString());
        case State::ready:
            break;
        }
    }
    switch (m_tool) {
    case PdfLocalTool::merge:
        if (m_files.size() < 2)
            return QStringLiteral("Add at least one more PDF to merge.");
        break;
    case PdfLocalTool::split:
        if (m_splitMode == PdfSplitMode::ranges || m_splitMode == PdfSplitMode::extractPages) {
            if (!m_rangesError.isEmpty())
                return m_rangesError;
            if (m_ranges.isEmpty())
                return QStringLiteral("Type the pages, for example 1-3, 5, 8-.");
        }
        break;
    case PdfLocalTool::compress:
        break;
    case PdfLocalTool::protect:
        return protectProblem();
    case PdfLocalTool::unlock:
        if (!m_files.first().encrypted)
            return QStringLiteral("This PDF has no password to remove.");
        break;
    }
    return {};
}

PdfToolProgress PdfToolSession::progressFor(const std::shared_ptr<Job> &job)
{
    return [job](int done, int total) {
        job->done = done;
        job->total = total;
        return !job->cancelled.load();
    };
}

void PdfToolSession::run()
{
    if (!canRun())
        return;
    QList<PdfToolInput> inputs;
    for (const PdfToolFile &file : m_files)
        inputs.append(inputOf(file));
    PdfSplitRequest split;
    split.mode = m_splitMode;
    split.ranges = m_ranges;
    split.everyN = m_everyN;
    m_job = std::make_shared<Job>();
    m_busy = true;
    m_progress = 0;
    m_error.clear();
    m_output.reset();
    m_progressPoll.start();
    emit changed();
    PdfToolSessionTasks::run(this, m_runner, m_job, m_tool, inputs, progressFor(m_job), split, m_compressLevel,
                             m_protectPassword, m_permissions);
}

void PdfToolSession::cancel()
{
    if (!m_busy)
        return;
    m_job->cancelled = true;
    m_job.reset();
    m_busy = false;
    m_progress = 0;
    m_progressPoll.stop();
    emit changed();
}

void PdfToolSession::finishRun(std::optional<PdfToolOutput> output, QString error)
{
    m_job.reset();
    m_busy = false;
    m_progressPoll.stop();
    m_progress = output ? 1.0 : 0.0;
    m_output = std::move(output);
    m_error = std::move(error);
    emit changed();
}

void PdfToolSession::clearOutput()
{
    if (!m_output)
        return;
    m_output.reset();
    emit changed();
}
