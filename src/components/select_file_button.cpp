/*
 * Paints one large button that leads through choosing files, converting and downloading, with a
 * warning banner beneath it. A tap is routed by the current configuration; for a pick, a coroutine
 * opens the dialog, checks the names, loads the files and hands them to the host's handler while a
 * timer advances an estimated progress. State changes end in refreshFace() or refreshWarning(),
 * which update label, height and banner together and emit stateChanged(). The face's size comes
 * from one set of functions, shared by layout, painting and mouse handling.
 */
#include "components/select_file_button.h"

#include "components/file_pick_warning_scope.h"
#include "components/file_type_warning_banner.h"
#include "core/app_colors.h"
#include "core/app_theme.h"
#include "core/pickable_file_rules.h"
#include "services/conversion/file_picking.h"

#include <QFocusEvent>
#include <QHoverEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {
constexpr int labelFlags = Qt::AlignCenter | Qt::TextWordWrap;
// White laid over the red at 8, 12 and 28 percent, which gives alpha values of 20, 31 and 71 out
// of 255.
const QColor hoverOverlay(255, 255, 255, qRound(255 * 0.08));
const QColor pressOverlay(255, 255, 255, qRound(255 * 0.12));
const QColor progressFill(255, 255, 255, qRound(255 * 0.28));
} // namespace

SelectFileButton::SelectFileButton(SelectFileButtonConfig config, QWidget *parent)
    : QAbstractButton(parent), m_config(std::move(config))
{
    setObjectName(QStringLiteral("selectFileButton"));
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    // The banner is in no layout: placeBanner() positions it and heightForWidth() reserves its
    // space.
    m_banner = new FileTypeWarningBanner(QString(), Qt::AlignHCenter, this);
    m_banner->hide();

    // A member with a parent is not deleted twice: members are destroyed before the base class
    // deletes its children, and the timer then leaves the parent's list.
    m_progressTimer.setParent(this);
    m_progressTimer.setObjectName(QStringLiteral("progressTimer"));
    m_progressTimer.setInterval(progressIntervalMs);
    connect(&m_progressTimer, &QTimer::timeout, this, &SelectFileButton::advanceProgress);
    connect(this, &QAbstractButton::clicked, this, &SelectFileButton::onButtonTap);

    if (showLoading())
        startProgressTimer();
    refreshFace();
}

SelectFileButton::~SelectFileButton() = default;

// The old loading flag is read before the new configuration replaces it, because only a change of
// the flag may start or stop the timer. Restarting on every call would throw the progress back to
// 0.
void SelectFileButton::setConfig(SelectFileButtonConfig config)
{
    const bool wasLoading = m_config.isLoading;
    m_config = std::move(config);
    // A hand-over of our own drives the timer; the host's flag only matters otherwise.
    if (!m_isProcessing && wasLoading != m_config.isLoading) {
        if (m_config.isLoading)
            startProgressTimer();
        else
            stopProgressTimer();
    }
    refreshFace();
}

// Download takes precedence over progress, and progress over the convert and pick labels. A
// progress of 0.424 reads as 42%.
QString SelectFileButton::labelText() const
{
    if (m_config.isDownloadReady)
        return m_config.downloadLabel;
    if (!showLoading())
        return isConvertReady() ? m_config.convertLabel : m_config.label;
    return QStringLiteral("Converting\u2026 %1%").arg(qRound(m_progress * 100));
}

// Once a surrounding scope exists, its warning counts and the button's own is ignored, even when
// the scope has none.
std::optional<QString> SelectFileButton::shownWarning() const
{
    if (FilePickWarningScope *scope = FilePickWarningScope::maybeNotifierOf(this))
        return scope->warning();
    return m_ownWarning;
}

// For example, an offer of 500 with factor 0.8 asks for 400, and limits of 200 and 360 bring that
// to 360. The upper limit is raised to the minimum when it lies below it, since std::clamp is
// undefined for reversed limits.
qreal SelectFileButton::faceWidthFor(std::optional<qreal> offeredWidth, const SelectFileButtonConfig &config)
{
    if (!offeredWidth || !std::isfinite(*offeredWidth))
        return config.maxWidth;
    return std::clamp(*offeredWidth * config.widthFactor, config.minWidth, std::max(config.minWidth, config.maxWidth));
}

// The face is centred at the top of the widget; the sides and the space below it are not part of
// the button's clickable area.
QRectF SelectFileButton::faceRect() const
{
    const qreal faceWidth = faceWidthFor(width(), m_config);
    return QRectF((width() - faceWidth) / 2.0, 0, faceWidth, faceHeightFor(faceWidth));
}

QFont SelectFileButton::labelFont() const
{
    QFont font(AppTheme::fontFamily);
    font.setPixelSize(std::max(1, qRound(m_config.fontSize)));
    font.setWeight(QFont::Bold);
    return font;
}

// Measures the wrapped label with the same flags and padding as paintEvent(), so the text fits
// when drawn. The huge rectangle height lets it wrap onto as many lines as needed, and the font's
// own height keeps an empty label from collapsing the face.
qreal SelectFileButton::faceHeightFor(qreal faceWidth) const
{
    const QFontMetricsF metrics(labelFont());
    const qreal textWidth = std::max<qreal>(1, faceWidth - 2 * m_config.horizontalPadding);
    const QRectF text = metrics.boundingRect(QRectF(0, 0, textWidth, 1e6), labelFlags, labelText());
    return std::ceil(std::max(text.height(), metrics.height()) + 2 * m_config.verticalPadding);
}

// The banner spans the full widget width, not the face, so its height is asked for the full width
// as well.
int SelectFileButton::heightForWidth(int width) const
{
    qreal height = faceHeightFor(faceWidthFor(width, m_config));
    if (shownWarning())
        height += warningGap + m_banner->heightForWidth(width);
    return int(std::ceil(height));
}

QSize SelectFileButton::sizeHint() const
{
    const int width = int(std::ceil(m_config.maxWidth));
    return QSize(width, heightForWidth(width));
}

QSize SelectFileButton::minimumSizeHint() const
{
    const int width = int(std::ceil(m_config.minWidth));
    return QSize(width, heightForWidth(width));
}

// The order matters: a finished download is offered before a conversion, and a new pick comes
// last.
void SelectFileButton::onButtonTap()
{
    if (m_config.isDownloadReady) {
        if (m_config.onDownload)
            m_config.onDownload();
        return;
    }
    if (isConvertReady()) {
        if (!isDisabled())
            m_config.onConvert();
        return;
    }
    if (!isDisabled())
        pickFromDevice();
}

// Runs in three stages: dialog, loading, hand-over. Each early exit must clear m_isPicking and
// refresh the face, or the button would stay in its picking state. After each await the widget may
// be gone, so self is checked before members are used.
QCoro::Task<> SelectFileButton::pickFromDevice()
{
    if (isDisabled())
        co_return;
    QPointer<SelectFileButton> self(this);
    m_isPicking = true;
    refreshFace();

    const PickableFileRules rules(m_config.fileType, m_config.allowedExtensions);
    // Copied before the dialog opens, so the choice between one and several files still holds if
    // the configuration is replaced meanwhile.
    const FilesSelectedHandler severalHandler = m_config.onFilesSelected;
    std::optional<QList<PickedFile>> chosen;
    try {
        if (severalHandler) {
            chosen = co_await chooseSeveralFiles(FilePickKind::custom, rules.extensions());
        } else {
            const std::optional<PickedFile> one = co_await chooseSingleFile(FilePickKind::custom, rules.extensions());
            if (one)
                chosen = QList<PickedFile>{*one};
        }
    } catch (...) {
        chosen.reset(); // a failing dialog ends the pick like a cancel
    }
    if (!self)
        co_return;
    // A cancelled pick leaves an earlier warning in place.
    if (!chosen) {
        m_isPicking = false;
        refreshFace();
        co_return;
    }
    // The names are judged before reading, so a refused file is never loaded.
    for (const PickedFile &file : *chosen) {
        // One file of the wrong type refuses the whole selection, and the warning names the first
        // such file.
        if (!rules.matches(file)) {
            setWarning(rules.invalidTypeMessage(file));
            m_isPicking = false;
            refreshFace();
            co_return;
        }
    }
    QList<PickedFile> files;
    bool readable = true;
    for (const PickedFile &file : *chosen) {
        try {
            PickedFile loaded = co_await loadChosenFile(file);
            files.append(std::move(loaded));
        } catch (...) {
            // Only noted here, because the widget must be known to exist before a warning can be
            // set.
            readable = false;
        }
        if (!self)
            co_return;
        if (!readable)
            break;
    }
    if (!readable) {
        setWarning(PickableFileRules::unreadableFileMessage());
        m_isPicking = false;
        refreshFace();
        co_return;
    }

    // An earlier warning goes away only now that every file has passed the check and been loaded.
    setWarning(std::nullopt);
    // Set before the timer is started, because startProgressTimer() leaves the timer stopped
    // unless showLoading() is true.
    m_isProcessing = true;
    startProgressTimer();
    refreshFace();

    // Held by this frame: the host may hand over a new configuration meanwhile.
    const FileSelectedHandler handler = m_config.onFileSelected;
    try {
        if (severalHandler)
            co_await severalHandler(std::move(files));
        else if (handler)
            co_await handler(files.constFirst());
    } catch (...) {
        // Hosts report their own failures; the hand-over just ends.
    }
    if (!self)
        co_return;
    m_isProcessing = false;
    // If the host reports loading of its own by now, the timer keeps running and the progress
    // continues without a jump.
    if (!m_config.isLoading)
        stopProgressTimer();
    m_isPicking = false;
    refreshFace();
}

// Starting always begins again at 0; when nothing is loading, the timer is just stopped.
void SelectFileButton::startProgressTimer()
{
    m_progressTimer.stop();
    if (!showLoading())
        return;
    m_progress = 0;
    m_progressTimer.start();
}

void SelectFileButton::stopProgressTimer()
{
    m_progressTimer.stop();
    m_progress = 0;
}

// Each tick covers a fixed share of the distance left to the ceiling, so progress slows down and
// does not reach the end by itself. With a ceiling of 0.9 and a step of 0.1, it would go 0, 0.09,
// 0.171. The host's limit can hold it lower, but a limit below the current value does not pull it
// back.
void SelectFileButton::advanceProgress()
{
    if (!showLoading())
        return;
    const qreal bound = std::min(progressCeiling, m_config.progressLimit.value_or(progressCeiling));
    m_progress = std::max(m_progress, std::min(bound, m_progress + (progressCeiling - m_progress) * progressStep));
    refreshFace();
}

// The scope is looked up first so that the warning goes to the one that applies now. The refresh
// at the end covers the button's own warning; after a scope's signal it finds nothing left to
// change.
void SelectFileButton::setWarning(std::optional<QString> warning)
{
    trackScope();
    if (m_scope)
        m_scope->setWarning(std::move(warning)); // comes back through warningChanged
    else
        m_ownWarning = std::move(warning);
    refreshWarning();
}

void SelectFileButton::trackScope()
{
    FilePickWarningScope *found = FilePickWarningScope::maybeNotifierOf(this);
    if (found == m_scope.data())
        return;
    // The old connection is cut first, so a scope the button has left can no longer trigger
    // refreshes.
    disconnect(m_scopeConnection);
    m_scope = found;
    if (found)
        m_scopeConnection =
            connect(found, &FilePickWarningScope::warningChanged, this, &SelectFileButton::refreshWarning);
}

void SelectFileButton::refreshWarning()
{
    trackScope();
    const std::optional<QString> warning = shownWarning();
    // A banner inside a hidden window counts as not visible, so a pending warning is handled again
    // when the button is shown.
    const bool changed = m_banner->isVisible() != warning.has_value() || (warning && m_banner->message() != *warning);
    if (!changed)
        return;
    if (warning)
        m_banner->setMessage(*warning);
    m_banner->setVisible(warning.has_value());
    // Recorded here so that the next refreshFace() does not request the same layout again.
    m_laidOutHeight = heightForWidth(width());
    updateGeometry();
    placeBanner();
    update();
    emit stateChanged();
}

void SelectFileButton::refreshFace()
{
    refreshCursor();
    // The text names the button (and gives it a mnemonic); the progress label,
    // which changes every tick, only goes to the accessible name.
    setText(m_config.isDownloadReady ? m_config.downloadLabel
                                     : (isConvertReady() ? m_config.convertLabel : m_config.label));
    setAccessibleName(labelText());
    // Progress ticks every 90 ms; only a label that changes the face height needs a new layout.
    const int height = heightForWidth(width());
    if (height != m_laidOutHeight) {
        m_laidOutHeight = height;
        updateGeometry();
    }
    placeBanner();
    update();
    emit stateChanged();
}

bool SelectFileButton::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::ParentChange:
    // A new parent can bring another scope, and a scope's warning may have been set before the
    // button was shown.
    case QEvent::Show:
        refreshWarning();
        break;
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        setFaceHovered(faceRect().contains(static_cast<QHoverEvent *>(event)->position()));
        break;
    case QEvent::HoverLeave:
        setFaceHovered(false);
        break;
    default:
        break;
    }
    return QAbstractButton::event(event);
}

// Keeps mouse presses beside the face or on the banner from counting as clicks.
bool SelectFileButton::hitButton(const QPoint &pos) const
{
    return isTappable() && faceRect().contains(pos);
}

void SelectFileButton::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    placeBanner();
}

void SelectFileButton::placeBanner()
{
    const QRectF face = faceRect();
    const int top = int(std::ceil(face.bottom() + warningGap));
    // Placed even while hidden, so it appears in the right spot at once.
    m_banner->setGeometry(0, top, width(), m_banner->heightForWidth(width()));
}

void SelectFileButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF face = faceRect();
    QPainterPath shape;
    shape.addRoundedRect(face, cornerRadius, cornerRadius);
    // While the progress bar is very narrow its own corners cannot follow the face's curve, so the
    // clip keeps it inside.
    painter.setClipPath(shape);
    painter.fillPath(shape, QColor::fromRgba(AppColors::brandRed));

    if (showLoading()) {
        const qreal fill = face.width() * std::clamp(m_progress, 0.0, 1.0);
        QPainterPath bar;
        bar.addRoundedRect(QRectF(face.topLeft(), QSizeF(fill, face.height())), cornerRadius, cornerRadius);
        painter.fillPath(bar, progressFill);
    }
    if (isTappable() && isDown())
        painter.fillPath(shape, pressOverlay);
    else if (isTappable() && (m_faceHovered || m_keyboardFocus))
        painter.fillPath(shape, hoverOverlay);

    painter.setPen(Qt::white);
    painter.setFont(labelFont());
    const QRectF textArea = face.adjusted(m_config.horizontalPadding, m_config.verticalPadding,
                                          -m_config.horizontalPadding, -m_config.verticalPadding);
    painter.drawText(textArea, labelFlags, labelText());
}

// The widget is wider than the face: only the face lights up and shows the hand.
void SelectFileButton::setFaceHovered(bool hovered)
{
    // Hover moves arrive constantly; only crossing the face's edge needs a repaint.
    if (hovered == m_faceHovered)
        return;
    m_faceHovered = hovered;
    refreshCursor();
    update();
}

// The cursor depends on isTappable() as well as on the pointer, which is why refreshFace() calls
// this too.
void SelectFileButton::refreshCursor()
{
    setCursor(m_faceHovered && isTappable() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void SelectFileButton::focusInEvent(QFocusEvent *event)
{
    // Only keyboard navigation highlights the face; a click already shows the press.
    m_keyboardFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason
                      || event->reason() == Qt::ShortcutFocusReason;
    update();
    QAbstractButton::focusInEvent(event);
}

void SelectFileButton::focusOutEvent(QFocusEvent *event)
{
    m_keyboardFocus = false;
    update();
    QAbstractButton::focusOutEvent(event);
}

void SelectFileButton::keyPressEvent(QKeyEvent *event)
{
    // Space comes with the base; Enter taps too, as on the site's other buttons.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        // click() does not pass through hitButton(), so the checks in onButtonTap() decide what
        // happens. A held key repeats into the base class and does not tap again.
        click();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}
