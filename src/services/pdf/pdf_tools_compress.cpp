#include "services/pdf/pdf_tools.h"
#include "services/pdf/pdf_tools_assembly.h"
#include "services/pdf/pdf_tools_images.h"

#include <QCryptographicHash>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <map>
#include <set>

using namespace pdftools;

namespace {

// A key equal for two pictures with the same samples and the same
// description; /Length is left out, masks are compared by their own key.
QByteArray imageKey(QPDFObjectHandle image, std::map<QPDFObjGen, QByteArray> &known, int depth = 0)
{
    const auto found = known.find(image.getObjGen());
    if (found != known.end()) {
        return found->second;
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const std::shared_ptr<Buffer> raw = image.getRawStreamData();
    hash.addData(QByteArrayView(reinterpret_cast<const char *>(raw->getBuffer()), qsizetype(raw->getSize())));
    QPDFObjectHandle dict = image.getDict();
    for (const std::string &key : dict.getKeys()) {
        if (key == "/Length") {
            continue;
        }
        QPDFObjectHandle value = dict.getKey(key);
        hash.addData(QByteArray::fromStdString(key));
        if ((key == "/SMask" || key == "/Mask") && value.isStream() && depth == 0) {
            hash.addData(imageKey(value, known, depth + 1));
        } else {
            hash.addData(QByteArray::fromStdString(value.unparse()));
        }
    }
    return known[image.getObjGen()] = hash.result();
}

// Points every page at one copy of each picture stored several times; the
// writer then leaves the unused copies out.
void shareDuplicateImages(QPDF &qpdf)
{
    std::map<QPDFObjGen, QByteArray> keys;
    std::map<QByteArray, QPDFObjectHandle> first;
    for (QPDFPageObjectHelper &page : QPDFPageDocumentHelper(qpdf).getAllPages()) {
        QPDFObjectHandle resources = page.getObjectHandle().getKey("/Resources");
        QPDFObjectHandle xobjects =
            resources.isDictionary() ? resources.getKey("/XObject") : QPDFObjectHandle::newNull();
        if (!xobjects.isDictionary()) {
            continue;
        }
        for (const std::string &name : xobjects.getKeys()) {
            QPDFObjectHandle xobject = xobjects.getKey(name);
            if (!xobject.isStream() || !xobject.getDict().getKey("/Subtype").isNameAndEquals("/Image")) {
                continue;
            }
            QByteArray key;
            try {
                key = imageKey(xobject, keys);
            } catch (const std::exception &) {
                continue; // unreadable data: not compared
            }
            const auto [it, added] = first.try_emplace(key, xobject);
            if (!added && it->second.getObjGen() != xobject.getObjGen()) {
                xobjects.replaceKey(name, it->second);
            }
        }
    }
}

// True when pages share resource dictionaries: then a page's list may name
// what only other pages use, and pruning the lists is worth following every
// page's drawing (the slow part). Unshared lists normally name only their own.
bool resourcesShared(QPDF &qpdf)
{
    std::set<QPDFObjGen> seen;
    for (QPDFObjectHandle page : qpdf.getAllPages()) {
        QPDFObjectHandle resources = page.getKey("/Resources");
        std::vector<QPDFObjectHandle> lists{resources};
        if (resources.isDictionary()) {
            for (const char *key : {"/XObject", "/Font", "/ExtGState", "/Pattern", "/Shading", "/ColorSpace"}) {
                lists.push_back(resources.getKey(key));
            }
        }
        for (QPDFObjectHandle &list : lists) {
            if (list.isIndirect() && !seen.insert(list.getObjGen()).second) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

PdfCompressResult compressPdf(const PdfToolInput &input, PdfCompressLevel level, const PdfToolProgress &progress)
{
    const PdfStructureDocumentPtr doc = openInput(input);
    PdfCompressResult result;
    result.originalSize = input.bytes.size();
    result.bytes = guarded([&] {
        QPDF &qpdf = doc->qpdf();
        qpdf.pushInheritedAttributesToPage();
        reportProgress(progress, 0, 100);
        // Both passes only save space: a drawing or picture they cannot read
        // leaves the file as it was rather than failing the whole job.
        try {
            if (resourcesShared(qpdf)) {
                QPDFPageDocumentHelper(qpdf).removeUnreferencedResources();
            }
        } catch (const std::exception &) {
        }
        shareDuplicateImages(qpdf);
        if (level != PdfCompressLevel::lossless) {
            // Balanced matches the size of the e-book settings common PDF
            // writers offer (their JPEG quality is in the sixties) while its
            // pages stay closer to the source (bench_pdf_tools_compress):
            // quality 80 made scans a quarter and photos a third larger.
            const ImageTarget target =
                level == PdfCompressLevel::balanced ? ImageTarget{150, 68} : ImageTarget{100, 60};
            // Pictures take the bulk of the time: they get 5..95 of the scale.
            recompressImages(qpdf, target, [&](int done, int total) {
                return !progress || progress(5 + (total ? 90 * done / total : 90), 100);
            });
        }
        reportProgress(progress, 95, 100);
        PdfWriteOptions options;
        options.objectStreams = true;
        options.recompressFlate = true;
        // A locked file stays locked: compressing is not a way around its password.
        options.keepEncryption = doc->wasEncrypted();
        return writePdfStructure(*doc, options);
    });
    reportProgress(progress, 100, 100);
    if (result.bytes.size() >= input.bytes.size()) {
        result.bytes = input.bytes;
        result.keptOriginal = true;
    }
    result.resultSize = result.bytes.size();
    return result;
}
