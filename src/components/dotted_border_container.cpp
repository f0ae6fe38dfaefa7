/*
 * Paints a dashed outline and shadows around a face that shows either the caller's child or,
 * during a drag, a drop panel. Drag events flip the stacked layout between the two. A drop runs
 * through handleDragDone, which keeps the local files, judges their names, reads them and only
 * then calls the config's handler. A refusal or a failed read puts a warning in the scope instead,
 * and nothing of that drop is handed over. The config drives looks, size, file rules and handlers;
 * applyConfig carries the looks and size to the widgets.
 */
#include "components/dotted_border_container.h"

#include "components/file_pick_warning_scope.h"
#include "components/soft_shadow.h"
#include "core/app_theme.h"
#include "core/pickable_file_rules.h"
#include "services/conversion/file_reading.h"

#include <QDragEnterEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// The white face; its shadows are painted by the container underneath it.
class DropZoneFace : public QWidget
{
public:
    using QWidget::QWidget;
    // Both values are overwritten by applyConfig.
    QColor color = Qt::white;
    qreal radius = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), radius, radius);
        painter.fillPath(shape, color);
    }
};

// Shown over the whole face while files are dragged over the zone.
class DropPanel : public QWidget
{
public:
    using QWidget::QWidget;
    qreal radius = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor red = QColor::fromRgba(AppColors::brandRed);
        constexpr qreal border = 2;
        // The pen is centred on its path, so the box shrinks by half of it: in a 200 x 100 panel
        // it is 198 x 98 at (1, 1), and the stroke ends at the widget's edge.
        const QRectF box = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
        painter.setPen(QPen(red, border));
        // The low alpha, 20 of 255, lets the face behind show through; the child is hidden
        // meanwhile.
        painter.setBrush(QColor::fromRgba(0x14ED1B24));
        // Makes the stroke's outer edge follow the face's corner: radius 12 gives 11 here. The
        // lower bound covers a radius under 1.
        const qreal r = std::max<qreal>(0, radius - border / 2);
        painter.drawRoundedRect(box, r, r);
        QFont font(AppTheme::fontFamily);
        font.setPixelSize(16);
        font.setWeight(QFont::DemiBold);
        painter.setFont(font);
        painter.setPen(red);
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Drop file here"));
    }
};

} // namespace

DottedBorderContainer::DottedBorderContainer(DottedBorderContainerConfig config, QWidget *child, QWidget *parent)
    : QWidget(parent), m_config(std::move(config)), m_child(child)
{
    setObjectName(QStringLiteral("dottedBorderContainer"));
    setAcceptDrops(true);

    auto *outer = new QVBoxLayout(this);
    auto *face = new DropZoneFace(this);
    face->setObjectName(QStringLiteral("dropZoneFace"));
    m_face = face;
    outer->addWidget(m_face);
    m_warningNotifier = new FilePickWarningScope(m_face);

    m_faceStack = new QStackedLayout(m_face);
    m_faceStack->setContentsMargins(0, 0, 0, 0);
    auto *holder = new QWidget(m_face);
    auto *holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    // Without a child the holder stays empty but still takes index 0.
    if (child)
        holderLayout->addWidget(child, 0, Qt::AlignCenter);
    // The order matters: setDragging relies on the holder being index 0 and the drop panel index
    // 1.
    m_faceStack->addWidget(holder);

    auto *panel = new DropPanel(m_face);
    panel->setObjectName(QStringLiteral("dropPanel"));
    m_dropPanel = panel;
    m_faceStack->addWidget(m_dropPanel);
    m_faceStack->setCurrentIndex(0);

    // Comes last because it needs the layout, the face and the drop panel.
    applyConfig();
}

DottedBorderContainer::~DottedBorderContainer() = default;

void DottedBorderContainer::setConfig(DottedBorderContainerConfig config)
{
    m_config = std::move(config);
    applyConfig();
}

DashedRoundedBorderPainter DottedBorderContainer::borderPainter() const
{
    return DashedRoundedBorderPainter{m_config.dashColor, m_config.strokeWidth, m_config.borderRadius,
                                      m_config.dashLength, m_config.gapLength};
}

// Can run repeatedly, so each size that is not set is also released: a fixed size sets both
// minimum and maximum, and an earlier one would otherwise stay.
void DottedBorderContainer::applyConfig()
{
    const int spacing = qRound(m_config.innerSpacing);
    layout()->setContentsMargins(spacing, spacing, spacing, spacing);
    if (m_config.width) {
        setFixedWidth(qRound(*m_config.width));
    } else {
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
    }
    if (m_config.height) {
        setFixedHeight(qRound(*m_config.height));
    } else {
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
    }
    // The casts hold because the constructor creates these two members with exactly these types.
    auto *face = static_cast<DropZoneFace *>(m_face);
    face->color = m_config.backgroundColor;
    face->radius = m_config.innerRadius;
    static_cast<DropPanel *>(m_dropPanel)->radius = m_config.innerRadius;
    // The three widgets paint separately, and setting plain fields schedules no repaint.
    update();
    m_face->update();
    m_dropPanel->update();
}

void DottedBorderContainer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Keep the whole stroke inside the widget: a widget cannot paint past its edges.
    const qreal inset = m_config.strokeWidth / 2;
    painter.save();
    painter.translate(inset, inset);
    // With a stroke of 2, a 300 x 200 widget gets an outline of 298 x 198, moved in by 1.
    borderPainter().paint(painter, QSizeF(size()) - QSizeF(2 * inset, 2 * inset));
    painter.restore();

    // The face is a child widget and so is painted over these shadows.
    const QRectF face = QRectF(m_face->geometry());
    for (const DottedBorderShadow &shadow : m_config.shadows)
        paintSoftShadow(painter, face, m_config.innerRadius, shadow.color, shadow.offset, shadow.blurRadius,
                        devicePixelRatioF());
}

// The early return keeps draggingChanged to real changes.
void DottedBorderContainer::setDragging(bool dragging)
{
    if (dragging == m_isDragging)
        return;
    m_isDragging = dragging;
    m_faceStack->setCurrentIndex(dragging ? 1 : 0);
    emit draggingChanged(dragging);
}

// Only the presence of URLs is checked here; whether they are usable files is settled at the drop.
void DottedBorderContainer::dragEnterEvent(QDragEnterEvent *event)
{
    if (!event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    setDragging(true);
}

void DottedBorderContainer::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        event->ignore();
}

void DottedBorderContainer::dragLeaveEvent(QDragLeaveEvent *event)
{
    setDragging(false);
    event->accept();
}

void DottedBorderContainer::dropEvent(QDropEvent *event)
{
    event->acceptProposedAction();
    // The list is passed by value, since the coroutine may outlive the event and its mime data.
    handleDragDone(event->mimeData()->urls());
}

const QString DottedBorderContainer::oneFileMessage =
    QStringLiteral("This tool takes one file at a time. Please drop a single file.");

// A drop is taken whole or not at all: one wrong name or one unreadable file ends it before a
// handler is called.
QCoro::Task<> DottedBorderContainer::handleDragDone(QList<QUrl> items)
{
    // The container may be deleted while a read is awaited; this pointer then turns null.
    QPointer<DottedBorderContainer> self(this);
    // A drop ends the drag without a leave event, so the panel is put away here.
    setDragging(false);
    const PickableFileRules rules(m_config.fileType, m_config.allowedExtensions);
    // Copied before the first wait, so a setConfig during the reads cannot change whether this
    // drop goes to the several-file handler.
    const DroppedFilesHandler severalHandler = m_config.onFilesSelected;

    // Folders and URLs that are not local are passed over and not counted: a file dropped with a
    // folder is one file.
    QStringList paths;
    for (const QUrl &item : items) {
        if (!item.isLocalFile())
            continue;
        const QString candidate = item.toLocalFile();
        if (QFileInfo(candidate).isFile())
            paths.append(candidate);
    }
    if (paths.isEmpty()) {
        m_warningNotifier->setWarning(QStringLiteral("Please drop a ") + PickableFileTypeX::typeWord(rules.fileType())
                                      + QStringLiteral(" file (") + rules.extensionsDescription()
                                      + QStringLiteral(")."));
        co_return;
    }
    if (paths.size() > 1 && !severalHandler) {
        m_warningNotifier->setWarning(oneFileMessage);
        co_return;
    }

    // The names are judged before reading, so a refused file is never loaded.
    for (const QString &path : std::as_const(paths)) {
        const QFileInfo info(path);
        // Carries no bytes yet; the rules get the name, path and size on disk.
        const PickedFile dropped{info.fileName(), info.size(), path, std::nullopt};
        if (!rules.matches(dropped)) {
            m_warningNotifier->setWarning(rules.invalidTypeMessage(dropped));
            co_return;
        }
    }

    QList<PickedFile> files;
    for (const QString &path : std::as_const(paths)) {
        QByteArray bytes;
        // The failure is only noted in the catch, because the warning scope may be touched only
        // after the check that the container still exists.
        bool readable = true;
        try {
            bytes = co_await readPathBytes(path);
        } catch (...) {
            readable = false;
        }
        if (!self)
            co_return;
        if (!readable) {
            m_warningNotifier->setWarning(PickableFileRules::unreadableFileMessage());
            co_return;
        }
        // The size is that of the bytes read, not the one the disk gave earlier.
        const qint64 size = bytes.size();
        files.append(PickedFile{QFileInfo(path).fileName(), size, path, std::move(bytes)});
    }

    // An earlier warning goes only once all files have been read.
    m_warningNotifier->clear();
    // This handler gets a list even for a single file. Without it the list holds exactly one
    // entry, as the checks above ensure, so taking the first is valid.
    if (severalHandler)
        severalHandler(std::move(files));
    else if (m_config.onFileSelected)
        m_config.onFileSelected(files.constFirst());
}
