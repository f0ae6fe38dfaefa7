/*
 * Streams request bodies through httplib's content reader, checking the size as each chunk arrives
 * and returning false from the callback to stop once a limit is passed. Both readers turn the
 * outcome into a status through one shared function and drop the bytes they kept unless that
 * status is ok, so a caller never gets half a body.
 */
#include "server/request_body.h"

#include "server/http_server.h"

namespace {

// The status from the reader's answer; a read that stopped at the
// connection's limit on raw bytes is too large, not unreadable.
RequestBody::Status finished(bool read, bool tooLarge)
{
    if (tooLarge || HttpServer::bodyOverLimit())
        return RequestBody::Status::tooLarge;
    if (!read)
        return RequestBody::Status::unreadable;
    // Reached only by a complete read within the limits; the failing paths return without marking
    // the body.
    HttpServer::markBodyRead();
    return RequestBody::Status::ok;
}

} // namespace

bool announcesMoreThan(const httplib::Request &request, qint64 maxBytes)
{
    // A negative limit counts as 0 before the cast; cast directly, -1 would become the largest
    // uint64_t. Without the header the answer is false, so the readers must still count.
    return request.has_header("Content-Length")
           && request.get_header_value<uint64_t>("Content-Length") > uint64_t(std::max<qint64>(0, maxBytes));
}

RequestBody readUpload(const httplib::ContentReader &reader, bool firstOnly, qint64 maxBytes)
{
    RequestBody body;
    qint64 kept = 0;
    bool tooLarge = false;
    bool keeping = false;
    const bool read = reader(
        [&](const httplib::MultipartFormData &part) {
            if (part.name == "file")
                ++body.fileParts;
            // Set anew for each part, as the data callback is not told which part its bytes belong
            // to. With `firstOnly`, a second "file" part raises `fileParts` to 2 but leaves
            // `files` at one entry.
            keeping = part.name == "file" && !(firstOnly && !body.files.empty());
            if (keeping)
                body.files.push_back({QString::fromStdString(part.filename), {}});
            return true;
        },
        [&](const char *data, size_t length) {
            if (!keeping)
                return true;
            // The sum runs over all kept parts: with a limit of 10, two files of 6 bytes stop in
            // the second.
            kept += qint64(length);
            if (kept > maxBytes) {
                tooLarge = true;
                return false;
            }
            body.files.back().bytes.append(data, qsizetype(length));
            return true;
        });
    body.status = finished(read, tooLarge);
    if (body.status != RequestBody::Status::ok)
        body.files.clear();
    return body;
}

RequestBody readSmallBody(const httplib::ContentReader &reader, qint64 maxBytes)
{
    RequestBody body;
    bool tooLarge = false;
    const bool read = reader([&](const char *data, size_t length) {
        // Exactly `maxBytes` is accepted: with a limit of 10 and 8 bytes held, a chunk of 2 fits
        // and one of 3 stops the read.
        if (body.bytes.size() + qint64(length) > maxBytes) {
            tooLarge = true;
            return false;
        }
        body.bytes.append(data, qsizetype(length));
        return true;
    });
    body.status = finished(read, tooLarge);
    if (body.status != RequestBody::Status::ok)
        body.bytes.clear();
    return body;
}
