#pragma once

#include "server/layout/page_paragraphs.h"
#include "server/ooxml/ooxml_package.h"

#include <QRectF>
#include <QSizeF>

// A presentation (.pptx): slides of one size, each with an optional picture,
// text boxes and speaker notes.
class PptxWriter
{
public:
    // Slide size in points, held to what presentation programs accept
    // (1 to 56 inches each way).
    explicit PptxWriter(QSizeF slidePoints);

    // One paragraph in a box that wraps it and grows to fit it.
    struct TextBox {
        QRectF rect; // points on the slide
        QList<TextRun> runs;
        double fontPoints;   // for runs of unknown size
        int listNumber = -1; // -1: none, 0: a bullet, n: numbered from n
        double firstLineIndent = 0;
        // A line of its own grows its box (give it room to the right); the
        // lines of a longer paragraph shrink to their box rather than grow
        // past it, so that a wider font on the reader's machine cannot push
        // text over the box below.
        bool oneLine = false;
    };
    // Cells without borders: a PDF's table rules stay on the background.
    struct Table {
        QRectF rect;
        QList<QStringList> rows;
        QList<double> columnLefts; // points on the slide; equal columns when empty
        double fontPoints;
    };
    struct Slide {
        EmbeddedImage picture; // none when empty; drawn behind the rest
        QRectF pictureRect;    // points on the slide
        QList<TextBox> texts;
        QList<Table> tables;
        QString notes;
    };
    void addSlide(const Slide &slide);

    QSizeF slideSize() const { return m_size; }
    QByteArray finish() const;

private:
    QSizeF m_size;
    QList<Slide> m_slides;
};

// `content` scaled to fit inside `frame`, keeping its aspect ratio, centred.
QRectF fitCentred(QSizeF content, const QRectF &frame);
