// Locked PDFs: the password dialog until the file opens or the user gives up.
#include "controllers/pdf_editor_controller.h"
#include "controllers/pdf_editor_controller_parts.h"

QCoro::Task<int> PdfEditorController::openAskingPassword(int index, QString fileName)
{
    auto guard = alive();
    for (;;) {
        std::optional<PdfRasterizerError::Reason> locked;
        try {
            // The pool's task keeps the pool's state alive by itself.
            const PdfRasterDocumentPtr document = co_await m_pool.open(index);
            co_return document->pageCount();
        } catch (const PdfRasterizerError &error) {
            if (error.reason() != PdfRasterizerError::Reason::unreadable)
                locked = error.reason();
        } catch (...) {
        }
        if (!guard || !locked)
            co_return -1;
        const bool wrongBefore = *locked == PdfRasterizerError::Reason::wrongPassword;
        const auto dialog = m_config.dialogs.askPassword;
        if (!dialog)
            co_return -2;
        const std::optional<QString> password = co_await dialog(fileName, wrongBefore);
        if (!guard || !password)
            co_return -2;
        // Kept in memory with the document only, so that it can be drawn and saved.
        m_pool.setDocumentPassword(index, *password);
    }
}
