#pragma once

#include "server/conversion_job.h"
#include "services/operations/conversion_operations.h"

#include <QStringList>

#include <functional>
#include <string_view>
#include <vector>

using OperationFunction = std::function<ConversionReply(const ConversionRequest &, ConversionJob &)>;

// One path the service answers. Path, input and reply kind come from the
// rows the app's client reads (conversionOperations); rows that share a path
// (the image formats) are one operation. A row without a handler answers 501.
struct Operation {
    std::string_view path;
    ConversionInput input;
    ConversionReplyKind reply;
    OperationFunction run;
    // The kinds of upload it takes, as lower-case file extensions; what
    // `GET /health` tells clients so that they may offer more than they assume.
    QStringList accepts;
};

const std::vector<Operation> &operations();
const Operation *findOperation(std::string_view path);

// The last segment of the operation's path ("docx-to-pdf"), its name in
// `GET /health`.
QString operationName(const Operation &operation);

// Whether a reply's content type is what the client reads for `kind`.
bool replyFitsKind(ConversionReplyKind kind, const QByteArray &contentType);
