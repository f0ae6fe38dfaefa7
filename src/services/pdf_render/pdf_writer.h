#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QTransform>

#include <memory>

// A picture ready to be placed by PdfWriter. Grey and colour JPEG bytes are kept
// as they are and end up in the PDF unchanged; every other picture is decoded
// and written losslessly (alpha included). Copies share the picture. It may be
// made on one thread and drawn on another, but not drawn by two writers at once.
class PdfImage
{
public:
    PdfImage();
    ~PdfImage();
    PdfImage(const PdfImage &);
    PdfImage &operator=(const PdfImage &);

    // Encoded picture bytes (JPEG, PNG or any format Qt reads); a null image
    // when they cannot be decoded.
    static PdfImage fromEncoded(const QByteArray &bytes);
    static PdfImage fromImage(const QImage &image);

    bool isNull() const;
    QSize pixelSize() const;
    // True when the PDF will carry the original JPEG stream.
    bool isPassThroughJpeg() const;

    struct Data;

private:
    explicit PdfImage(std::shared_ptr<Data> data);
    std::shared_ptr<Data> m_data;
    friend class PdfWriter;
};

struct PdfTextStyle {
    double fontSize = 12;           // points
    QColor color = QColor(0, 0, 0); // alpha is honoured
    bool bold = true;
};

// Writes a PDF document with cairo and pango. Units are PDF points, origin at
// the top-left corner of the page, y downwards. Pages have no margins.
//
// Text is real, extractable PDF text with its fonts embedded (subset): the
// default face is Roboto, and characters it lacks fall back to Noto through
// fontconfig, so any script a user can type prints as it shows on screen.
//
// One writer belongs to one thread at a time; writers on different threads are
// independent. Errors throw std::runtime_error with a fixed message, and the
// writer should then be discarded.
class PdfWriter
{
public:
    PdfWriter();
    ~PdfWriter();
    PdfWriter(const PdfWriter &) = delete;
    PdfWriter &operator=(const PdfWriter &) = delete;

    // Ends the current page (if any) and starts a new one of the given size.
    void addPage(QSizeF sizePoints);
    int pageCount() const;

    // Graphics state of the current page: transformations and clips apply to
    // everything drawn until the matching restore().
    void save();
    void restore();
    void transform(const QTransform &matrix);
    void clipRect(const QRectF &rect);

    // Stretches the picture to fill `target` exactly.
    void drawImage(const PdfImage &image, const QRectF &target);

    // Size of the laid-out text (line breaks start new lines).
    QSizeF textSize(const QString &text, const PdfTextStyle &style);
    void drawText(const QString &text, const PdfTextStyle &style, QPointF topLeft);

    // Completes the document and returns its bytes; the writer takes no more
    // content afterwards. A writer without pages gives an empty byte array.
    QByteArray finish();

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};

// Largest rectangle of `content`'s proportions that fits in `sheet`, centred on it.
QRectF fitCentred(QSizeF content, QSizeF sheet);

// Cheap signature checks: a JPEG is at least 3 bytes starting FF D8, a PNG at
// least 8 bytes starting 89 'P' 'N' 'G'.
bool looksLikeJpeg(const QByteArray &bytes);
bool looksLikePng(const QByteArray &bytes);
