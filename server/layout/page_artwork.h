#pragma once

#include "server/conversion_job.h"
#include "server/layout/text_layout.h"
#include "services/pdf_render/pdf_rasterizer.h"

#include <QImage>
#include <QList>
#include <QRect>

// What a page shows besides its text: pictures, drawings, rules and
// coloured areas, for outputs that rebuild the text themselves.

// Page `index` drawn at `dpi` with each word of `layout` (boxes in points)
// painted over in the colour around it. Throws 413 for a page too large to
// draw within the job's pixels; a null image when it cannot be drawn.
QImage pageWithoutText(const PdfRasterDocument &document, int index, const LayoutPage &layout, double dpi,
                       ConversionJob &job);

// Whether `image` holds anything but white, specks aside.
bool hasArtwork(const QImage &image);

// The separate pictures and drawings on `image`: areas that are not white,
// merged where they come within `gap` pixels, without rules, frames and
// table grids (thin or mostly empty areas) and specks.
QList<QRect> pictureRegions(const QImage &image, int gap);
