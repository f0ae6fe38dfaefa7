#pragma once

#include "models/pdf_editor/pdf_editor_document.h"
#include "models/pdf_editor/pdf_editor_saved_page.h"
#include "pages/edit_page/edit_page_picture.h"

#include <QTimer>
#include <QWidget>

#include <optional>

class PdfEditorController;
class PdfEditorRenderScheduler;

// The view of one logical page as it will be saved: the source page turned by
// its quarter turns, cut to its crop (when asked to show it), tinted by its
// colour filter, and placed on its output sheet when a size is chosen, all by
// the export's own geometry (pdfEditorSavedPageGeometry), fitted into the view. The overlays of the crop, text and sign
// tools sit on top of it and use pictureRect() as the page's box.
//
// The page is drawn for the size it is shown at times the screen's pixel
// ratio, again when that size settles after a zoom; until then the previous
// picture is shown scaled. Turn, crop and filter are painting matters and
// never cause a new drawing. A page that cannot be drawn shows
// "This page cannot be displayed".
class EditLogicalPdfPage : public QWidget
{
    Q_OBJECT

public:
    EditLogicalPdfPage(PdfEditorController *editor, PdfEditorRenderScheduler *scheduler, QWidget *parent = nullptr);

    // The page to show; `showCrop` applies its crop to the picture. Repaints
    // only when something shown changed.
    void setPage(const PdfEditorDocumentPage &page, bool showCrop);
    const PdfEditorDocumentPage &page() const { return m_page; }

    // Where the page (or its cropped part) is drawn, in this view's coordinates;
    // empty until the page's proportions are known.
    QRectF pictureRect() const;
    // Where the page's content itself is drawn: pictureRect() less the blank
    // bands of an output size's frame. This is the page box that texts and
    // signatures are measured in, and the export's content box, so that what
    // is placed here lands on the same spot of the saved page.
    QRectF contentRect() const;
    const EditPagePicture &picture() const { return m_picture; }
    // The filtered picture being painted (the raw one until filtering is done).
    QImage paintedImage() const;

signals:
    // pictureRect() or contentRect() may have moved: the page or its size
    // changed, or the page's proportions became known.
    void boxChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Asks for a picture sharp enough for the current size.
    void requestSharpPicture();
    void refilter();
    void updateSpinner();
    PdfEditorCropRect shownCrop() const;
    PdfEditorSavedPageGeometry savedGeometry() const;

    EditPagePicture m_picture;
    PdfEditorDocumentPage m_page;
    bool m_showCrop = true;
    QImage m_filtered;
    PdfEditorPageFilter m_filteredWith = PdfEditorPageFilter::none;
    qint64 m_filteredFrom = 0;
    quint64 m_filterRun = 0;
    QTimer m_settle;
    QTimer m_spin;
    int m_spinAngle = 0;
};
