#pragma once

#include "server/conversion_job.h"

#include <vector>

namespace httplib {
class ContentReader;
struct Request;
} // namespace httplib

// Request bodies read as they arrive, never held beyond their limit.
struct RequestBody {
    enum class Status { ok, tooLarge, unreadable };
    Status status = Status::ok;
    // The "file" parts of an upload, in order.
    std::vector<UploadedFile> files;
    // How many "file" parts the upload held, kept or not.
    int fileParts = 0;
    // A body read whole.
    QByteArray bytes;
};

// True when the request announces a body longer than `maxBytes`, which is
// then refused without reading a byte of it.
bool announcesMoreThan(const httplib::Request &request, qint64 maxBytes);

// Reads a multipart/form-data body and keeps its "file" parts (only the first
// with `firstOnly`, counting the others); other parts are skipped, never kept. Reading stops the
// moment the kept bytes pass `maxBytes`, or the connection's own limit on raw
// bytes is reached: `tooLarge` then, whatever the framing.
RequestBody readUpload(const httplib::ContentReader &reader, bool firstOnly, qint64 maxBytes);

// Reads a small body whole, stopping past `maxBytes`.
RequestBody readSmallBody(const httplib::ContentReader &reader, qint64 maxBytes);
