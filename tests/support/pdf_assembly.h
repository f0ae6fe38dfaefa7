#pragma once

// Hand-written PDF files for tests and benchmarks: numbered objects in the
// classic layout (header, bodies, cross-reference table, trailer). Written
// without the code under test, so a fixture cannot share that code's faults.

#include <QByteArray>
#include <QList>

// A PDF of these objects, numbered from 1 in list order; object 1 is the
// catalogue. `trailerExtra` adds trailer entries (an /Info, an /Encrypt).
inline QByteArray assemblePdf(const QList<QByteArray> &objects, const QByteArray &trailerExtra = {})
{
    QByteArray pdf = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R "
           + (trailerExtra.isEmpty() ? QByteArray() : trailerExtra + ' ') + ">>\nstartxref\n" + QByteArray::number(xref)
           + "\n%%EOF\n";
    return pdf;
}

// A stream object of `data`, its dictionary holding `dict`'s entries and the length.
inline QByteArray pdfStream(const QByteArray &dict, const QByteArray &data)
{
    return "<< " + (dict.isEmpty() ? QByteArray() : dict + ' ') + "/Length " + QByteArray::number(data.size())
           + " >>\nstream\n" + data + "\nendstream";
}
