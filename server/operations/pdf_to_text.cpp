#include "server/operations/operations.h"

#include "server/layout/pdf_text_layout.h"
#include "server/ocr/ocr_engine.h"

#include <QJsonDocument>
#include <QJsonObject>

ConversionReply pdfToText(const ConversionRequest &request, ConversionJob &job)
{
    // The words the conversions to Word and PowerPoint take: the text layer
    // in reading order with the spaces its glyphs' gaps show, a page without
    // one recognised from its picture. A blank line separates the blocks of
    // a page, and the pages.
    const QString requested = request.queryValue(QStringLiteral("lang"), QStringLiteral("auto"));
    const std::vector<LayoutPage> pages = pdfTextLayout(request.files.front(), requested, job);
    QStringList texts;
    QStringList languagesUsed;
    bool recognised = false;
    for (const LayoutPage &page : pages) {
        QString text = page.plainText();
        while (!text.isEmpty() && text.back().isSpace())
            text.chop(1);
        if (!text.isEmpty())
            texts.append(text);
        if (page.recognised) {
            recognised = true;
            if (!page.ocrLanguages.isEmpty() && !languagesUsed.contains(page.ocrLanguages))
                languagesUsed.append(page.ocrLanguages);
        }
    }
    QString text = texts.join(QLatin1String("\n\n"));
    if (!text.isEmpty())
        text += QLatin1Char('\n');

    QJsonObject body{
        {QStringLiteral("success"), true},
        {QStringLiteral("text"), text},
        {QStringLiteral("lang_requested"), requested},
    };
    if (recognised) {
        // Pages read in different languages are listed one after the other.
        body.insert(QStringLiteral("lang_used"), languagesUsed.join(QLatin1String(", ")));
        body.insert(QStringLiteral("ocr_languages"), installedOcrLanguages().join(QLatin1Char('+')));
    }
    ConversionReply reply;
    reply.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    reply.contentType = "application/json";
    return reply;
}
