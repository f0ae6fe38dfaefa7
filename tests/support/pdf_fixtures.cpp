/*
 * Builds the object list of a small PDF and passes it to assemblePdf, which numbers objects by
 * list position. References are computed from that order, so extra objects belong at the end. The
 * encrypted variant appends one such object to the same page objects.
 */
#include "support/pdf_fixtures.h"
#include "support/pdf_assembly.h"

#include <QString>

namespace {

QList<QByteArray> pageObjects(const QList<QSizeF> &pageSizes, QColor fill)
{
    QList<QByteArray> objects;
    QByteArray kids;
    // Catalogue and page tree take numbers 1 and 2, so page i (from 0) is object 3 + 2i and its
    // content 4 + 2i; the second page is 5 with content 6.
    for (int i = 0; i < pageSizes.size(); ++i)
        kids += QByteArray::number(3 + 2 * i) + " 0 R ";
    objects.append("<< /Type /Catalog /Pages 2 0 R >>");
    objects.append("<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pageSizes.size()) + " >>");
    for (int i = 0; i < pageSizes.size(); ++i) {
        const QSizeF size = pageSizes.at(i);
        objects.append("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + QByteArray::number(size.width()) + " "
                       + QByteArray::number(size.height()) + "] /Resources << >> /Contents "
                       + QByteArray::number(4 + 2 * i) + " 0 R >>");
        const QByteArray content = QString::asprintf("%.4f %.4f %.4f rg 0 0 %.4f %.4f re f\n", fill.redF(),
                                                     fill.greenF(), fill.blueF(), size.width() / 2, size.height())
                                       .toLatin1();
        // The content already ends in a newline, which the length counts.
        objects.append("<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "endstream");
    }
    return objects;
}

} // namespace

QByteArray makeTestPdf(const QList<QSizeF> &pageSizes, QColor fill)
{
    return assemblePdf(pageObjects(pageSizes, fill), {});
}

QByteArray makePasswordProtectedTestPdf()
{
    auto objects = pageObjects({QSizeF(200, 100)}, Qt::black);
    const QByteArray hash32(32, '\x5A');
    // Appended last, so its number equals the list size: four page objects make it 5.
    objects.append("<< /Filter /Standard /V 1 /R 2 /Length 40 /P -44 /O <" + hash32.toHex() + "> /U <"
                   + QByteArray(32, '\x33').toHex() + "> >>");
    const QByteArray id = "<" + QByteArray(16, '\x11').toHex() + ">";
    return assemblePdf(objects, "/Encrypt " + QByteArray::number(objects.size()) + " 0 R /ID [" + id + id + "]");
}
