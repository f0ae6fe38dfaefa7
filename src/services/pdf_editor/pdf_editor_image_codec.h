#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <QException>

// Raised for picture bytes that cannot be decoded or a picture that cannot be
// encoded. A QException, so it crosses QtConcurrent's thread boundary intact.
class PdfEditorImageError : public QException
{
public:
    explicit PdfEditorImageError(const QString &message) : m_message(message), m_what(message.toUtf8()) {}
    QString message() const { return m_message; }
    const char *what() const noexcept override { return m_what.constData(); }
    void raise() const override { throw *this; }
    PdfEditorImageError *clone() const override { return new PdfEditorImageError(*this); }

private:
    QString m_message;
    QByteArray m_what;
};

// Decodes the first frame; a null image when the bytes are not a picture.
QImage decodePdfEditorImage(const QByteArray &bytes);

// JPEG at `quality` (0 … 100). Alpha is dropped. Throws PdfEditorImageError
// for a null image.
QByteArray encodePdfEditorJpeg(const QImage &image, int quality);
