/*
 * Goes through a document's objects, deflates each JPEG picture stream that has no other filter,
 * and keeps the result only where it is enough smaller. A packed stream then names its filters in
 * an array, so a second run passes over it.
 */
#include "services/pdf/pdf_stream_packing.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <QByteArray>

qint64 packJpegPictureStreams(QPDF &pdf, double minSaving)
{
    qint64 saved = 0;
    for (QPDFObjectHandle object : pdf.getAllObjects()) {
        if (!object.isStream())
            continue;
        QPDFObjectHandle dict = object.getDict();
        // Only a JPEG stored alone: a chain of filters is left as it is.
        if (!dict.getKey("/Subtype").isNameAndEquals("/Image") || !dict.getKey("/Filter").isNameAndEquals("/DCTDecode"))
            continue;
        // Must outlive `jpeg`, which points into this buffer without copying it.
        const std::shared_ptr<Buffer> raw = object.getRawStreamData();
        const QByteArray jpeg =
            QByteArray::fromRawData(reinterpret_cast<const char *>(raw->getBuffer()), qsizetype(raw->getSize()));
        // qCompress gives a zlib stream behind a four-byte length: the stream
        // is what FlateDecode reads.
        const QByteArray packed = qCompress(jpeg, 9).mid(4);
        // With a minSaving of 0.001, a stream of 100000 bytes has to shrink to 99900 or less.
        if (double(packed.size()) > double(jpeg.size()) * (1.0 - minSaving))
            continue;
        // Parameters pair with filters by position, so the JPEG's own move to second place behind
        // a null for Flate.
        QPDFObjectHandle parms = dict.getKey("/DecodeParms");
        QPDFObjectHandle chainParms = parms.isNull() ? QPDFObjectHandle::newNull()
                                                     : QPDFObjectHandle::newArray({QPDFObjectHandle::newNull(), parms});
        object.replaceStreamData(packed.toStdString(),
                                 QPDFObjectHandle::newArray({QPDFObjectHandle::newName("/FlateDecode"),
                                                             QPDFObjectHandle::newName("/DCTDecode")}),
                                 chainParms);
        saved += jpeg.size() - packed.size();
    }
    return saved;
}
