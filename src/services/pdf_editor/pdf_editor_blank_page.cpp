#include "services/pdf_editor/pdf_editor_blank_page.h"

#include "core/background_work.h"
#include "services/pdf_render/pdf_writer.h"

QByteArray pdfEditorBlankPagePdf()
{
    // The sheet's margins do not matter: the page has no content.
    PdfWriter writer;
    writer.addPage(QSizeF(595.275590551181, 841.8897637795275));
    return writer.finish();
}

QFuture<QByteArray> pdfEditorBlankPagePdfAsync()
{
    return runInBackground(&pdfEditorBlankPagePdf);
}
