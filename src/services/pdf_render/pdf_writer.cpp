/*
 * Builds a PDF in memory: cairo writes the pages and Pango lays out the text. The first addPage()
 * creates the surface and drawing context, later ones emit the page before them, and finish()
 * emits the last page and returns the bytes. Drawing calls need an open page, while measuring text
 * works without one until finish(). Pictures are prepared apart from any writer as PdfImage,
 * either as a JPEG stream to be copied or as decoded pixels. Failures of the writer are thrown as
 * std::runtime_error, while a picture that cannot be used becomes a null PdfImage.
 */
#include "services/pdf_render/pdf_writer.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <cmath>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

const char *const kWriteFailed = "Could not write the PDF.";

// Characters Roboto lacks are taken from these before fontconfig's own order,
// so Arabic gets a face designed for it rather than whatever sorts first.
const char *const kFontFamilies = "Roboto,Noto Sans,Noto Sans Arabic";

const char *const kSystemRoboto[] = {
    "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Bold.ttf",
    "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf",
};

// Pango only reads fonts from files, so the bundled Roboto faces are copied out
// of the resources once per process. Pango ignores WOFF, hence TTF/OTF only.
QStringList bundledRobotoFiles()
{
    // Static because the returned paths must stay valid after this call; the directory is removed
    // when the process ends.
    static QTemporaryDir dir;
    QStringList files;
    QDirIterator it(QStringLiteral(":/fonts"), {QStringLiteral("Roboto*.ttf"), QStringLiteral("Roboto*.otf")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        if (!dir.isValid())
            break;
        const QString target = dir.filePath(QFileInfo(source).fileName());
        // A name already copied is reused, since subdirectories may hold files of the same name.
        if (QFile::exists(target) || QFile::copy(source, target))
            files.append(target);
    }
    return files;
}

// A private fontconfig configuration: the system fonts plus Roboto. Keeping it
// apart from the process-wide one leaves other users of fontconfig undisturbed.
FcConfig *writerFontConfig()
{
    // Built once, on first use, and then shared by the font maps of all writers.
    static FcConfig *const config = [] {
        FcConfig *c = FcInitLoadConfigAndFonts();
        QStringList files = bundledRobotoFiles();
        // The system's Roboto is only looked for when no bundled face could be copied out, for
        // instance without a usable temporary directory.
        if (files.isEmpty()) {
            for (const char *path : kSystemRoboto)
                if (QFile::exists(QString::fromLocal8Bit(path)))
                    files.append(QString::fromLocal8Bit(path));
        }
        for (const QString &file : files)
            FcConfigAppFontAddFile(c, reinterpret_cast<const FcChar8 *>(QFile::encodeName(file).constData()));
        return c;
    }();
    return config;
}

// Cairo's stream callback. The closure is Impl::out, whose address stays fixed because the Impl
// lives on the heap for as long as the surface writes to it.
cairo_status_t appendToByteArray(void *closure, const unsigned char *data, unsigned int length)
{
    static_cast<QByteArray *>(closure)->append(reinterpret_cast<const char *>(data), qsizetype(length));
    return CAIRO_STATUS_SUCCESS;
}

// Called by cairo when it lets go of the JPEG data attached in fromEncoded().
void releaseByteArray(void *data)
{
    delete static_cast<QByteArray *>(data);
}

struct JpegHeader {
    QSize size;
    int components = 0;
    int bitsPerComponent = 0;
};

// Walks the marker segments up to the first frame header, the same way the PDF
// backend does before it agrees to copy a JPEG stream as it is.
std::optional<JpegHeader> readJpegHeader(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData());
    const uchar *const end = p + bytes.size();
    while (p + 1 < end) {
        if (*p != 0xFF)
            return std::nullopt;
        ++p;
        const uchar marker = *p;
        // These markers carry no length field, so only the marker itself is stepped over; FF D8 at
        // the start of the file is the usual case.
        if (marker == 0xFF || marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7)) {
            ++p;
            continue;
        }
        // C0 to CF are frame headers except C4 (Huffman tables), C8 (reserved) and CC (arithmetic
        // coding conditioning).
        const bool frameHeader = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frameHeader) {
            // p stands on the marker byte, and the fields read below reach up to p[8].
            if (p + 9 > end)
                return std::nullopt;
            JpegHeader header;
            header.bitsPerComponent = p[3];
            // Big-endian, and the height comes before the width: 04 B0 in p[4] and p[5] is a
            // height of 1200.
            header.size = QSize((p[6] << 8) | p[7], (p[4] << 8) | p[5]);
            header.components = p[8];
            return header;
        }
        if (p + 3 > end)
            return std::nullopt;
        // The length counts its own two bytes but not the marker byte, hence the 1. A length of 00
        // 10 moves 17 bytes, from this marker to the FF of the next one.
        p += ((p[1] << 8) | p[2]) + 1;
    }
    return std::nullopt;
}

// A cairo context keeps its first error and ignores later drawing, so one check after a group of
// calls is enough.
void throwIfFailed(cairo_t *cr)
{
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(kWriteFailed);
}

} // namespace

// ---- PdfImage ----

struct PdfImage::Data {
    QSize size;
    QByteArray jpeg; // set when the JPEG stream is copied into the PDF as it is
    QImage pixels;   // backs the surface of a decoded picture
    cairo_surface_t *surface = nullptr;
    // Null until the picture is first drawn, see placeableSurface().
    cairo_surface_t *placeable = nullptr;

    // Members are destroyed after this body, so the pixels outlive the reference to the surface
    // that points into them.
    ~Data()
    {
        if (placeable)
            cairo_surface_destroy(placeable);
        if (surface)
            cairo_surface_destroy(surface);
    }

    // The picture drawn once, unscaled, into a recording. The PDF backend keeps
    // a copy-on-write snapshot of every source; an image painted scaled would
    // have its pixels copied when it is released, one painted 1:1 hands its
    // buffer over instead. Scaling the recording costs nothing of the kind, and
    // the PDF still carries the picture itself (in a form XObject).
    cairo_surface_t *placeableSurface()
    {
        if (!placeable) {
            const cairo_rectangle_t extents{0, 0, double(size.width()), double(size.height())};
            // Keeping the content type preserves transparency for pictures with alpha and keeps
            // the others opaque.
            placeable = cairo_recording_surface_create(cairo_surface_get_content(surface), &extents);
            cairo_t *cr = cairo_create(placeable);
            cairo_set_source_surface(cr, surface, 0, 0);
            cairo_paint(cr);
            cairo_destroy(cr);
        }
        return placeable;
    }
};

PdfImage::PdfImage() = default;
PdfImage::~PdfImage() = default;
// Copies share one Data, so keeping a picture for the page costs no pixels and reuses its
// recording.
PdfImage::PdfImage(const PdfImage &) = default;
PdfImage &PdfImage::operator=(const PdfImage &) = default;
PdfImage::PdfImage(std::shared_ptr<Data> data) : m_data(std::move(data))
{}

// Gives a null picture when the bytes cannot be decoded or cairo refuses the surface.
PdfImage PdfImage::fromEncoded(const QByteArray &bytes)
{
    if (looksLikeJpeg(bytes)) {
        const std::optional<JpegHeader> header = readJpegHeader(bytes);
        // Grey and colour JPEGs only: CMYK ones are often stored inverted,
        // which a PDF would show as a negative, so those are decoded instead.
        const bool passThrough = header && !header->size.isEmpty() && header->bitsPerComponent == 8
                                 && (header->components == 1 || header->components == 3);
        if (passThrough) {
            // The surface only lends the PDF backend the picture's geometry:
            // the JPEG stream is written instead of its pixels.
            auto data = std::make_shared<Data>();
            data->size = header->size;
            data->jpeg = bytes;
            data->surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, header->size.width(), header->size.height());
            if (cairo_surface_status(data->surface) != CAIRO_STATUS_SUCCESS)
                return {};
            // Cairo does not copy the data, so it gets a heap-held QByteArray of its own. That
            // shares the buffer and keeps it alive until releaseByteArray() runs, even if the
            // PdfImage goes first.
            auto *held = new QByteArray(bytes);
            const cairo_status_t status = cairo_surface_set_mime_data(
                data->surface, CAIRO_MIME_TYPE_JPEG, reinterpret_cast<const unsigned char *>(held->constData()),
                static_cast<unsigned long>(held->size()), releaseByteArray, held);
            // On failure cairo has not taken the data over, so it is released here.
            if (status != CAIRO_STATUS_SUCCESS) {
                delete held;
                return {};
            }
            return PdfImage(std::move(data));
        }
    }
    // Reached by other formats, by JPEGs with an unreadable header and by those not fit for
    // copying.
    return fromImage(QImage::fromData(bytes));
}

PdfImage PdfImage::fromImage(const QImage &image)
{
    if (image.isNull())
        return {};
    auto data = std::make_shared<Data>();
    data->size = image.size();
    const bool alpha = image.hasAlphaChannel();
    // These two formats have the same memory layout as cairo's ARGB32 (premultiplied) and RGB24,
    // so the buffer can be used directly.
    data->pixels = image.convertToFormat(alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    // The surface borrows the pixels without copying them. bits() detaches the image from any
    // other holder, so nobody else can change or free the buffer.
    data->surface =
        cairo_image_surface_create_for_data(data->pixels.bits(), alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24,
                                            data->size.width(), data->size.height(), int(data->pixels.bytesPerLine()));
    if (cairo_surface_status(data->surface) != CAIRO_STATUS_SUCCESS)
        return {};
    return PdfImage(std::move(data));
}

bool PdfImage::isNull() const
{
    return !m_data;
}

QSize PdfImage::pixelSize() const
{
    return m_data ? m_data->size : QSize();
}

bool PdfImage::isPassThroughJpeg() const
{
    // The stream is stored only on the copying path of fromEncoded(), so its presence serves as
    // the flag.
    return m_data && !m_data->jpeg.isEmpty();
}

// ---- PdfWriter ----

struct PdfWriter::Impl {
    QByteArray out;
    cairo_surface_t *surface = nullptr;
    cairo_t *cr = nullptr;
    int pages = 0;
    // Open save() calls on the current page; the writer's own save and restore pairs are not
    // counted.
    int saveDepth = 0;
    bool finished = false;
    // Pictures drawn on the current page stay alive until the page is
    // emitted, so the backend never works from a released source.
    std::vector<PdfImage> pageImages;
    PangoFontMap *fontMap = nullptr;
    PangoContext *context = nullptr;

    // Destroying an unfinished surface may still write to `out`, which is alive because members go
    // after this body.
    ~Impl()
    {
        if (cr)
            cairo_destroy(cr);
        if (surface)
            cairo_surface_destroy(surface);
        if (context)
            g_object_unref(context);
        if (fontMap)
            g_object_unref(fontMap);
    }

    // The gate for drawing calls: throws before the first addPage() and after finish().
    cairo_t *page()
    {
        if (finished || !cr)
            throw std::runtime_error("No page to draw on.");
        return cr;
    }

    void endPage()
    {
        // Saves left open by the caller are undone, so their transforms and clips do not carry
        // over to the next page. Changes made outside a save are not undone here.
        while (saveDepth > 0) {
            cairo_restore(cr);
            --saveDepth;
        }
        cairo_show_page(cr);
        throwIfFailed(cr);
        // Only now may the pictures go, since the page that uses them has been emitted.
        pageImages.clear();
    }

    PangoContext *textContext()
    {
        if (!context) {
            // The FreeType kind is asked for because only a fontconfig-based map accepts the
            // private configuration set below.
            fontMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
            if (!fontMap)
                throw std::runtime_error(kWriteFailed);
            pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap), writerFontConfig());
            // At 72 dpi one point equals one unit of the PDF page.
            pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(fontMap), 72.0);
            context = pango_font_map_create_context(fontMap);
            // Unhinted outlines and unrounded positions: the text is scaled with
            // the page, so it must not be fitted to any pixel grid.
            cairo_font_options_t *options = cairo_font_options_create();
            cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
            cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
            pango_cairo_context_set_font_options(context, options);
            cairo_font_options_destroy(options);
            pango_context_set_round_glyph_positions(context, FALSE);
        }
        return context;
    }

    // Null for text that cannot show anything.
    PangoLayout *layout(const QString &text, const PdfTextStyle &style)
    {
        // Written as a negation so that NaN is rejected too. Empty text is not: it still gets a
        // layout. The caller must unref the result.
        if (!(style.fontSize > 0) || !std::isfinite(style.fontSize))
            return nullptr;
        QString clean = text;
        clean.remove(QChar(0));
        const QByteArray utf8 = clean.toUtf8();
        PangoLayout *result = pango_layout_new(textContext());
        PangoFontDescription *description = pango_font_description_new();
        pango_font_description_set_family(description, kFontFamilies);
        pango_font_description_set_weight(description, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        // Pango counts in units of 1/PANGO_SCALE, with PANGO_SCALE being 1024: size 12 becomes
        // 12288.
        pango_font_description_set_absolute_size(description, style.fontSize * PANGO_SCALE);
        pango_layout_set_font_description(result, description);
        pango_font_description_free(description);
        pango_layout_set_text(result, utf8.constData(), int(utf8.size()));
        return result;
    }
};

PdfWriter::PdfWriter() : d(std::make_unique<Impl>())
{}

PdfWriter::~PdfWriter() = default;

void PdfWriter::addPage(QSizeF sizePoints)
{
    if (d->finished)
        throw std::runtime_error("The PDF is already finished.");
    const double w = sizePoints.width();
    const double h = sizePoints.height();
    // The negated comparisons also catch NaN. Checked before anything is touched, so a rejected
    // size leaves the current page open.
    if (!(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h))
        throw std::runtime_error("Invalid page size.");
    if (!d->surface) {
        d->surface = cairo_pdf_surface_create_for_stream(appendToByteArray, &d->out, w, h);
        cairo_pdf_surface_set_metadata(d->surface, CAIRO_PDF_METADATA_CREATOR, "Paperlane");
        d->cr = cairo_create(d->surface);
    } else {
        // The old page must be emitted before the size changes, because the new size applies to
        // the page that is then current.
        d->endPage();
        cairo_pdf_surface_set_size(d->surface, w, h);
    }
    throwIfFailed(d->cr);
    ++d->pages;
}

int PdfWriter::pageCount() const
{
    return d->pages;
}

void PdfWriter::save()
{
    cairo_save(d->page());
    ++d->saveDepth;
}

void PdfWriter::restore()
{
    // Checked here because an unmatched cairo_restore() would put the context into a lasting
    // error. The depth is zero on a new page, so a save cannot be restored across pages.
    if (d->saveDepth == 0)
        throw std::runtime_error("Unbalanced restore.");
    cairo_restore(d->page());
    --d->saveDepth;
}

void PdfWriter::transform(const QTransform &m)
{
    cairo_matrix_t matrix;
    // Both libraries store the matrix in the same order, so the values map one to one; a
    // perspective part is not passed on. The new matrix acts before the current one: after scaling
    // by 2, a shift of 10 moves 20 points.
    cairo_matrix_init(&matrix, m.m11(), m.m12(), m.m21(), m.m22(), m.dx(), m.dy());
    cairo_transform(d->page(), &matrix);
    throwIfFailed(d->cr);
}

void PdfWriter::clipRect(const QRectF &rect)
{
    cairo_t *cr = d->page();
    cairo_rectangle(cr, rect.x(), rect.y(), rect.width(), rect.height());
    // Intersects with the clip in force, so it can only shrink the area; widening it again takes a
    // restore() to an earlier save().
    cairo_clip(cr);
}

void PdfWriter::drawImage(const PdfImage &image, const QRectF &target)
{
    // Fetched before the check below, so a missing page throws even when there is nothing to draw.
    cairo_t *cr = d->page();
    if (image.isNull() || target.isEmpty())
        return;
    const QSize px = image.pixelSize();
    cairo_save(cr);
    cairo_translate(cr, target.x(), target.y());
    // One pixel becomes one unit of the recording, scaled to the target: 200 x 100 pixels in a 100
    // x 50 target give 0.5 both ways. The sides scale independently, so a target of other
    // proportions stretches the picture.
    cairo_scale(cr, target.width() / px.width(), target.height() / px.height());
    cairo_set_source_surface(cr, image.m_data->placeableSurface(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    throwIfFailed(cr);
    // Held until endPage(), so the caller may drop its own copy at once.
    d->pageImages.push_back(image);
}

QSizeF PdfWriter::textSize(const QString &text, const PdfTextStyle &style)
{
    if (d->finished)
        throw std::runtime_error("The PDF is already finished.");
    PangoLayout *layout = d->layout(text, style);
    if (!layout)
        return {};
    PangoRectangle logical;
    // The logical box, not the ink: it includes line height and spacing, so text of one style
    // measures the same height whatever its letters.
    pango_layout_get_extents(layout, nullptr, &logical);
    g_object_unref(layout);
    return QSizeF(double(logical.width) / PANGO_SCALE, double(logical.height) / PANGO_SCALE);
}

void PdfWriter::drawText(const QString &text, const PdfTextStyle &style, QPointF topLeft)
{
    cairo_t *cr = d->page();
    PangoLayout *layout = d->layout(text, style);
    if (!layout)
        return;
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    cairo_save(cr);
    cairo_set_source_rgba(cr, style.color.redF(), style.color.greenF(), style.color.blueF(), style.color.alphaF());
    // The logical box may not start at the layout's origin; subtracting its offset puts its corner
    // exactly on topLeft, matching what textSize() measures.
    cairo_move_to(cr, topLeft.x() - double(logical.x) / PANGO_SCALE, topLeft.y() - double(logical.y) / PANGO_SCALE);
    pango_cairo_show_layout(cr, layout);
    cairo_restore(cr);
    g_object_unref(layout);
    throwIfFailed(cr);
}

QByteArray PdfWriter::finish()
{
    if (d->finished)
        throw std::runtime_error("The PDF is already finished.");
    // Set first, so a finish() that throws cannot be repeated. endPage() uses the context
    // directly, because page() would refuse from here on.
    d->finished = true;
    // Without any page there is no document, and the result is empty.
    if (!d->surface)
        return {};
    d->endPage();
    cairo_destroy(d->cr);
    d->cr = nullptr;
    // Writes the rest of the file through appendToByteArray(), so `out` is complete only after
    // this. The status must be read before the surface is released.
    cairo_surface_finish(d->surface);
    const cairo_status_t status = cairo_surface_status(d->surface);
    cairo_surface_destroy(d->surface);
    d->surface = nullptr;
    d->pageImages.clear();
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(kWriteFailed);
    return std::exchange(d->out, QByteArray());
}

// The largest size with the content's proportions that fits the sheet, enlarging if need be.
// Content of 200 x 100 on a 400 x 400 sheet gets scale 2 (the smaller of 2 and 4) and lands at (0,
// 100) as 400 x 200. Empty content gives an empty rectangle at the centre.
QRectF fitCentred(QSizeF content, QSizeF sheet)
{
    if (content.width() <= 0 || content.height() <= 0)
        return QRectF(QPointF(sheet.width() / 2, sheet.height() / 2), QSizeF(0, 0));
    const double scale = std::min(sheet.width() / content.width(), sheet.height() / content.height());
    const QSizeF fitted = content * scale;
    return QRectF(QPointF((sheet.width() - fitted.width()) / 2, (sheet.height() - fitted.height()) / 2), fitted);
}

bool looksLikeJpeg(const QByteArray &bytes)
{
    // Tests the start-of-image marker and that something follows it; the rest is left to
    // readJpegHeader() or the decoder.
    return bytes.size() >= 3 && uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xD8;
}

bool looksLikePng(const QByteArray &bytes)
{
    // Asks for the length of the full eight-byte signature but compares only its first four bytes.
    return bytes.size() >= 8 && uchar(bytes[0]) == 0x89 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G';
}
