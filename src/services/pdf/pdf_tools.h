#pragma once

// The local PDF tools (merge, split, compress, protect, unlock): pure
// functions over bytes, run off the UI thread by their pages. Each throws
// PdfStructureError for an input it cannot read (damaged, or locked without
// the right password), PdfToolError for a request it refuses, and
// PdfToolCancelled when `progress` returned false. Nothing here writes files.

#include "services/pdf/pdf_structure.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <stdexcept>

class PdfToolError : public std::runtime_error
{
public:
    explicit PdfToolError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

class PdfToolCancelled : public std::runtime_error
{
public:
    PdfToolCancelled() : std::runtime_error("cancelled") {}
};

// What the tools throw for an input they cannot open: a PdfStructureError
// (so callers that only know that type still ask for a password or report a
// broken file) that also says which input it was, for a page holding several.
class PdfToolInputError : public PdfStructureError
{
public:
    PdfToolInputError(Kind kind, const QString &message, int inputIndex)
        : PdfStructureError(kind, message), m_inputIndex(inputIndex)
    {}
    int inputIndex() const { return m_inputIndex; } // into mergePdfs' list; 0 for the other tools

private:
    int m_inputIndex;
};

// Called as work advances (`done` of `total` units); returning false cancels.
using PdfToolProgress = std::function<bool(int done, int total)>;

struct PdfToolInput {
    QString fileName; // shown to the user and used for bookmarks and names
    QByteArray bytes;
    QString password; // empty when the file is not locked
};

// ---- merge ----
// Every page of every input, in order, kept as it is (content, links,
// annotations). Each input's bookmarks are placed under one entry named after
// its file (without ".pdf"), pointing at that file's first page.
QByteArray mergePdfs(const QList<PdfToolInput> &inputs, const PdfToolProgress &progress = {});

// ---- split ----
struct PdfPageRange {
    int first = 1; // one-based, inclusive
    int last = 1;
    bool operator==(const PdfPageRange &) const = default;
};

// Parses "1-3, 5, 8-" against a document of `pageCount` pages ("8-" runs to
// the end, "-3" from the start). Returns the ranges in the order typed, or
// an empty list with `error` set to a sentence for the user.
QList<PdfPageRange> parsePdfPageRanges(const QString &text, int pageCount, QString *error);

enum class PdfSplitMode { ranges, everyNPages, eachPage, topLevelBookmarks, extractPages };

struct PdfSplitRequest {
    PdfSplitMode mode = PdfSplitMode::ranges;
    QList<PdfPageRange> ranges; // ranges / extractPages
    int everyN = 1;             // everyNPages
};

struct PdfSplitPart {
    QString fileName; // "<source>-<first>-<last>.pdf", "<source>-<page>.pdf"
    QByteArray bytes;
};

// ranges, everyNPages, eachPage, topLevelBookmarks: one part per piece;
// extractPages: one part holding the chosen pages in the order typed.
QList<PdfSplitPart> splitPdf(const PdfToolInput &input, const PdfSplitRequest &request,
                             const PdfToolProgress &progress = {});

// ---- compress ----
enum class PdfCompressLevel { lossless, balanced, strong };

struct PdfCompressResult {
    QByteArray bytes; // the original bytes when nothing smaller came out
    qint64 originalSize = 0;
    qint64 resultSize = 0;
    bool keptOriginal = false; // true: compressing did not make it smaller
};

PdfCompressResult compressPdf(const PdfToolInput &input, PdfCompressLevel level, const PdfToolProgress &progress = {});

// ---- protect and unlock ----
struct PdfPermissions {
    bool allowPrinting = true;
    bool allowCopying = true;
    bool allowChanging = true;
};

// AES-256 with `openPassword` (non-empty) as the user password; the owner
// password is `openPassword` too unless `ownerPassword` is given.
QByteArray protectPdf(const PdfToolInput &input, const QString &openPassword, const PdfPermissions &permissions,
                      const QString &ownerPassword = {});

// An unlocked copy. Throws PdfStructureError(wrongPassword) for a wrong one.
QByteArray unlockPdf(const PdfToolInput &input);
