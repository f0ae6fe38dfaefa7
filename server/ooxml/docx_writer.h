#pragma once

#include "server/ooxml/ooxml_package.h"

#include <QSizeF>

// A word-processing document (.docx): paragraphs of plain text, page breaks
// and pictures, each picture on a line of its own, scaled to the text width.
class DocxWriter
{
public:
    // Page size in points; margins are one inch.
    explicit DocxWriter(QSizeF pagePoints = QSizeF(595.3, 841.9));

    void addParagraph(const QString &text);
    void addPageBreak();
    void addPicture(const EmbeddedImage &image);

    QByteArray finish() const;

private:
    QSizeF m_page;
    QByteArray m_body;
    QList<EmbeddedImage> m_images;
};
