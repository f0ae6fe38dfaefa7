#include "services/pdf/pdf_tools_images.h"
#include "services/pdf/pdf_tools_assembly.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <qpdf/Buffer.hh>
#include <qpdf/Pl_Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <algorithm>
#include <cmath>
#include <set>

namespace pdftools {
namespace {

struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    // this × other: `this` applied first, as PDF's "cm" concatenates.
    Matrix then(const Matrix &o) const
    {
        return {a * o.a + b * o.c, a * o.b + b * o.d,       c * o.a + d * o.c,
                c * o.b + d * o.d, e * o.a + f * o.c + o.e, e * o.b + f * o.d + o.f};
    }
};

Matrix matrixFrom(QPDFObjectHandle array)
{
    Matrix m;
    if (array.isArray() && array.getArrayNItems() == 6) {
        double v[6];
        for (int i = 0; i < 6; ++i) {
            QPDFObjectHandle item = array.getArrayItem(i);
            if (!item.isNumber()) {
                return {};
            }
            v[i] = item.getNumericValue();
        }
        m = {v[0], v[1], v[2], v[3], v[4], v[5]};
    }
    return m;
}

// Follows q/Q/cm and Do through a content stream and its forms, recording
// each picture's resolution where it is drawn.
class PlacementFinder : public QPDFObjectHandle::ParserCallbacks
{
public:
    PlacementFinder(std::map<QPDFObjGen, double> &resolutions, QPDFObjectHandle resources, Matrix ctm, int depth,
                    int &formBudget)
        : m_resolutions(resolutions), m_resources(resources), m_ctm(ctm), m_depth(depth), m_formBudget(formBudget)
    {}

    void handleObject(QPDFObjectHandle object) override
    {
        if (!object.isOperator()) {
            m_operands.push_back(object);
            return;
        }
        const std::string op = object.getOperatorValue();
        if (op == "q") {
            m_stack.push_back(m_ctm);
        } else if (op == "Q") {
            if (!m_stack.empty()) {
                m_ctm = m_stack.back();
                m_stack.pop_back();
            }
        } else if (op == "cm" && m_operands.size() == 6) {
            QPDFObjectHandle array = QPDFObjectHandle::newArray(m_operands);
            m_ctm = matrixFrom(array).then(m_ctm);
        } else if (op == "Do" && m_operands.size() == 1 && m_operands[0].isName()) {
            draw(m_operands[0].getName());
        }
        m_operands.clear();
    }

    void handleEOF() override {}

private:
    void draw(const std::string &name)
    {
        QPDFObjectHandle xobjects =
            m_resources.isDictionary() ? m_resources.getKey("/XObject") : QPDFObjectHandle::newNull();
        QPDFObjectHandle xobject = xobjects.isDictionary() ? xobjects.getKey(name) : QPDFObjectHandle::newNull();
        if (!xobject.isStream()) {
            return;
        }
        QPDFObjectHandle dict = xobject.getDict();
        QPDFObjectHandle subtype = dict.getKey("/Subtype");
        if (subtype.isNameAndEquals("/Image")) {
            const double shownWidth = std::hypot(m_ctm.a, m_ctm.b) / 72.0; // inches
            const double shownHeight = std::hypot(m_ctm.c, m_ctm.d) / 72.0;
            QPDFObjectHandle w = dict.getKey("/Width");
            QPDFObjectHandle h = dict.getKey("/Height");
            if (!w.isInteger() || !h.isInteger() || shownWidth <= 0 || shownHeight <= 0) {
                return;
            }
            const double ppi = std::min(double(w.getIntValue()) / shownWidth, double(h.getIntValue()) / shownHeight);
            auto [it, added] = m_resolutions.try_emplace(xobject.getObjGen(), ppi);
            if (!added) {
                it->second = std::min(it->second, ppi);
            }
        } else if (subtype.isNameAndEquals("/Form") && m_depth < 8 && m_formBudget > 0) {
            --m_formBudget;
            QPDFObjectHandle formResources = dict.getKey("/Resources");
            PlacementFinder inner(m_resolutions, formResources.isDictionary() ? formResources : m_resources,
                                  matrixFrom(dict.getKey("/Matrix")).then(m_ctm), m_depth + 1, m_formBudget);
            try {
                xobject.parseAsContents(&inner);
            } catch (const std::exception &) {
                // A form that cannot be followed leaves its pictures to the page-size rule.
            }
        }
    }

    std::map<QPDFObjGen, double> &m_resolutions;
    QPDFObjectHandle m_resources;
    Matrix m_ctm;
    std::vector<Matrix> m_stack;
    std::vector<QPDFObjectHandle> m_operands;
    int m_depth;
    int &m_formBudget;
};

} // namespace

std::map<QPDFObjGen, double> imageResolutions(QPDF &qpdf)
{
    std::map<QPDFObjGen, double> resolutions;
    qpdf.pushInheritedAttributesToPage();
    for (QPDFObjectHandle page : qpdf.getAllPages()) {
        QPDFPageObjectHelper helper(page);
        // Forms drawn many times are followed a bounded number of times.
        int formBudget = 200;
        PlacementFinder finder(resolutions, page.getKey("/Resources"), {}, 0, formBudget);
        try {
            helper.parseContents(&finder);
        } catch (const std::exception &) {
            // Unreadable drawing: the page-size rule below covers its pictures.
        }
        QPDFObjectHandle::Rectangle box = helper.getTrimBox().getArrayAsRectangle();
        const double pageWidth = std::abs(box.urx - box.llx) / 72.0;
        const double pageHeight = std::abs(box.ury - box.lly) / 72.0;
        helper.forEachImage(true, [&](QPDFObjectHandle &image, QPDFObjectHandle &, const std::string &) {
            QPDFObjectHandle dict = image.getDict();
            QPDFObjectHandle w = dict.getKey("/Width");
            QPDFObjectHandle h = dict.getKey("/Height");
            if (!w.isInteger() || !h.isInteger() || pageWidth <= 0 || pageHeight <= 0) {
                return;
            }
            const double ppi = std::min(double(w.getIntValue()) / pageWidth, double(h.getIntValue()) / pageHeight);
            resolutions.try_emplace(image.getObjGen(), ppi);
        });
    }
    return resolutions;
}

namespace {

// The decoded samples of an 8-bit grey or RGB picture, or a null image.
QImage decodeImage(QPDFObjectHandle image, int expectedComponents)
{
    QPDFObjectHandle dict = image.getDict();
    const int width = int(dict.getKey("/Width").getIntValueAsInt());
    const int height = int(dict.getKey("/Height").getIntValueAsInt());
    if (width <= 0 || height <= 0 || qint64(width) * height > 100'000'000) {
        return {};
    }
    Pl_Buffer buffer("image");
    bool attempted = false;
    try {
        if (!image.pipeStreamData(&buffer, &attempted, 0, qpdf_dl_all, true, false) || !attempted) {
            return {};
        }
    } catch (const std::exception &) {
        return {};
    }
    std::unique_ptr<Buffer> data(buffer.getBuffer());
    const qsizetype stride = qsizetype(width) * expectedComponents;
    if (data->getSize() < size_t(stride) * size_t(height)) {
        return {};
    }
    QImage decoded(width, height, expectedComponents == 1 ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        memcpy(decoded.scanLine(y), data->getBuffer() + qsizetype(y) * stride, size_t(stride));
    }
    return decoded;
}

// Grey or RGB components of a picture we can re-encode, or 0.
int components(QPDFObjectHandle dict)
{
    if (dict.getKey("/ImageMask").isBool() && dict.getKey("/ImageMask").getBoolValue()) {
        return 0;
    }
    if (!dict.getKey("/BitsPerComponent").isInteger() || dict.getKey("/BitsPerComponent").getIntValue() != 8) {
        return 0;
    }
    // Colour-key masks name exact colours that JPEG would not keep; a
    // /Decode array remaps samples we would have to carry over.
    if (dict.getKey("/Mask").isArray() || !dict.getKey("/Decode").isNull() || dict.hasKey("/SMaskInData")) {
        return 0;
    }
    QPDFObjectHandle space = dict.getKey("/ColorSpace");
    if (space.isNameAndEquals("/DeviceGray") || space.isNameAndEquals("/CalGray")) {
        return 1;
    }
    if (space.isNameAndEquals("/DeviceRGB") || space.isNameAndEquals("/CalRGB")) {
        return 3;
    }
    if (space.isArray() && space.getArrayNItems() == 2 && space.getArrayItem(0).isNameAndEquals("/ICCBased")) {
        QPDFObjectHandle profile = space.getArrayItem(1);
        QPDFObjectHandle n = profile.isStream() ? profile.getDict().getKey("/N") : QPDFObjectHandle::newNull();
        if (n.isInteger() && (n.getIntValue() == 1 || n.getIntValue() == 3)) {
            return int(n.getIntValue());
        }
    }
    return 0;
}

QByteArray jpeg(const QImage &image, int quality)
{
    QByteArray bytes;
    QBuffer device(&bytes);
    device.open(QIODevice::WriteOnly);
    QImageWriter writer(&device, "jpeg");
    writer.setQuality(quality);
    writer.setOptimizedWrite(true);
    const bool grey = image.format() == QImage::Format_Grayscale8;
    return writer.write(grey ? image : image.convertToFormat(QImage::Format_RGB32)) ? bytes : QByteArray();
}

qsizetype encodedSize(QPDFObjectHandle stream)
{
    try {
        return qsizetype(stream.getRawStreamData()->getSize());
    } catch (const std::exception &) {
        return 0;
    }
}

QImage scaledTo(const QImage &image, QSize size, bool grey)
{
    QImage scaled = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return scaled.convertToFormat(grey ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
}

void replaceWithRaw(QPDFObjectHandle stream, const QImage &grey)
{
    std::string samples;
    samples.reserve(size_t(grey.width()) * size_t(grey.height()));
    for (int y = 0; y < grey.height(); ++y) {
        samples.append(reinterpret_cast<const char *>(grey.constScanLine(y)), size_t(grey.width()));
    }
    // Left unfiltered here: the writer compresses it losslessly.
    stream.replaceStreamData(samples, QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
    QPDFObjectHandle dict = stream.getDict();
    dict.replaceKey("/Width", QPDFObjectHandle::newInteger(grey.width()));
    dict.replaceKey("/Height", QPDFObjectHandle::newInteger(grey.height()));
}

} // namespace

int recompressImages(QPDF &qpdf, const ImageTarget &target, const PdfToolProgress &progress)
{
    const std::map<QPDFObjGen, double> resolutions = imageResolutions(qpdf);
    // Margin: a picture a little over the target is not worth a lossy pass.
    std::vector<std::pair<QPDFObjGen, double>> work;
    for (const auto &[og, ppi] : resolutions) {
        if (ppi > target.ppi * 1.15) {
            work.emplace_back(og, target.ppi / ppi);
        }
    }
    int replaced = 0;
    std::set<QPDFObjGen> masksDone;
    for (size_t i = 0; i < work.size(); ++i) {
        reportProgress(progress, int(i), int(work.size()));
        QPDFObjectHandle image = qpdf.getObject(work[i].first);
        if (!image.isStream()) {
            continue;
        }
        QPDFObjectHandle dict = image.getDict();
        const int n = components(dict);
        if (n == 0) {
            continue;
        }
        const QImage decoded = decodeImage(image, n);
        if (decoded.isNull()) {
            continue;
        }
        const double factor = work[i].second;
        const QSize size(std::max(1, int(std::lround(decoded.width() * factor))),
                         std::max(1, int(std::lround(decoded.height() * factor))));
        const QByteArray encoded = jpeg(scaledTo(decoded, size, n == 1), target.jpegQuality);
        if (encoded.isEmpty() || encoded.size() >= encodedSize(image)) {
            continue; // never a larger picture
        }
        QPDFObjectHandle mask = dict.getKey("/SMask");
        if (mask.isStream() && !masksDone.count(mask.getObjGen())) {
            QPDFObjectHandle maskDict = mask.getDict();
            const QImage maskImage = components(maskDict) == 1 ? decodeImage(mask, 1) : QImage();
            if (maskImage.isNull()) {
                continue; // a picture whose transparency we cannot carry over stays as it is
            }
            // Keeps the mask's own proportion to its picture.
            const QSize maskSize(std::max(1, int(std::lround(maskImage.width() * factor))),
                                 std::max(1, int(std::lround(maskImage.height() * factor))));
            replaceWithRaw(mask, scaledTo(maskImage, maskSize, true));
            maskDict.removeKey("/DecodeParms");
            masksDone.insert(mask.getObjGen());
        } else if (!mask.isNull() && !mask.isStream()) {
            continue;
        }
        image.replaceStreamData(encoded.toStdString(), QPDFObjectHandle::newName("/DCTDecode"),
                                QPDFObjectHandle::newNull());
        dict.replaceKey("/Width", QPDFObjectHandle::newInteger(size.width()));
        dict.replaceKey("/Height", QPDFObjectHandle::newInteger(size.height()));
        dict.removeKey("/DecodeParms");
        ++replaced;
    }
    reportProgress(progress, int(work.size()), int(work.size()));
    return replaced;
}

} // namespace pdftools
