#pragma once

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

    struct TextBox {
        QRectF rect; // points on the slide
        QString text;
        double fontPoints;
    };
    struct Slide {
        EmbeddedImage picture; // none when empty
        QRectF pictureRect;    // points on the slide
        QList<TextBox> texts;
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
