// libFuzzer target for the multipart/mixed reply parser. Built by fuzz/run.
//
// Input layout: the first byte picks how the content type is formed.
//   odd:  "multipart/mixed; boundary=" + the next (byte2 % 24 + 1) bytes, the
//         rest is the body (lets the fuzzer reach the splitting logic fast);
//   even: the bytes up to the first LF are the content type, the rest the body.
#include "services/conversion/multipart_mixed_parser.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const char *bytes = reinterpret_cast<const char *>(data);
    QString contentType;
    QByteArray body;
    if (data[0] & 1) {
        const size_t length = std::min<size_t>(data[1] % 24 + 1, size - 2);
        contentType = QStringLiteral("multipart/mixed; boundary=") + QString::fromUtf8(bytes + 2, qsizetype(length));
        body = QByteArray(bytes + 2 + length, qsizetype(size - 2 - length));
    } else {
        const void *newline = std::memchr(bytes + 1, '\n', size - 1);
        const size_t length = newline ? size_t(static_cast<const char *>(newline) - (bytes + 1)) : size - 1;
        contentType = QString::fromUtf8(bytes + 1, qsizetype(length));
        const size_t bodyStart = std::min(size, 1 + length + 1);
        body = QByteArray(bytes + bodyStart, qsizetype(size - bodyStart));
    }

    try {
        QList<ConversionImagePart> parts = parseMultipartMixed(body, contentType);
        qsizetype total = 0;
        for (const ConversionImagePart &part : parts) {
            const QByteArrayView bytes = part.bytes();
            total += bytes.size();
            check(!part.fileName().isEmpty() && !part.contentType().isNull());
            check(bytes.isEmpty() || (bytes.back() != '\r' && bytes.back() != '\n'));
            if (!bytes.isEmpty()) {
                const char *p = bytes.data();
                check(p >= body.constData() && p + bytes.size() <= body.constData() + body.size());
            }
        }
        check(total <= body.size());
        // The parts keep their bytes when the body and the first list go away.
        const QList<ConversionImagePart> snapshot = [&] {
            QList<ConversionImagePart> owned;
            for (const ConversionImagePart &part : parts)
                owned.append(ConversionImagePart(part.toByteArray(), part.fileName(), part.contentType()));
            return owned;
        }();
        QList<ConversionImagePart> copy = parts;
        parts.clear();
        body = QByteArray();
        check(copy == snapshot);
    } catch (const std::runtime_error &) {
        // Wrong media type or missing boundary: a normal outcome.
    }
    return 0;
}
