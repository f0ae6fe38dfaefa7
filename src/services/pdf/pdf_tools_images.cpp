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

} // namespace

QSize imagePixelSize(QPDFObjectHandle dict)
{
    QPDFObjectHandle w = dict.getKey("/Width");
    QPDFObjectHandle h = dict.getKey("/Height");
    if (!w.isInteger() || !h.isInteger() || w.getIntValue() <= 0 || h.getIntValue() <= 0
        || w.getIntValue() * h.getIntValue() > 64'000'000) {
        return {};
    }
    return QSize(int(w.getIntValue()), int(h.getIntValue()));
}

namespace {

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
    job.size = imagePixelSize(dict);
    if (job.components == 0 || job.size.isEmpty()) {
        return false;
    }
    QPDFObjectHandle mask = dict.getKey("/SMask");
    if (!mask.isNull()) {
        if (!mask.isStream() || masksTaken.count(mask.getObjGen()) || components(mask.getDict()) != 1) {
            return false;
        }
        job.mask = mask.getObjGen();
        job.maskSize = imagePixelSize(mask.getDict());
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
    // that their decoded samples stay a bounded part of memory.
    const size_t batch = size_t(std::clamp(QThread::idealThreadCount(), 1, 6));
    constexpr qsizetype memoryBudget = 384 * 1024 * 1024;
    int replaced = 0;
    std::set<QPDFObjGen> masksTaken;
    size_t next = 0;
    while (next < work.size()) {
        reportProgress(progress, int(next), int(work.size()));
        std::vector<ImageJob> jobs;
        qsizetype memory = 0;
        while (next < work.size() && jobs.size() < batch && (jobs.empty() || memory < memoryBudget)) {
            ImageJob job;
            job.image = work[next].first;
            job.factor = work[next].second;
            job.quality = target.jpegQuality;
            ++next;
            if (!prepare(qpdf, job, masksTaken)) {
                continue;
            }
            if (job.mask.isIndirect()) {
                masksTaken.insert(job.mask);
            }
            // Samples held now, and what the worker decodes and scales (4 bytes a pixel).
            const QSize out = scaledSize(job.size, job.factor);
            memory += job.samples.size() + 2 * job.maskSamples.size() + job.jpegFile.size()
                      + 8 * qsizetype(out.width()) * out.height()
                      + (job.jpegFile.isEmpty() ? 4 * qsizetype(job.size.width()) * job.size.height() : 0);
            jobs.push_back(std::move(job));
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
