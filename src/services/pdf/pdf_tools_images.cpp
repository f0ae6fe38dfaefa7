#include "services/pdf/pdf_tools_images.h"
#include "services/pdf/pdf_tools_assembly.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QThread>
#include <QtConcurrent/QtConcurrentMap>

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

QSize pixelSize(QPDFObjectHandle dict)
{
    QPDFObjectHandle w = dict.getKey("/Width");
    QPDFObjectHandle h = dict.getKey("/Height");
    if (!w.isInteger() || !h.isInteger() || w.getIntValue() <= 0 || h.getIntValue() <= 0
        || w.getIntValue() * h.getIntValue() > 200'000'000) {
        return {};
    }
    return QSize(int(w.getIntValue()), int(h.getIntValue()));
}

// A stream whose only filter is DCTDecode holds a JPEG file as it is.
bool isPlainJpeg(QPDFObjectHandle dict)
{
    QPDFObjectHandle filter = dict.getKey("/Filter");
    if (filter.isArray() && filter.getArrayNItems() == 1) {
        filter = filter.getArrayItem(0);
    }
    QPDFObjectHandle parms = dict.getKey("/DecodeParms");
    // An explicit colour transform overrides what the JPEG file says.
    const bool transform =
        (parms.isDictionary() && parms.hasKey("/ColorTransform")) || (parms.isArray() && parms.getArrayNItems() > 0);
    return filter.isNameAndEquals("/DCTDecode") && !transform;
}

QByteArray toQByteArray(const Buffer &buffer)
{
    return QByteArray(reinterpret_cast<const char *>(buffer.getBuffer()), qsizetype(buffer.getSize()));
}

// The fully decoded samples, or empty when qpdf cannot decode the stream.
QByteArray decodedSamples(QPDFObjectHandle stream)
{
    Pl_Buffer buffer("image");
    bool attempted = false;
    try {
        if (!stream.pipeStreamData(&buffer, &attempted, 0, qpdf_dl_all, true, false) || !attempted) {
            return {};
        }
    } catch (const std::exception &) {
        return {};
    }
    std::unique_ptr<Buffer> data(buffer.getBuffer());
    return toQByteArray(*data);
}

QImage fromSamples(const QByteArray &samples, QSize size, int components)
{
    const qsizetype stride = qsizetype(size.width()) * components;
    if (samples.size() < stride * size.height()) {
        return {};
    }
    QImage image(size, components == 1 ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
    for (int y = 0; y < size.height(); ++y) {
        memcpy(image.scanLine(y), samples.constData() + qsizetype(y) * stride, size_t(stride));
    }
    return image;
}

QSize scaledSize(QSize size, double factor)
{
    return QSize(std::max(1, int(std::lround(size.width() * factor))),
                 std::max(1, int(std::lround(size.height() * factor))));
}

QImage inFormat(QImage image, int components)
{
    return image.convertToFormat(components == 1 ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
}

QByteArray encodeJpeg(const QImage &image, int quality)
{
    QByteArray bytes;
    QBuffer device(&bytes);
    device.open(QIODevice::WriteOnly);
    QImageWriter writer(&device, "jpeg");
    writer.setQuality(quality);
    writer.setOptimizedWrite(true);
    writer.setProgressiveScanWrite(true); // a few percent smaller, read by every viewer
    return writer.write(image) ? bytes : QByteArray();
}

// One picture's work. Everything qpdf is read before and written after on
// the calling thread; `run` touches only these bytes, so pictures can be
// done side by side.
struct ImageJob {
    QPDFObjGen image;
    QPDFObjGen mask; // a soft mask to follow, if any
    double factor = 1;
    int components = 3;
    int quality = 80;
    QSize size;
    QByteArray jpegFile; // the stream as a JPEG file, or
    QByteArray samples;  // its decoded samples
    qsizetype encodedSize = 0;
    QSize maskSize;
    QByteArray maskSamples;

    // results
    QSize newSize;
    QByteArray jpeg;
    QSize newMaskSize;
    QByteArray newMaskSamples;
    bool replace = false;

    void run()
    {
        newSize = scaledSize(size, factor);
        QImage scaled;
        if (!jpegFile.isEmpty()) {
            // libjpeg decodes straight to a fraction of the size, which is
            // both the fast way and a clean low-pass.
            QBuffer device(&jpegFile);
            QImageReader reader(&device, "jpeg");
            reader.setScaledSize(newSize);
            scaled = reader.read();
        } else {
            const QImage full = fromSamples(samples, size, components);
            if (!full.isNull()) {
                scaled = full.scaled(newSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            }
        }
        jpegFile.clear();
        samples.clear();
        if (scaled.isNull() || scaled.size() != newSize) {
            return;
        }
        jpeg = encodeJpeg(inFormat(scaled, components), quality);
        if (jpeg.isEmpty() || jpeg.size() >= encodedSize) {
            jpeg.clear();
            return; // never a larger picture
        }
        if (!maskSize.isEmpty()) {
            const QImage mask = fromSamples(maskSamples, maskSize, 1);
            if (mask.isNull()) {
                jpeg.clear();
                return; // a picture whose transparency we cannot carry over stays as it is
            }
            // Keeps the mask's own proportion to its picture.
            newMaskSize = scaledSize(maskSize, factor);
            const QImage scaledMask =
                inFormat(mask.scaled(newMaskSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), 1);
            newMaskSamples.reserve(qsizetype(newMaskSize.width()) * newMaskSize.height());
            for (int y = 0; y < scaledMask.height(); ++y) {
                newMaskSamples.append(reinterpret_cast<const char *>(scaledMask.constScanLine(y)), scaledMask.width());
            }
            maskSamples.clear();
        }
        replace = true;
    }
};

// Reads what a job needs from the document; false when the picture is one
// we leave alone.
bool prepare(QPDF &qpdf, ImageJob &job, const std::set<QPDFObjGen> &masksTaken)
{
    QPDFObjectHandle image = qpdf.getObject(job.image);
    if (!image.isStream()) {
        return false;
    }
    QPDFObjectHandle dict = image.getDict();
    job.components = components(dict);
    job.size = pixelSize(dict);
    if (job.components == 0 || job.size.isEmpty()) {
        return false;
    }
    QPDFObjectHandle mask = dict.getKey("/SMask");
    if (!mask.isNull()) {
        if (!mask.isStream() || masksTaken.count(mask.getObjGen()) || components(mask.getDict()) != 1) {
            return false;
        }
        job.mask = mask.getObjGen();
        job.maskSize = pixelSize(mask.getDict());
        job.maskSamples = decodedSamples(mask);
        if (job.maskSize.isEmpty() || job.maskSamples.isEmpty()) {
            return false;
        }
    }
    try {
        const std::shared_ptr<Buffer> raw = image.getRawStreamData();
        job.encodedSize = qsizetype(raw->getSize());
        if (isPlainJpeg(dict)) {
            job.jpegFile = toQByteArray(*raw);
            return true;
        }
    } catch (const std::exception &) {
        return false;
    }
    job.samples = decodedSamples(image);
    return !job.samples.isEmpty();
}

void apply(QPDF &qpdf, const ImageJob &job)
{
    QPDFObjectHandle image = qpdf.getObject(job.image);
    image.replaceStreamData(job.jpeg.toStdString(), QPDFObjectHandle::newName("/DCTDecode"),
                            QPDFObjectHandle::newNull());
    QPDFObjectHandle dict = image.getDict();
    dict.replaceKey("/Width", QPDFObjectHandle::newInteger(job.newSize.width()));
    dict.replaceKey("/Height", QPDFObjectHandle::newInteger(job.newSize.height()));
    if (!job.newMaskSamples.isEmpty()) {
        QPDFObjectHandle mask = qpdf.getObject(job.mask);
        // Left unfiltered here: the writer compresses it losslessly.
        mask.replaceStreamData(job.newMaskSamples.toStdString(), QPDFObjectHandle::newNull(),
                               QPDFObjectHandle::newNull());
        QPDFObjectHandle maskDict = mask.getDict();
        maskDict.replaceKey("/Width", QPDFObjectHandle::newInteger(job.newMaskSize.width()));
        maskDict.replaceKey("/Height", QPDFObjectHandle::newInteger(job.newMaskSize.height()));
    }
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
    // A few pictures at a time: enough to keep the cores busy, few enough
    // that their decoded samples stay a small part of memory.
    const size_t batch = size_t(std::clamp(QThread::idealThreadCount(), 1, 6));
    int replaced = 0;
    std::set<QPDFObjGen> masksTaken;
    for (size_t first = 0; first < work.size(); first += batch) {
        reportProgress(progress, int(first), int(work.size()));
        std::vector<ImageJob> jobs;
        for (size_t i = first; i < std::min(work.size(), first + batch); ++i) {
            ImageJob job;
            job.image = work[i].first;
            job.factor = work[i].second;
            job.quality = target.jpegQuality;
            if (prepare(qpdf, job, masksTaken)) {
                if (job.mask.isIndirect()) {
                    masksTaken.insert(job.mask);
                }
                jobs.push_back(std::move(job));
            }
        }
        QtConcurrent::blockingMap(jobs, [](ImageJob &job) { job.run(); });
        for (const ImageJob &job : jobs) {
            if (job.replace) {
                apply(qpdf, job);
                ++replaced;
            }
        }
    }
    reportProgress(progress, int(work.size()), int(work.size()));
    return replaced;
}

} // namespace pdftools
