/*
 * Maps each image format to its query word; a value outside the enum gives png.
 */
#include "models/conversion/image_output_format.h"

QString imageOutputFormatValue(ImageOutputFormat format)
{
    switch (format) {
    case ImageOutputFormat::png:
        return QStringLiteral("png");
    case ImageOutputFormat::jpg:
        return QStringLiteral("jpg");
    }
    return QStringLiteral("png");
}
