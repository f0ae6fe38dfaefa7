#pragma once

#include <QByteArray>
#include <QString>

// A finished conversion: the file's bytes and the name offered in the save dialog.
struct ConversionDownloadData {
    QByteArray bytes;
    QString fileName;
    // A sentence about the result for the user ("Text was added to 3 of 4
    // pages, read in English."); empty when there is nothing to say.
    QString note;

    bool operator==(const ConversionDownloadData &) const = default;
};
