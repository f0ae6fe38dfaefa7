#pragma once

#include "models/pdf_editor/pdf_editor_document.h"
#include "pages/edit_page/edit_page_picture.h"

#include <QAbstractButton>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>

#include <optional>

class EditRoundIconButton;
class PdfEditorController;
class PdfEditorRenderScheduler;
class QPropertyAnimation;
class QVariantAnimation;

// The small white bar over the selected thumbnail: rotate, duplicate, delete.
class EditPageMiniToolbar : public QWidget
{
    Q_OBJECT

public:
    explicit EditPageMiniToolbar(PdfEditorController *editor, QWidget *parent = nullptr);
    EditRoundIconButton *rotateButton() const { return m_rotate; }
    EditRoundIconButton *duplicateButton() const { return m_duplicate; }
    EditRoundIconButton *deleteButton() const { return m_delete; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    EditRoundIconButton *m_rotate;
    EditRoundIconButton *m_duplicate;
    EditRoundIconButton *m_delete;
};

// One page of the thumbnails column: the page picture turned by its rotation
// in a rounded frame (red and glowing when selected), the page-number badge
// over its bottom-left corner, and the mini toolbar above it when selected.
class EditThumbnailItem : public QWidget
{
    Q_OBJECT

public:
    static constexpr int thumbnailWidth = 110;
    static constexpr int thumbnailHeight = 140;
    static constexpr int toolbarHeight = 34;

    EditThumbnailItem(PdfEditorController *editor, PdfEditorRenderScheduler *scheduler, QWidget *parent = nullptr);

    void setPage(int index, const PdfEditorDocumentPage &page, bool selected);
    int index() const { return m_index; }
    bool isSelected() const { return m_selected; }
    // The badge's text and circle: "07" for page 7, "123" in a larger circle.
    static QString badgeLabel(int pageNumber);
    static int badgeDiameter(const QString &label);
    QString badgeText() const { return badgeLabel(m_index + 1); }
    // Where the thumbnail frame sits in the item.
    QRect frameRect() const;
    const EditPagePicture &picture() const { return m_picture; }
    EditPageMiniToolbar *miniToolbar() const { return m_toolbar; }
    // Draws the picture when in sight; forgets a waiting drawing when not.
    void setInSight(bool inSight);
    int preferredHeight() const;

signals:
    void pressed(EditThumbnailItem *item, QPointF globalPos);
    void moved(EditThumbnailItem *item, QPointF globalPos);
    void released(EditThumbnailItem *item, QPointF globalPos);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void placeToolbar();

    PdfEditorController *m_editor;
    EditPagePicture m_picture;
    EditPageMiniToolbar *m_toolbar = nullptr;
    QVariantAnimation *m_highlight = nullptr;
    QTimer m_spin;
    int m_spinAngle = 0;
    int m_index = -1;
    int m_rotation = 0;
    bool m_selected = false;
    bool m_inSight = false;
    bool m_pressed = false;
};

// The round add-page button under the thumbnails; a spinner while pages are
// being appended, when it takes no taps.
class EditRoundAddButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit EditRoundAddButton(QWidget *parent = nullptr);
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    QSize sizeHint() const override { return QSize(44, 44); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_busy = false;
    QTimer m_spin;
    int m_spinAngle = 0;
};

// The thumbnails column left of the workspace: one item per page, a tap
// selects, a drag reorders (auto-scrolling near the edges), the round
// add-page button under the list. Pictures are drawn only for the items in
// sight. When the selection changes the selected item is scrolled to the
// middle of the column.
class EditThumbnailsPanel : public QScrollArea
{
    Q_OBJECT

public:
    static constexpr int panelWidth = 140;

    EditThumbnailsPanel(PdfEditorController *editor, PdfEditorRenderScheduler *scheduler, QWidget *parent = nullptr);

    int itemCount() const { return int(m_items.size()); }
    EditThumbnailItem *item(int index) const { return m_items.value(index); }
    EditRoundAddButton *addButton() const { return m_addButton; }
    // The insertion index a drag dropped at `contentY` would give
    // (counted before the dragged page is taken out).
    int dropIndexAt(double contentY) const;
    bool isDragging() const { return m_dragging; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void syncItems(int first, int count);
    void layoutItems();
    void updateSight();
    void onSelectionChanged();
    void scrollSelectionIntoView();
    void onItemPressed(EditThumbnailItem *item, QPointF globalPos);
    void onItemMoved(EditThumbnailItem *item, QPointF globalPos);
    void onItemReleased(EditThumbnailItem *item, QPointF globalPos);
    void autoScroll();

    PdfEditorController *m_editor;
    QPointer<PdfEditorRenderScheduler> m_scheduler;
    QWidget *m_content = nullptr;
    QList<EditThumbnailItem *> m_items;
    EditRoundAddButton *m_addButton = nullptr;
    QPropertyAnimation *m_scrollAnimation = nullptr;
    int m_shownSelection = -1;
    bool m_fillPending = false;

    // A press on an item, and the drag it may become.
    QPointer<EditThumbnailItem> m_pressedItem;
    QPointF m_pressGlobal;
    QPointF m_grabOffset;
    bool m_dragging = false;
    double m_dragContentY = 0.0;
    QWidget *m_dropIndicator = nullptr;
    QTimer m_autoScroll;
};
