/*
 * Shows one page from three separate things: the drawn picture, a filtered copy of it, and the
 * geometry that places it. A new page or a newly drawn picture leads to refiltering, a spinner
 * check and a repaint. Size changes pass through a settle timer to requestSharpPicture(), which
 * turns the shown box into pixels per point. That box needs the page's point size, so the first
 * request is a small one, and the picture's changed signal asks again once the size is known.
 */
#include "pages/edit_page/edit_logical_pdf_page.h"

#include "controllers/pdf_editor_controller.h"
#include "core/background_work.h"
#include "pages/edit_page/edit_filter_in_background.h"
#include "pages/edit_page/edit_page_painting.h"
#include "services/pdf_editor/pdf_editor_page_filter_apply.h"

#include <QPainter>
#include <QPointer>

namespace {

// How long a size must hold before the page is drawn again for it (a zoom
// step or a window drag produces many sizes in a row).
constexpr int settleMilliseconds = 150;

} // namespace

EditLogicalPdfPage::EditLogicalPdfPage(PdfEditorController *editor, PdfEditorRenderScheduler *scheduler,
                                       QWidget *parent)
    : QWidget(parent), m_picture(editor, scheduler)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    m_settle.setSingleShot(true);
    m_settle.setInterval(settleMilliseconds);
    connect(&m_settle, &QTimer::timeout, this, &EditLogicalPdfPage::requestSharpPicture);
    m_spin.setInterval(40);
    connect(&m_spin, &QTimer::timeout, this, [this] {
        m_spinAngle = (m_spinAngle + 18) % 360;
        update();
    });
    connect(&m_picture, &EditPagePicture::changed, this, [this] {
        refilter();
        updateSpinner();
        update();
        emit boxChanged();
        // The first picture tells the page's size; now the right sharpness is known.
        requestSharpPicture();
    });
}

void EditLogicalPdfPage::setPage(const PdfEditorDocumentPage &page, bool showCrop)
{
    const bool sourceChanged = m_picture.setSource(page.ref);
    // Compared before m_page is overwritten below; after the assignment every difference would be
    // lost.
    const bool shownChanged = sourceChanged || page.rotation != m_page.rotation || page.crop != m_page.crop
                              || page.filter != m_page.filter || page.size != m_page.size || showCrop != m_showCrop;
    m_page = page;
    m_showCrop = showCrop;
    if (sourceChanged) {
        // A filtered copy of the former source would otherwise still be painted, as paintedImage()
        // prefers it to the raw picture.
        m_filtered = QImage();
        requestSharpPicture();
    }
    if (shownChanged) {
        refilter();
        updateSpinner();
        update();
        emit boxChanged();
        // A crop or a turn changes how large the picture is shown.
        m_settle.start();
    }
}

PdfEditorCropRect EditLogicalPdfPage::shownCrop() const
{
    return m_showCrop ? m_page.crop : PdfEditorCropRect::full();
}

PdfEditorSavedPageGeometry EditLogicalPdfPage::savedGeometry() const
{
    return pdfEditorSavedPageGeometry(m_picture.pointSize(), m_page, m_showCrop);
}

QRectF EditLogicalPdfPage::pictureRect() const
{
    if (m_picture.pointSize().isEmpty())
        return {};
    const PdfEditorSavedPageGeometry saved = savedGeometry();
    // The sheet's width over height sets the box's shape; qMax keeps a zero height from dividing
    // by zero.
    return EditPagePainting::containedRect(rect(), saved.sheet.width() / qMax(1e-9, saved.sheet.height()));
}

QRectF EditLogicalPdfPage::contentRect() const
{
    const QRectF box = pictureRect();
    if (box.isEmpty())
        return box;
    return savedGeometry().contentIn(box);
}

QImage EditLogicalPdfPage::paintedImage() const
{
    // While a filter is still running this falls back to the raw picture, so the page appears
    // untinted first rather than staying blank.
    return m_page.filter == PdfEditorPageFilter::none || m_filtered.isNull() ? m_picture.image() : m_filtered;
}

void EditLogicalPdfPage::requestSharpPicture()
{
    // A hidden page that already has some picture waits; showEvent() asks again when it appears.
    if (!isVisible() && !m_picture.image().isNull())
        return;
    const QSizeF points = m_picture.pointSize();
    const double dpr = devicePixelRatioF();
    if (points.isEmpty()) {
        // The page's size is not known yet: a small first drawing tells it (and
        // is what the thumbnails use, so it is often there already).
        m_picture.want(PdfEditorController::thumbnailPixelsPerPoint * dpr);
        return;
    }
    // Odd quarter turns swap the sides, and the crop is a fraction of the turned page. A 600 x 800
    // point page turned once is 800 wide; cropped to half its width it shows 400 points. Drawn 500
    // logical pixels wide at a pixel ratio of 2, it needs 500 / 400 * 2 = 2.5 pixels per point.
    const QSizeF turned = m_page.rotation % 2 != 0 ? points.transposed() : points;
    // Points of the page shown per logical pixel, then device pixels.
    const double pixelsPerPoint = contentRect().width() / qMax(1e-9, turned.width() * shownCrop().width()) * dpr;
    m_picture.want(pixelsPerPoint);
}

void EditLogicalPdfPage::refilter()
{
    const QImage &image = m_picture.image();
    if (m_page.filter == PdfEditorPageFilter::none || image.isNull()) {
        m_filtered = QImage();
        return;
    }
    // The same picture under the same filter is already done, so changes of turn or crop alone
    // don't filter again. cacheKey() identifies the picture's contents without comparing pixels.
    if (m_filteredWith == m_page.filter && m_filteredFrom == image.cacheKey() && !m_filtered.isNull())
        return;
    const quint64 run = ++m_filterRun;
    const PdfEditorPageFilter filter = m_page.filter;
    const qint64 from = image.cacheKey();
    filterInBackground(this, image, filter, [this, run, filter, from](QImage filtered) {
        // Runs may finish out of order. If run 2 started while run 1 was working, the counter is 2
        // and the result of run 1 is dropped. Capturing `this` is fine because
        // filterInBackground() checks the owner first.
        if (run != m_filterRun)
            return;
        m_filtered = std::move(filtered);
        m_filteredWith = filter;
        m_filteredFrom = from;
        update();
    });
}

void EditLogicalPdfPage::updateSpinner()
{
    // A failed page has no picture either, but it shows the failure mark, so its timer must not
    // keep repainting.
    const bool waiting = m_picture.image().isNull() && !m_picture.failed();
    if (waiting && isVisible())
        m_spin.start();
    else
        m_spin.stop();
}

void EditLogicalPdfPage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const double dpr = devicePixelRatioF();
    if (m_picture.failed()) {
        const QRectF box = EditPagePainting::containedRect(rect(), 1.0 / 1.4142);
        EditPagePainting::paintFailureMark(painter, box.adjusted(4, 4, -4, -4), dpr);
        return;
    }
    const QImage image = paintedImage();
    if (image.isNull()) {
        EditPagePainting::paintSpinner(painter, rect(), m_spinAngle);
        return;
    }
    const QRectF box = pictureRect();
    const PdfEditorCropRect crop = shownCrop();
    // An uncropped page without an output sheet gets no frame here.
    const bool framed = !crop.isFull() || savedGeometry().onSheet;
    if (framed)
        EditPagePainting::paintPageFrame(painter, box, dpr);
    EditPagePainting::paintTurnedPicture(painter, image, m_page.rotation, crop, contentRect());
}

void EditLogicalPdfPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    emit boxChanged();
    // Each new size restarts the timer, so a drag asks for one drawing after it pauses; meanwhile
    // the old picture is painted scaled.
    m_settle.start();
}

void EditLogicalPdfPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    updateSpinner();
    requestSharpPicture();
}
