#include "server/ooxml/ooxml_package.h"

#include "server/http_error.h"

#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

struct SourceFree {
    void operator()(zip_source_t *source) const { zip_source_free(source); }
};
struct ArchiveDiscard {
    void operator()(zip_t *archive) const { zip_discard(archive); }
};

[[noreturn]] void fail()
{
    throw HttpError(500, QStringLiteral("The server could not write the converted file."));
}

} // namespace

void OoxmlPackage::add(const QString &name, QByteArray bytes)
{
    m_parts.append({name, std::move(bytes)});
}

QByteArray OoxmlPackage::finish() const
{
    zip_error_t error;
    zip_error_init(&error);
    std::unique_ptr<zip_source_t, SourceFree> buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!buffer)
        fail();
    std::unique_ptr<zip_t, ArchiveDiscard> archive(zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error));
    if (!archive)
        fail();
    zip_source_keep(buffer.get());
    for (const Part &part : m_parts) {
        zip_source_t *data = zip_source_buffer(archive.get(), part.bytes.constData(), zip_uint64_t(part.bytes.size()), 0);
        if (!data)
            fail();
        const zip_int64_t index = zip_file_add(archive.get(), part.name.toUtf8().constData(), data, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(data);
            fail();
        }
        // Pictures are compressed already; an OpenDocument's "mimetype" must
        // be stored so that readers can see it without inflating.
        const bool stored = part.name.endsWith(QLatin1String(".png")) || part.name.endsWith(QLatin1String(".jpeg"))
            || part.name == QLatin1String("mimetype");
        zip_set_file_compression(archive.get(), zip_uint64_t(index), stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    }
    if (zip_close(archive.get()) != 0)
        fail();
    (void)archive.release();

    zip_source_t *result = buffer.get();
    if (zip_source_open(result) < 0)
        fail();
    zip_source_seek(result, 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(result);
    zip_source_seek(result, 0, SEEK_SET);
    QByteArray out(qsizetype(std::max<zip_int64_t>(size, 0)), Qt::Uninitialized);
    const zip_int64_t read = zip_source_read(result, out.data(), zip_uint64_t(out.size()));
    zip_source_close(result);
    if (size < 0 || read != size)
        fail();
    return out;
}

QByteArray xmlText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 && u != 0x09 && u != 0x0A && u != 0x0D)
            continue;
        if (u == 0xFFFE || u == 0xFFFF)
            continue;
        switch (u) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        default: out += c;
        }
    }
    return out.toUtf8();
}
