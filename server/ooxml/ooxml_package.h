#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The ZIP container of an Office Open XML file, built in memory (parts in
// the order added).
class OoxmlPackage
{
public:
    // `name` is the part's path inside the package ("word/document.xml").
    void add(const QString &name, QByteArray bytes);
    // Throws HttpError 500 when the archive cannot be written.
    QByteArray finish() const;

private:
    struct Part {
        QString name;
        QByteArray bytes;
    };
    QList<Part> m_parts;
};

// Text made safe for XML text and attribute values. Characters that XML 1.0
// does not allow (most control characters) are dropped.
QByteArray xmlText(const QString &text);

// The XML declaration every part starts with.
inline constexpr char xmlHeader[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// Image kinds a package can embed, judged from the bytes.
struct EmbeddedImage {
    QByteArray bytes;  // PNG or JPEG
    QString extension; // "png" or "jpeg"
    int width = 0;     // pixels
    int height = 0;
};
