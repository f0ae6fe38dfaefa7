#pragma once

#include "server/conversion_job.h"

#include <functional>
#include <string_view>
#include <vector>

// How an operation takes its upload.
enum class Intake {
    singleFile, // the first "file" part
    files,      // every "file" part, in order
};

using OperationFunction = std::function<ConversionReply(const ConversionRequest &, ConversionJob &)>;

// One conversion the service answers. Adding an operation is one row in
// operations() plus its function; a row without a function answers 501.
struct Operation {
    std::string_view path;
    Intake intake;
    OperationFunction run;
};

const std::vector<Operation> &operations();
const Operation *findOperation(std::string_view path);
