#pragma once

#include "models/pdf_editor/pdf_editor_page_filter.h"

#include <QAbstractButton>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QScrollArea>

#include <qcoro/qcorotask.h>

#include <optional>

class BusySpinner;
class PdfEditorController;
class QVariantAnimation;

// One filter's card: a 64 × 72 box showing the shared preview through this
// card's colour matrix, and the filter's label under it. The box border is
// brand red when selected, faint red when hovered, light grey otherwise.
class FilterThumbnailCard : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int boxWidth = 64;
    static constexpr int boxHeight = 72;
    static constexpr int borderAnimationMs = 150;

    FilterThumbnailCard(PdfEditorPageFilter filter, QWidget *parent = nullptr);

    PdfEditorPageFilter filter() const { return m_filter; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    bool isHovered() const { return m_hovered; }
    bool isLoading() const { return m_loading; }
    // The unfiltered preview this card paints (the row's, shared by all cards).
    const QImage &thumbnail() const { return m_thumbnail; }
    void setPreview(const QImage &thumbnail, bool loading);

    // The card's label ("No Filter", "Grayscale", ... "crema", "Dogpatch").
    static QString label(PdfEditorPageFilter filter);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QColor targetBorder() const;
    void animateBorder();
    // The preview cut to cover the box, at the screen's pixel ratio, through
    // this card's matrix; made again only when the preview or the ratio changes.
    const QPixmap &boxPicture();

    PdfEditorPageFilter m_filter;
    bool m_selected = false;
    bool m_hovered = false;
    bool m_loading = false;
    QImage m_thumbnail;
    QPixmap m_picture;
    qint64 m_pictureKey = 0;
    qreal m_pictureRatio = 0;
    QColor m_border;
    QVariantAnimation *m_borderAnimation = nullptr;
    BusySpinner *m_spinner = nullptr;
};

// The toolbar's filter row: the selected page drawn small once (0.4 px per
// point, unturned) and shown through each of the sixteen filters, in a
// horizontally scrolling row. A card's tap runs onFilterSelected.
//
// The preview is drawn again only when the selected page's source (document,
// page) or its quarter turns change; choosing a filter only moves the
// highlight. Of overlapping drawings, the one asked for last is shown. A page
// that cannot be drawn leaves the previous picture (or the image symbol) and
// stops the spinner.
class FilterThumbnailsRow : public QScrollArea
{
    Q_OBJECT
public:
    explicit FilterThumbnailsRow(PdfEditorController *controller, QWidget *parent = nullptr);

    const QList<FilterThumbnailCard *> &cards() const { return m_cards; }
    bool isLoading() const { return m_loading; }
    const QImage &thumbnail() const { return m_thumbnail; }
    // How many drawings the row asked for since it was made.
    int renderRequests() const { return m_renderRequests; }

signals:
    // The preview or the loading flag changed.
    void previewChanged();

protected:
    void wheelEvent(QWheelEvent *event) override;

private:
    struct PreviewKey {
        int documentIndex = -1; // -1: no page
        int pageIndex = 0;
        int quarterTurns = 0;
        bool operator==(const PreviewKey &) const = default;
    };
    PreviewKey currentKey() const;
    void refreshPreview();
    void refreshSelection();
    void showPreview();
    QCoro::Task<> render(PreviewKey key);

    QPointer<PdfEditorController> m_controller;
    QList<FilterThumbnailCard *> m_cards;
    std::optional<PreviewKey> m_shownKey;
    QImage m_thumbnail;
    bool m_loading = false;
    int m_renderRequests = 0;
    int m_generation = 0;
};
