/*
 * Builds PDFs as byte strings, with the cross-reference table computed rather than typed in.
 * pageObjects lists the objects, and assemble numbers them by position and adds offsets and
 * trailer. The objects refer to each other by literal numbers, so their order in the list must not
 * change; extra objects go at the end.
 */
#include "support/pdf_fixtures.h"

#include <QString>

namespace {

// Objects are numbered from 1 in list order; the catalogue is object 1.
QByteArray assemble(const QList<QByteArray> &objects, const QByteArray &trailerExtra)
{
    QByteArray pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    QList<qsizetype> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        // Taken before the object is appended, so it points at the first digit of "N 0 obj".
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    // A cross-reference entry must be exactly 20 bytes, hence the zero padding and the space
    // before the line feed.
    for (const auto offset : offsets)
        pdf += QString::asprintf("%010lld 00000 n \n", static_cast<long long>(offset)).toLatin1();
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R " + trailerExtra
           + " >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

QList<QByteArray> pageObjects(const QList<QSizeF> &pageSizes, QColor fill)
{
    QList<QByteArray> objects;
    QByteArray kids;
    // Page i is object 3 + 2i and its content stream 4 + 2i: two pages are 3 and 5, with contents
    // 4 and 6.
    for (int i = 0; i < pageSizes.size(); ++i)
        kids += QByteArray::number(3 + 2 * i) + " 0 R ";
    objects.append("<< /Type /Catalog /Pages 2 0 R >>");
    objects.append("<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pageSizes.size()) + " >>");
    for (int i = 0; i < pageSizes.size(); ++i) {
        const QSizeF size = pageSizes.at(i);
        objects.append("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + QByteArray::number(size.width()) + " "
                       + QByteArray::number(size.height()) + "] /Resources << >> /Contents "
                       + QByteArray::number(4 + 2 * i) + " 0 R >>");
        // The content ends in a line feed, which /Length counts, so "endstream" starts its own
        // line.
        const QByteArray content = QString::asprintf("%.4f %.4f %.4f rg 0 0 %.4f %.4f re f\n", fill.redF(),
                                                     fill.greenF(), fill.blueF(), size.width() / 2, size.height())
                                       .toLatin1();
        objects.append("<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "endstream");
    }
    return objects;
}

} // namespace

QByteArray makeTestPdf(const QList<QSizeF> &pageSizes, QColor fill)
{
    return assemble(pageObjects(pageSizes, fill), {});
}

QByteArray makePasswordProtectedTestPdf()
{
    auto objects = pageObjects({QSizeF(200, 100)}, Qt::black);
    const QByteArray hash32(32, '\x5A');
    // One page takes objects 1 to 4, so this dictionary is object 5, which is also objects.size()
    // in the trailer reference below.
    objects.append("<< /Filter /Standard /V 1 /R 2 /Length 40 /P -44 /O <" + hash32.toHex() + "> /U <"
                   + QByteArray(32, '\x33').toHex() + "> >>");
    const QByteArray id = "<" + QByteArray(16, '\x11').toHex() + ">";
    return assemble(objects, "/Encrypt " + QByteArray::number(objects.size()) + " 0 R /ID [" + id + id + "]");
}
