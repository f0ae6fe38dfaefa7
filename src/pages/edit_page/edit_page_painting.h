#pragma once

#include "models/pdf_editor/pdf_editor_crop_rect.h"

#include <QImage>
#include <QRectF>
#include <QString>

class QPainter;
struct PdfEditorDocumentPage;

// Drawing shared by the editor's page views and thumbnails.
namespace EditPagePainting {

inline constexpr unsigned brandRed = 0xFFED1B24;
// What a page that cannot be rendered shows, instead of a spinner that never ends.
inline const QString failureText = QStringLiteral("This page cannot be displayed");

// The largest rectangle of aspect `aspect` (width ÷ height) centred in `box`.
QRectF containedRect(const QRectF &box, double aspect);

// The picture turned clockwise by `quarterTurns` × 90° and, with a crop, only
// the crop's part (fractions of the turned page), drawn into `target`.
void paintTurnedPicture(QPainter &painter, const QImage &picture, int quarterTurns, const PdfEditorCropRect &crop,
                        const QRectF &target);

// A brand-red arc turned by `angle` degrees, centred in `box`.
void paintSpinner(QPainter &painter, const QRectF &box, int angle, double diameter = 28.0);

// A pale box with a broken-picture symbol and, when it fits, failureText.
void paintFailureMark(QPainter &painter, const QRectF &box, double dpr);

// A white page frame with a 1 px 0xFFECECEC border and a soft shadow.
void paintPageFrame(QPainter &painter, const QRectF &frame, double dpr);

// A signature's picture, decoded once for every view of the same bytes.
QImage decodedSignature(const QByteArray &bytes);

// The page's texts and signatures where the page views and the export put
// them, `content` being the page's content as drawn (for the small pictures
// that have no views of their own, such as thumbnails).
void paintAnnotations(QPainter &painter, const PdfEditorDocumentPage &page, const QRectF &content);

} // namespace EditPagePainting
