/*
 * Checks that a picked file has bytes, then passes the same session on twice, through the session
 * store and as the route's argument; an empty file ends in an error message without navigation.
 */
#include "navigation/pdf_editor_navigation.h"

#include "core/app_messages.h"
#include "router/app_router.h"
#include "services/pdf_editor/pdf_editor_session.h"

void openPdfEditor(QWidget *context, const PickedFile &file, PdfEditorToolMode mode)
{
    // The message bar belongs to the window, not to the calling page.
    Q_UNUSED(context);
    if (!file.bytes || file.bytes->isEmpty()) {
        AppMessages::showError(QStringLiteral("Could not read the PDF file. Please try again."));
        return;
    }
    // A file without a path gives a session with an empty one.
    const PdfEditorSession session{file.name, *file.bytes, mode, file.path.value_or(QString())};
    PdfEditorSessionStore::instance().setPendingSession(session);
    appRouter().goNamed(QStringLiteral("edit"), QVariant::fromValue(session));
}
