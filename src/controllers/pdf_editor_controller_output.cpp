// Output: export quality, name, save, print, and leaving with unsaved changes.
#include "controllers/pdf_editor_controller.h"
#include "controllers/pdf_editor_controller_parts.h"

#include "services/conversion/conversion_file_writer.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

QCoro::Task<> writePdfFile(QString path, QByteArray bytes)
{
    co_await writeFileAtomically(path, bytes);
}

namespace {

QCoro::Task<> ignoreResult(QCoro::Task<bool> task)
{
    co_await std::move(task);
}

// "page 3 could not be rendered and was left out." for the pages an export
// left out (zero-based indexes, shown from 1).
QString omittedPagesSentence(const QList<int> &omitted)
{
    // The list must not be empty, because takeLast() needs an element; save() and print() both
    // test omittedPages before calling. Indexes 2, 4 and 6 become 3, 5 and 7: the 7 is split off
    // as the last number, the rest is joined with commas, and the result reads "pages 3, 5 and 7
    // could not be rendered and were left out."
    QStringList numbers;
    for (int index : omitted)
        numbers.append(QString::number(index + 1));
    const QString last = numbers.takeLast();
    const QString list = numbers.isEmpty() ? last : numbers.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
    return omitted.size() == 1 ? QStringLiteral("page %1 could not be rendered and was left out.").arg(list)
                               : QStringLiteral("pages %1 could not be rendered and were left out.").arg(list);
}

// " — 2 pages could not be read and were saved as pictures; page 3 could not
// be rendered and was left out." for a save that did not keep every page as it
// was; nothing otherwise.
QString savedNotes(const PdfEditorExportResult &result)
{
    QStringList notes;
    const qsizetype pictures = result.pagesAsPictures.size();
    if (pictures == 1)
        notes << QStringLiteral("1 page could not be read and was saved as a picture");
    else if (pictures > 1)
        notes << QStringLiteral("%1 pages could not be read and were saved as pictures").arg(pictures);
    if (!result.omittedPages.isEmpty())
        notes << omittedPagesSentence(result.omittedPages).chopped(1);
    return notes.isEmpty() ? QString() : QStringLiteral(" — ") + notes.join(QStringLiteral("; ")) + QLatin1Char('.');
}

// Where the save dialog starts: beside the source under the output name, but
// never on the PDF being edited nor on another file already there, so that
// pressing Enter cannot replace a file ("Report (edited).pdf", then
// "Report (edited 2).pdf", ...). The user may still pick any file on purpose.
QString proposedSavePath(const QString &folder, const QString &fileName, const QString &sourcePath)
{
    if (folder.isEmpty())
        return fileName;
    const QDir dir(folder);
    const QString base = QFileInfo(fileName).completeBaseName();
    const auto taken = [&](const QString &path) {
        return QFileInfo(path).absoluteFilePath() == sourcePath || QFileInfo::exists(path);
    };
    QString path = dir.filePath(fileName);
    for (int n = 1; taken(path) && n < 1000; ++n) {
        const QString suffix = n == 1 ? QStringLiteral(" (edited)") : QStringLiteral(" (edited %1)").arg(n);
        path = dir.filePath(base + suffix + QStringLiteral(".pdf"));
    }
    return path;
}

} // namespace

void PdfEditorController::setExportQuality(PdfEditorExportQuality quality)
{
    whenReady([this, quality] {
        // An unchanged quality returns before the signals, so listeners hear only of real changes.
        // exportPages() reads the stored value when a save or print starts.
        if (quality == m_exportQuality)
            return;
        m_exportQuality = quality;
        emit outputChanged();
        emit changed();
    });
}

void PdfEditorController::setFlattenPages(bool flatten)
{
    whenReady([this, flatten] {
        if (flatten == m_flattenPages)
            return;
        m_flattenPages = flatten;
        emit outputChanged();
        emit changed();
    });
}

void PdfEditorController::setDisplayName(QString name)
{
    whenReady([this, name] {
        if (name == m_displayName)
            return;
        m_displayName = name;
        emit outputChanged();
        emit changed();
    });
}

QCoro::Task<> PdfEditorController::renameDocument()
{
    // The callable creates the coroutine of rename() only when whenReadyAsync calls it, so no
    // dialog step runs ahead of that.
    return whenReadyAsync([this] { return rename(); });
}

QCoro::Task<> PdfEditorController::rename()
{
    // Taken before the wait: the controller may be destroyed or closed while the dialog is open,
    // and no member may be touched after the wait until this has been tested.
    auto guard = alive();
    // Copied into the coroutine frame, so the callback outlives the wait even if the controller
    // and its m_config go away.
    const auto dialog = m_config.dialogs.renameFile;
    if (!dialog)
        co_return;
    const std::optional<QString> answer = co_await dialog(m_displayName);
    if (!guard || !answer || answer->trimmed().isEmpty())
        co_return;
    // The trim above only decides whether the answer is blank; pdfEditorDisplayName() gets it
    // untrimmed.
    setDisplayName(pdfEditorDisplayName(*answer));
}

QCoro::Task<> PdfEditorController::savePdf()
{
    return whenReadyAsync([this] { return ignoreResult(save()); });
}

QCoro::Task<std::optional<PdfEditorExportResult>> PdfEditorController::exportPages()
{
    try {
        // The export takes what it needs from the pool before it first waits.
        const PdfEditorExportResult result = co_await PdfEditorExport::assemble(
            m_document, m_pool, m_exportQuality,
            m_flattenPages ? PdfEditorPageOutput::flatten : PdfEditorPageOutput::keepContent);
        if (!result.bytes.isEmpty())
            co_return std::optional<PdfEditorExportResult>(result);
    } catch (...) {
        // The caller reports every failure alike.
    }
    co_return std::nullopt;
}

QCoro::Task<bool> PdfEditorController::save()
{
    if (!canSave())
        co_return false;
    auto guard = alive();
    const auto choose = m_config.dialogs.chooseSavePath;
    const auto write = m_config.dialogs.writePdf;
    const QString fileName = exportFileName();
    const QString proposed = proposedSavePath(m_sourceFolder, fileName, m_sourcePath);
    std::optional<QString> path;
    if (choose) {
        // Nothing is exported yet: the dialog has the UI thread to itself.
        path = co_await inFileDialog(choose(proposed));
        if (!guard)
            co_return false;
    }
    if (!path) {
        info(QStringLiteral("Save cancelled."));
        co_return false;
    }
    BusyScope saving(this, &PdfEditorController::m_isSaving);
    // The busy overlay holds every change until the file is written, so the
    // document written is the one on the stack now.
    const int savedIndex = m_undo->index();
    const std::optional<PdfEditorExportResult> result = co_await exportPages();
    if (!guard)
        co_return false;
    bool failed = !result || !write;
    if (!failed) {
        try {
            co_await write(*path, result->bytes);
        } catch (...) {
            failed = true;
        }
        if (!guard)
            co_return false;
    }
    // A failed export or write leaves the document and its history as they were.
    if (failed) {
        warn(QStringLiteral("Failed to save PDF. Please try again."));
        co_return false;
    }
    if (m_undo->index() == savedIndex)
        m_undo->setClean();
    // The file written, never the source: a different name must not read as
    // if the source had been overwritten.
    const QString written = QFileInfo(*path).fileName();
    info(QStringLiteral("Saved ") + written + savedNotes(*result));
    co_return true;
}

QCoro::Task<bool> PdfEditorController::confirmLeave()
{
    if (m_closed)
        co_return true;
    // Leaving now would cut the file being written short, saved changes or not.
    if (m_isSaving) {
        info(QStringLiteral("Wait until saving has finished."));
        co_return false;
    }
    if (!isModified())
        co_return true;
    // Another question or a dialog under way: the user is not done here yet.
    if (isBusy() || m_askingToLeave || m_fileDialogOpen)
        co_return false;
    const auto ask = m_config.dialogs.askSaveChanges;
    if (!ask)
        co_return false;
    auto guard = alive();
    m_askingToLeave = true;
    const PdfEditorSaveChangesAnswer answer = co_await ask(exportFileName());
    if (!guard)
        co_return false;
    m_askingToLeave = false;
    switch (answer) {
    case PdfEditorSaveChangesAnswer::discard:
        co_return true;
    case PdfEditorSaveChangesAnswer::cancel:
        co_return false;
    case PdfEditorSaveChangesAnswer::save:
        break;
    }
    const bool saved = co_await save();
    co_return saved &&guard && !isModified();
}

QCoro::Task<> PdfEditorController::printPdf()
{
    return whenReadyAsync([this] { return print(); });
}

QCoro::Task<> PdfEditorController::print()
{
    if (!canPrint())
        co_return;
    auto guard = alive();
    BusyScope printing(this, &PdfEditorController::m_isPrinting);
    const auto dialog = m_config.dialogs.printPdf;
    const std::optional<PdfEditorExportResult> result = co_await exportPages();
    if (!guard)
        co_return;
    // Once failed is false, result is known to hold a value, which the dereferences below depend
    // on.
    bool failed = !result || !dialog;
    if (!failed) {
        try {
            co_await dialog(result->bytes);
        } catch (...) {
            failed = true;
        }
        if (!guard)
            co_return;
    }
    if (failed) {
        warn(QStringLiteral("Failed to print PDF. Please try again."));
    } else if (!result->omittedPages.isEmpty()) {
        // A successful print is otherwise silent.
        QString note = omittedPagesSentence(result->omittedPages);
        // Here the sentence opens the message, so "page 3" becomes "Page 3"; save() puts it behind
        // a dash and keeps the small letter.
        note[0] = note[0].toUpper();
        info(note);
    }
}
