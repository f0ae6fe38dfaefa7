#pragma once

#include "server/layout/page_paragraphs.h"
#include "server/layout/running_text.h"
#include "server/ooxml/ooxml_package.h"

#include <QSizeF>

// A word-processing document (.docx): paragraphs (plain, or with styled
// runs, heading styles and list numbering), tables, page breaks and
// pictures, each picture on a line of its own, scaled to the text width.
class DocxWriter
{
public:
    // Page size in points; margins are one inch.
    explicit DocxWriter(QSizeF pagePoints = QSizeF(595.3, 841.9));

    void addParagraph(const QString &text);
    // A heading gets the heading style of its level; list items in a row
    // form one list (numbered ones count on from the first item's number);
    // a table becomes a table with a grid.
    void addParagraph(const PageParagraph &paragraph);
    void addPageBreak();
    void addPicture(const EmbeddedImage &image);
    // What every page shows at its top and bottom; a page number becomes a
    // field that counts the pages.
    void setRunningText(const RunningText &running) { m_running = running; }

    QByteArray finish() const;

private:
    QSizeF m_page;
    QByteArray m_body;
    QList<EmbeddedImage> m_images;
    // Numbered lists, each with the number it starts at; the list that the
    // last paragraph belonged to, 0 for none.
    QList<int> m_listStarts;
    int m_currentList = 0;
    bool m_endsWithTable = false;
    RunningText m_running;

    void addTable(const QList<QStringList> &rows);
};
