#pragma once

// Where the links of a page lead, read back through the structure layer.

#include "services/pdf/pdf_structure.h"

#include <QList>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFOutlineDocumentHelper.hh>

#include <map>

// The one-based page each link on `page` (one-based) leads to, in order; -1
// for a web address, 0 for a link whose target is not a page of the document.
inline QList<int> linkTargets(const QByteArray &pdf, int page)
{
    const auto doc = PdfStructureDocument::open(pdf);
    QPDF &qpdf = doc->qpdf();
    std::map<QPDFObjGen, int> numbers;
    const auto &pages = qpdf.getAllPages();
    for (size_t i = 0; i < pages.size(); ++i)
        numbers[pages[i].getObjGen()] = int(i) + 1;
    QPDFOutlineDocumentHelper names(qpdf);
    QList<int> targets;
    QPDFObjectHandle pageObject = pages.at(size_t(page - 1));
    QPDFObjectHandle annots = pageObject.getKey("/Annots");
    for (int i = 0; annots.isArray() && i < annots.getArrayNItems(); ++i) {
        QPDFObjectHandle annot = annots.getArrayItem(i);
        if (!annot.getKey("/Subtype").isNameAndEquals("/Link"))
            continue;
        if (annot.getKey("/A").isDictionary() && annot.getKey("/A").getKey("/S").isNameAndEquals("/URI")) {
            targets << -1;
            continue;
        }
        QPDFObjectHandle dest = annot.getKey("/Dest");
        if (dest.isNull() && annot.getKey("/A").isDictionary())
            dest = annot.getKey("/A").getKey("/D");
        if (dest.isName() || dest.isString())
            dest = names.resolveNamedDest(dest);
        const QPDFObjectHandle target = dest.isArray() ? dest.getArrayItem(0) : QPDFObjectHandle::newNull();
        const auto found = target.isIndirect() ? numbers.find(target.getObjGen()) : numbers.end();
        targets << (found == numbers.end() ? 0 : found->second);
    }
    return targets;
}
