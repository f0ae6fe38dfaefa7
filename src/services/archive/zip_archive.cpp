/*
 * Packs named byte arrays into a ZIP held in memory, using libzip. Entries are first only
 * registered with the archive; zip_close then does the compressing and writes into a growable
 * buffer source. The same buffer is reopened and copied into the returned array, so the order
 * open, add, close, read is fixed. Failures become exceptions through one helper, and the two
 * deleters free whatever is still held at that point.
 */
#include "services/archive/zip_archive.h"

#include <zip.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// The text is copied into a string before the throw, because unwinding frees the archive that owns
// the error.
[[noreturn]] void fail(const char *what, zip_error_t *error)
{
    const std::string message =
        std::string("Cannot build the archive: ") + what + ": " + (error ? zip_error_strerror(error) : "unknown error");
    throw std::runtime_error(message);
}

struct SourceFree {
    void operator()(zip_source_t *source) const { zip_source_free(source); }
};
struct ArchiveDiscard {
    void operator()(zip_t *archive) const { zip_discard(archive); }
};

} // namespace

QByteArray writeZipArchive(const QList<ZipArchiveEntry> &entries)
{
    zip_error_t error;
    zip_error_init(&error);
    std::unique_ptr<zip_source_t, SourceFree> buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!buffer)
        fail("buffer", &error);
    std::unique_ptr<zip_t, ArchiveDiscard> archive(zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error));
    if (!archive)
        fail("open", &error);
    zip_source_keep(buffer.get()); // the archive took a reference; ours reads the result back

    // The entries' bytes are added without copying (freep=0): `entries` outlives zip_close.
    for (const ZipArchiveEntry &entry : entries) {
        zip_source_t *data =
            zip_source_buffer(archive.get(), entry.bytes.constData(), zip_uint64_t(entry.bytes.size()), 0);
        if (!data)
            fail("entry", zip_get_error(archive.get()));
        // Without an overwrite flag libzip refuses a name already present, so duplicate entry
        // names make the whole call throw.
        const zip_int64_t index = zip_file_add(archive.get(), entry.name.toUtf8().constData(), data, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // libzip takes the source over only when adding succeeds; after a refusal it is still
            // ours to free.
            zip_source_free(data);
            fail("entry", zip_get_error(archive.get()));
        }
        if (zip_set_file_compression(archive.get(), zip_uint64_t(index), entry.deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE,
                                     0)
            < 0)
            fail("entry compression", zip_get_error(archive.get()));
        // The upper 16 bits hold the Unix mode: octal 100644 is 0x81A4, stored as 0x81A40000.
        if (zip_file_set_external_attributes(archive.get(), zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                             zip_uint32_t(S_IFREG | 0644) << 16)
            < 0)
            fail("entry mode", zip_get_error(archive.get()));
    }
    if (zip_close(archive.get()) < 0)
        fail("close", zip_get_error(archive.get()));
    (void)archive.release(); // closed, which also freed it

    zip_source_t *result = buffer.get();
    if (zip_source_open(result) < 0)
        fail("read", zip_source_error(result));
    zip_source_seek(result, 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(result);
    zip_source_seek(result, 0, SEEK_SET);
    // A failed tell gives a negative size; clamping it to 0 keeps the allocation valid until the
    // check below throws.
    QByteArray bytes(qsizetype(std::max<zip_int64_t>(size, 0)), Qt::Uninitialized);
    const zip_int64_t read = zip_source_read(result, bytes.data(), zip_uint64_t(bytes.size()));
    zip_source_close(result);
    if (size < 0 || read != size)
        fail("read", zip_source_error(result));
    return bytes;
}
