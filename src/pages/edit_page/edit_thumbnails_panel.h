#pragma once

#include <QAbstractButton>
#include <QListView>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTimer>

class EditRoundIconButton;
class EditPagePicture;
class EditThumbnailPictures;
class PdfEditorController;
class PdfEditorPageListModel;
class PdfEditorRenderScheduler;
class QPropertyAnimation;
class QVariantAnimation;

// The small white bar over the current thumbnail: rotate, duplicate, delete.
// It only reports taps; the panel applies them to every selected page.
class EditPageMiniToolbar : public QWidget
{
    Q_OBJECT

public:
    explicit EditPageMiniToolbar(QWidget *parent = nullptr);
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

// The measures of one thumbnail row: the frame and the space around it.
struct EditThumbnailMetrics {
    int frameWidth = 110;
    int frameHeight = 140;
    int spacing = 26;  // above each frame: the mini toolbar stands in it, its foot on the frame
    int spinAngle = 0; // of the spinners of pages still being drawn
    // The row that just became current and the one it took over from, with
    // how far the frames have turned (0 … 1).
    int highlightRow = -1;
    int fadingRow = -1;
    double highlight = 1.0;
    QSize rowSize(int width) const { return QSize(width, frameHeight + spacing); }
};

// Paints one page of the list: the page as it will be saved (turned, cropped,
// filtered, on its sheet when a size is chosen) in a rounded frame, red and
// glowing when selected (over 150 ms when it becomes the current page), with
// the page-number badge over its bottom-left corner.
class EditThumbnailDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    EditThumbnailDelegate(const PdfEditorPageListModel *model, EditThumbnailPictures *pictures,
                          const EditThumbnailMetrics *metrics, QObject *parent = nullptr);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // Where the frame sits in a row's rectangle.
    QRect frameRect(const QRect &row) const;
    // The resolution thumbnails are drawn at, for a screen of `dpr`.
    static double pixelsPerPoint(double dpr);
    static int badgeDiameter(const QString &label);

private:
    const PdfEditorPageListModel *m_model;
    EditThumbnailPictures *m_pictures;
    const EditThumbnailMetrics *m_metrics;
};

class EditThumbnailListView;

// The thumbnails column left of the workspace: a list view over the page
// model, and the round add-page button under it. A tap selects a page,
// Ctrl-click and Shift-click add pages to the selection, Ctrl+A selects all;
// the mini toolbar turns, duplicates or deletes every selected page at once,
// and a drag moves them together (auto-scrolling near the edges), each as one
// undo step. The workspace follows the current page, which is scrolled to the
// middle of the column when it changes.
class EditThumbnailsPanel : public QWidget
{
    Q_OBJECT

public:
    static constexpr int panelWidth = 140;
    static constexpr int compactPanelWidth = 100;

    EditThumbnailsPanel(PdfEditorController *editor, PdfEditorRenderScheduler *scheduler, QWidget *parent = nullptr);
    ~EditThumbnailsPanel() override;

    QListView *listView() const;
    PdfEditorPageListModel *model() const { return m_model; }
    EditRoundAddButton *addButton() const { return m_addButton; }
    EditPageMiniToolbar *miniToolbar() const { return m_toolbar; }
    const EditThumbnailMetrics &metrics() const { return m_metrics; }

    // Narrower thumbnails for a small window.
    void setCompact(bool compact);
    bool isCompact() const { return m_compact; }

    int rowCount() const;
    // Where row `row`'s frame is, in the list's viewport; empty when it is not laid out.
    QRect frameRect(int row) const;
    // The picture the row shows (a null one while the row was never in sight).
    const EditPagePicture *picture(int row) const;
    QList<int> selectedRows() const;
    bool isDragging() const;
    // The insertion index a drag dropped at viewport `y` gives (counted before
    // the dragged pages are taken out).
    int dropIndexAt(int y) const;

private:
    void syncCurrent(int index);
    void selectRows(const QList<int> &rows);
    void placeToolbar();

    PdfEditorController *m_editor;
    PdfEditorPageListModel *m_model = nullptr;
    EditThumbnailPictures *m_pictures = nullptr;
    EditThumbnailListView *m_view = nullptr;
    EditRoundAddButton *m_addButton = nullptr;
    EditPageMiniToolbar *m_toolbar = nullptr;
    QPropertyAnimation *m_scrollAnimation = nullptr;
    QVariantAnimation *m_highlight = nullptr;
    EditThumbnailMetrics m_metrics;
    bool m_compact = false;
    bool m_selectingFromList = false;
};
