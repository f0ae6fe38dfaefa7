#pragma once

#include "components/dashed_rounded_border_painter.h"
#include "core/app_colors.h"
#include "models/conversion/picked_file.h"
#include "services/operations/pickable_file_type.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class FilePickWarningScope;
class QStackedLayout;

// A soft shadow under the face: colour, offset, and blur radius (the blur's
// reach; its sigma is about 0.58 of it).
struct DottedBorderShadow {
    QColor color;
    QPointF offset;
    qreal blurRadius = 0;
    bool operator==(const DottedBorderShadow &) const = default;
};

// Receives an accepted dropped file (bytes loaded); not awaited by the zone.
using DroppedFileHandler = std::function<void(PickedFile file)>;
// Receives the accepted files of one drop (bytes loaded), in the drop's order.
using DroppedFilesHandler = std::function<void(QList<PickedFile> files)>;

// Defaults are the conversion panel's values.
struct DottedBorderContainerConfig {
    std::optional<qreal> width; // neither width nor height: the zone takes its child's size
    std::optional<qreal> height;
    qreal borderRadius = 26;
    qreal innerSpacing = 12;
    qreal innerRadius = 18;
    QColor dashColor = QColor::fromRgba(AppColors::brandRed);
    qreal strokeWidth = 2;
    qreal dashLength = 5;
    qreal gapLength = 4;
    QColor backgroundColor = Qt::white;
    QList<DottedBorderShadow> shadows{DottedBorderShadow{QColor::fromRgba(0x14000000), QPointF(0, 6), 18}};
    PickableFileType fileType = PickableFileType::pdf;
    std::optional<QStringList> allowedExtensions;
    DroppedFileHandler onFileSelected;
    // Set: a drop of several files is taken whole and goes here (so does a
    // drop of one). Unset: a drop of several is refused with oneFileMessage.
    DroppedFilesHandler onFilesSelected;
};

// An upload area: a white rounded face inside a dashed rounded border that
// also takes files dropped from the desktop. Problems with a drop go to the
// face's FilePickWarningScope, so the select-file button inside shows them.
class DottedBorderContainer : public QWidget
{
    Q_OBJECT
public:
    // Takes ownership of `child`, which is shown centred in the face.
    DottedBorderContainer(DottedBorderContainerConfig config, QWidget *child, QWidget *parent = nullptr);
    ~DottedBorderContainer() override;

    const DottedBorderContainerConfig &config() const { return m_config; }
    void setConfig(DottedBorderContainerConfig config);
    QWidget *child() const { return m_child; }

    bool isDragging() const { return m_isDragging; }
    FilePickWarningScope *warningNotifier() const { return m_warningNotifier; }
    QWidget *face() const { return m_face; }
    DashedRoundedBorderPainter borderPainter() const;

    static const QString oneFileMessage;

    // What a drop of these items does; the drop event lands here.
    QCoro::Task<> handleDragDone(QList<QUrl> items);

signals:
    void draggingChanged(bool dragging);

protected:
    void paintEvent(QPaintEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void applyConfig();
    void setDragging(bool dragging);

    DottedBorderContainerConfig m_config;
    QPointer<QWidget> m_child;
    QWidget *m_face = nullptr;
    QStackedLayout *m_faceStack = nullptr;
    QWidget *m_dropPanel = nullptr;
    FilePickWarningScope *m_warningNotifier = nullptr;
    bool m_isDragging = false;
};
