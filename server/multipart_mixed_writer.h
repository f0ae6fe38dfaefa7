#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Builds a multipart/mixed body: one part per added file, each with its own
// Content-Type and Content-Disposition. The boundary is chosen when the body
// is finished so that it occurs in none of the parts.
class MultipartMixedWriter
{
public:
    void addPart(QByteArray content, QByteArray contentType, QString fileName);

    QByteArray finish();
    // Names the boundary, so only valid after finish().
    QByteArray contentType() const;

private:
    struct Part {
        QByteArray content;
        QByteArray contentType;
        QString fileName;
    };
    QList<Part> m_parts;
    QByteArray m_boundary;
};
