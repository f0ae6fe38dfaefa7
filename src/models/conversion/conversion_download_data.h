#pragma once

#include <QByteArray>
#include <QString>

// A finished conversion: the file's bytes and the name offered in the save dialog.
struct ConversionDownloadData {
    QByteArray bytes;
    QString fileName;

    bool operator==(const ConversionDownloadData &) const = default;
};
