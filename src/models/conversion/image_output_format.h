#pragma once

#include <QString>

// The image kinds a document-to-images request can ask for.
enum class ImageOutputFormat { png, jpg };

// The "output_format" query value the service expects for the format.
QString imageOutputFormatValue(ImageOutputFormat format);
