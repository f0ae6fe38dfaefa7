/*
 * Keeps the picture of one source page as sharp as its view needs. setSource chooses the page and
 * forgets the old picture, want rounds the resolution and takes a cached drawing or asks the
 * scheduler, and accept stores the answer and emits changed. At most one request is waiting at a
 * time, and its ticket is non-zero exactly while it waits.
 */
#include "pages/edit_page/edit_page_picture.h"

#include "controllers/pdf_editor_controller.h"

#include <cmath>

EditPagePicture::EditPagePicture(PdfEditorController *editor, PdfEditorRenderScheduler *scheduler, QObject *parent)
    : QObject(parent), m_editor(editor), m_scheduler(scheduler)
{}

EditPagePicture::~EditPagePicture()
{
    cancel();
}

bool EditPagePicture::setSource(PdfEditorPageRef ref)
{
    // Address and size of the bytes stand for the document's identity, so new bytes at the same
    // index count as another source. The address is only compared, not read. An index out of range
    // gives null and -1.
    const char *data = nullptr;
    qsizetype size = -1;
    if (m_editor && ref.documentIndex >= 0 && ref.documentIndex < m_editor->pool().documentCount()) {
        const QByteArray &bytes = m_editor->pool().documentBytes(ref.documentIndex);
        data = bytes.constData();
        size = bytes.size();
    }
    if (data == m_sourceData && size == m_sourceSize && ref.pageIndex == m_ref.pageIndex
        && ref.documentIndex == m_ref.documentIndex)
        return false;
    cancel();
    m_ref = ref;
    m_sourceData = data;
    m_sourceSize = size;
    m_image = QImage();
    m_pointSize = QSizeF();
    m_failed = false;
    m_shownPixelsPerPoint = 0.0;
    return true;
}

double EditPagePicture::roundedPixelsPerPoint(double pixelsPerPoint, QSizeF pointSize, int maximumPixels)
{
    // Rounds up to steps of a quarter power of two: 1.3 becomes 1.414. The tiny subtraction keeps
    // a value already on a step, such as 2.0, from jumping to the next. For a page 792 points long
    // the cap is 4096 / 792, about 5.17.
    double rounded = std::exp2(std::ceil(std::log2(qMax(pixelsPerPoint, 0.01)) * 4.0 - 1e-9) / 4.0);
    const double longSide = qMax(pointSize.width(), pointSize.height());
    if (longSide > 0.0)
        rounded = qMin(rounded, maximumPixels / longSide);
    return rounded;
}

void EditPagePicture::want(double pixelsPerPoint)
{
    if (!m_editor || !m_scheduler || m_failed || pixelsPerPoint <= 0.0)
        return;
    const double wanted = roundedPixelsPerPoint(pixelsPerPoint, m_pointSize);
    if (m_shownPixelsPerPoint > 0.0 && wanted <= m_shownPixelsPerPoint * 1.0001)
        return;
    if (m_ticket != 0 && std::abs(wanted - m_pendingPixelsPerPoint) < 1e-6)
        return;
    // A request for another resolution is outdated by now, so it is dropped before the new one.
    cancel();
    // A page drawn already (by another view, or before an undo) needs no wait.
    if (std::optional<PdfEditorRenderedPage> cached = m_editor->cachedPage(m_ref, wanted)) {
        accept(wanted, std::move(cached));
        return;
    }
    m_pendingPixelsPerPoint = wanted;
    // The scheduler may answer at once; the ticket is set before that can matter.
    // The callback never outlives this object: the destructor cancels the ticket.
    const auto answered = std::make_shared<bool>(false);
    const PdfEditorRenderScheduler::Ticket ticket =
        m_scheduler->request(m_ref, wanted, [this, wanted, answered](std::optional<PdfEditorRenderedPage> page) {
            *answered = true;
            m_ticket = 0;
            accept(wanted, std::move(page));
        });
    // If the answer came during the call, the ticket is already spent; storing it would leave
    // isPending true with nothing on its way.
    if (!*answered)
        m_ticket = ticket;
}

void EditPagePicture::cancel()
{
    if (m_ticket != 0 && m_scheduler)
        m_scheduler->cancel(m_ticket);
    m_ticket = 0;
}

void EditPagePicture::accept(double pixelsPerPoint, std::optional<PdfEditorRenderedPage> page)
{
    if (page && !page->image.isNull()) {
        m_image = page->image;
        m_pointSize = page->pointSize;
        m_shownPixelsPerPoint = pixelsPerPoint;
    } else if (m_image.isNull()) {
        // A sharper drawing that fails keeps the picture already shown.
        m_failed = true;
    }
    // Sent after a failure too, so that the view can swap its spinner for the failure mark.
    emit changed();
}
