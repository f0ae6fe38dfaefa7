// Output: export quality, name, save, print; and the keyboard shortcuts.
#include "controllers/pdf_editor_controller.h"
#include "controllers/pdf_editor_controller_parts.h"

#include <QStringList>

namespace {

// "page 3 could not be rendered and was left out." for the pages an export
// left out (zero-based indexes, shown from 1).
QString omittedPagesSentence(const QList<int> &omitted)
{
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

} // namespace

void PdfEditorController::setExportQuality(PdfEditorExportQuality quality)
{
    whenReady([this, quality] {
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
    return whenReadyAsync([this] { return rename(); });
}

QCoro::Task<> PdfEditorController::rename()
{
    auto guard = alive();
    const auto dialog = m_config.dialogs.renameFile;
    if (!dialog)
        co_return;
    const std::optional<QString> answer = co_await dialog(m_displayName);
    if (!guard || !answer || answer->trimmed().isEmpty())
        co_return;
    setDisplayName(pdfEditorDisplayName(*answer));
}

QCoro::Task<> PdfEditorController::savePdf()
{
    return whenReadyAsync([this] { return save(); });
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

QCoro::Task<> PdfEditorController::save()
{
    if (!canSave())
        co_return;
    auto guard = alive();
    const QString fileName = exportFileName();
    BusyScope saving(this, &PdfEditorController::m_isSaving);
    const auto dialog = m_config.dialogs.savePdf;
    const std::optional<PdfEditorExportResult> result = co_await exportPages();
    if (!guard)
        co_return;
    bool failed = !result;
    std::optional<QString> path;
    if (result && dialog) {
        try {
            path = co_await dialog(result->bytes, fileName);
        } catch (...) {
            failed = true;
        }
        if (!guard)
            co_return;
    }
    // A failed export or write leaves the document and its history as they were.
    if (failed)
        warn(QStringLiteral("Failed to save PDF. Please try again."));
    else if (!path)
        info(QStringLiteral("Save cancelled."));
    else
        info(QStringLiteral("Saved ") + fileName + savedNotes(*result));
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
        note[0] = note[0].toUpper();
        info(note);
    }
}

bool PdfEditorController::triggerShortcut(PdfEditorShortcut shortcut)
{
    if (m_closed || isBusy())
        return false;
    using S = PdfEditorShortcut;
    switch (shortcut) {
    case S::undo:
        undo();
        break;
    case S::redo:
        redo();
        break;
    case S::save:
        savePdf();
        break;
    case S::print:
        printPdf();
        break;
    case S::zoomIn:
        zoomIn();
        break;
    case S::zoomOut:
        zoomOut();
        break;
    case S::zoomReset:
        zoomReset();
        break;
    case S::deleteSelection:
        // The selected annotation in its tool; the selected page only when no
        // tool is open, so a Delete meant for a crop or a filter does nothing.
        if (textMode() && m_selectedTextId)
            onDeleteSelectedText();
        else if (signMode() && m_selectedSignatureId)
            onDeleteSelectedSignature();
        else if (m_activeTool == EditToolbarTool::move)
            deleteSelectedPage();
        break;
    case S::previousPage:
        previousPage();
        break;
    case S::nextPage:
        nextPage();
        break;
    case S::leaveTool:
        leaveTool();
        break;
    }
    return true;
}
