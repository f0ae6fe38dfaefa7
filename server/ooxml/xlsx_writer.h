#pragma once

#include "server/ooxml/ooxml_package.h"

#include <QStringList>

// A workbook (.xlsx) of text tables, one sheet each. A cell that holds a plain
// number (no leading zero, no thousands separator) is stored as a number.
class XlsxWriter
{
public:
    // The name is cut to 31 characters and cleared of characters sheet names
    // may not hold; a repeated name gets a number.
    void addSheet(const QString &name, const QList<QStringList> &rows);
    QByteArray finish() const;

private:
    struct Sheet {
        QString name;
        QByteArray xml;
    };
    QList<Sheet> m_sheets;
};

// "A", "B", ... "Z", "AA" for a zero-based column.
QString spreadsheetColumnName(int column);
