#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <stdexcept>

// Raised for picture bytes that cannot be decoded or a picture that cannot be
// encoded.
class PdfEditorImageError : public std::runtime_error
{
public:
    explicit PdfEditorImageError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message)
    {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// Decodes the first frame; a null image when the bytes are not a picture.
QImage decodePdfEditorImage(const QByteArray &bytes);

// JPEG at `quality` (0 … 100). Alpha is dropped. Throws PdfEditorImageError
// for a null image.
QByteArray encodePdfEditorJpeg(const QImage &image, int quality);
