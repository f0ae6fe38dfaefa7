/*
 * Builds a plain page that either names the session's file, size and tool or says that no PDF is
 * open.
 */
#include "pages/edit_page/edit_page_interim.h"

#include "router/fallback_pages.h"

#include <QLocale>
#include <QWidget>

namespace {

QString toolName(PdfEditorToolMode mode)
{
    switch (mode) {
    case PdfEditorToolMode::edit:
        return QStringLiteral("edit");
    case PdfEditorToolMode::crop:
        return QStringLiteral("crop");
    case PdfEditorToolMode::rotate:
        return QStringLiteral("rotate");
    case PdfEditorToolMode::sign:
        return QStringLiteral("sign");
    }
    // The switch has no default, so a compiler can warn about a mode left out; a value outside the
    // four gives an empty name.
    return {};
}

} // namespace

QWidget *makeEditPageInterim(const std::optional<PdfEditorSession> &session)
{
    QWidget *page = nullptr;
    if (session) {
        page =
            makeInterimPage(pdfEditorDisplayName(session->fileName),
                            QStringLiteral("%1, opened with the %2 tool")
                                .arg(QLocale().formattedDataSize(session->bytes.size()), toolName(session->toolMode)));
    } else {
        page = makeInterimPage(QStringLiteral("PDF editor"), QStringLiteral("No PDF is open."));
    }
    // The object name and the property match those EditPage sets, so code that looks the page up
    // by them finds either one.
    page->setObjectName(QStringLiteral("editPage"));
    page->setProperty("sessionFileName", session ? session->fileName : QString());
    return page;
}
