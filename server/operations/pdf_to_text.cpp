/*
 * Extracts the text of an uploaded PDF and replies with JSON. Each page's embedded text is tried
 * first; a page that gives only whitespace is recognised instead, through a raster copy opened at
 * the first such page and reused for later ones. The trimmed pages are then joined into one text.
 */
#include "server/operations/operations.h"

#include "server/layout/pdf_text_layout.h"
#include "server/ocr/ocr_engine.h"
#include "server/pdf_input.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPdfDocument>
#include <QPdfSelection>

ConversionReply pdfToText(const ConversionRequest &request, ConversionJob &job)
{
    const UploadedFile &file = request.files.front();
    const std::unique_ptr<QPdfDocument> document = openTextPdf(file);

    // The text layer, page after page; a blank line separates the pages. A
    // scanned page without a text layer is rendered and its text recognised.
    const QString requested = request.queryValue(QStringLiteral("lang"), QStringLiteral("auto"));
    QString languages;
    QStringList languagesUsed;
    // Stays null until a page needs recognition, so it also decides below whether the reply
    // carries the language fields.
    PdfRasterDocumentPtr raster;
    QStringList pages;
    for (int page = 0; page < document->pageCount(); ++page) {
        job.checkCancelled();
        QString text = document->getAllText(page).text();
        if (text.trimmed().isEmpty()) {
            if (!raster) {
                languages = ocrLanguages(requested);
                raster = openRasterPdf(file);
            }
            const LayoutPage recognised = recognizePdfPage(*raster, page, languages, job);
            text = recognised.plainText();
            if (!languagesUsed.contains(recognised.ocrLanguages))
                languagesUsed.append(recognised.ocrLanguages);
        }
        // The pairs go first: if each "\r" were replaced before them, "a\r\nb" would become
        // "a\n\nb", with a blank line the page never had.
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        while (!text.isEmpty() && text.back().isSpace())
            text.chop(1);
        // A page with no text leaves no gap: "A", "" and "B" give "A\n\nB\n", so separators cannot
        // be used to count pages.
        if (!text.isEmpty())
            pages.append(text);
    }
    QString text = pages.join(QLatin1String("\n\n"));
    if (!text.isEmpty())
        text += QLatin1Char('\n');

    QJsonObject body{
        {QStringLiteral("success"), true},
        {QStringLiteral("text"), text},
        {QStringLiteral("lang_requested"), requested},
    };
    if (raster) {
        // Pages read in different languages are listed one after the other.
        body.insert(QStringLiteral("lang_used"), languagesUsed.join(QLatin1String(", ")));
        body.insert(QStringLiteral("ocr_languages"), installedOcrLanguages().join(QLatin1Char('+')));
        raster->close();
    }
    ConversionReply reply;
    reply.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    reply.contentType = "application/json";
    return reply;
}
