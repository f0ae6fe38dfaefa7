#pragma once

#include <QByteArray>
#include <QString>

// One page image out of a multipart/mixed reply.
struct ConversionImagePart {
    QByteArray bytes;
    QString fileName;
    QString contentType;

    bool operator==(const ConversionImagePart &) const = default;
};
