/*
 * Asks for a new file name in an overlay that covers the window, while the caller waits in a
 * coroutine. show() creates the dialog and suspends; submit() and dismiss() both end in finish(),
 * which stores the result, hides the dialog and emits finished(). That signal wakes show() through
 * a latch, and show() then copies the result and schedules the dialog's deletion. If the window is
 * destroyed first, the destroyed signal wakes it instead and the caller gets no name.
 */
#include "pages/edit_page/settings/rename_file_dialog.h"

#include "components/custom_button.h"
#include "components/soft_shadow.h"
#include "core/app_colors.h"
#include "util/card_frame.h"
#include "util/ui_style.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <qcoro/qcorosignal.h>

#include <memory>

namespace {

constexpr int cardRadius = 16;
constexpr int windowMargin = 16;

} // namespace

// Outlives a dialog that dies with its window, so that the waiting caller
// always hears that the dialog has ended.
class RenameFileDialogLatch : public QObject
{
    Q_OBJECT
signals:
    // Relays both the dialog's finished() and its destroyed(), so show() needs to wait for one
    // signal only.
    void done();
};

// The window must not be null: it becomes the parent, is watched for resizing and supplies the
// geometry.
RenameFileDialog::RenameFileDialog(const QString &name, QWidget *window) : QWidget(window)
{
    setObjectName(QStringLiteral("renameFileDialog"));
    // Without this, mouse events the dialog leaves unaccepted would travel on to the window
    // underneath.
    setAttribute(Qt::WA_NoMousePropagation);

    m_card = new CardFrame(CardFrame::Style{Qt::white, Qt::transparent, cardRadius, 0}, this);
    m_card->setObjectName(QStringLiteral("renameFileCard"));
    auto *column = new QVBoxLayout(m_card);
    column->setContentsMargins(28, 28, 28, 24);
    column->setSpacing(0);

    auto *picture = new QLabel(m_card);
    picture->setAlignment(Qt::AlignCenter);
    picture->setPixmap(UiStyle::assetOrPlaceholder(QStringLiteral("assets/icons/edit_pencil_icon.png"), QSize(56, 56),
                                                   devicePixelRatioF(), QStringLiteral("edit")));
    column->addWidget(picture);
    column->addSpacing(14);

    auto *title = new QLabel(QStringLiteral("Rename File"), m_card);
    title->setObjectName(QStringLiteral("renameFileTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setFont(UiStyle::font(20, 700));
    title->setStyleSheet(QStringLiteral("color: #1B1B1B;"));
    column->addWidget(title);
    column->addSpacing(18);

    m_field = new QLineEdit(name, m_card);
    m_field->setObjectName(QStringLiteral("renameFileField"));
    m_field->setFont(UiStyle::font(15));
    m_field->setMinimumHeight(44);
    m_field->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid #DADADA; border-radius: 10px;"
                                          " padding: 0 12px; background: white; color: #1B1B1B; }"
                                          "QLineEdit:focus { border: 1.5px solid #ED1B24; }"));
    connect(m_field, &QLineEdit::returnPressed, this, &RenameFileDialog::submit);
    column->addWidget(m_field);
    column->addSpacing(22);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    CustomButton::Config cancel;
    cancel.label = QStringLiteral("Cancel");
    cancel.variant = CustomButtonVariant::outlined;
    cancel.fontSize = 15;
    cancel.verticalPadding = 12;
    m_cancel = new CustomButton(
        cancel, [this] { dismiss(); }, m_card);
    m_cancel->setObjectName(QStringLiteral("renameFileCancel"));
    // Copied from the cancel button so that both keep the same font size and padding.
    CustomButton::Config rename = cancel;
    rename.label = QStringLiteral("Rename");
    rename.variant = CustomButtonVariant::filled;
    m_rename = new CustomButton(
        rename, [this] { submit(); }, m_card);
    m_rename->setObjectName(QStringLiteral("renameFileSubmit"));
    m_cancel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_rename->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    buttons->addWidget(m_cancel, 1);
    buttons->addWidget(m_rename, 1);
    column->addLayout(buttons);

    // A child widget is not resized along with its parent, so the dialog watches the window's
    // resize events. The first placement has to be made by hand, since no such event may follow.
    window->installEventFilter(this);
    place();
}

RenameFileDialog *RenameFileDialog::openOn(QWidget *window)
{
    if (!window)
        return nullptr;
    for (RenameFileDialog *dialog : window->findChildren<RenameFileDialog *>(Qt::FindDirectChildrenOnly)) {
        // A finished dialog stays a child of the window until its deferred deletion runs, so it
        // has to be skipped.
        if (!dialog->isFinished())
            return dialog;
    }
    return nullptr;
}

QCoro::Task<std::optional<QString>> RenameFileDialog::show(QWidget *context, QString name)
{
    QWidget *window = context ? context->window() : nullptr;
    if (!window)
        co_return std::nullopt;
    // Owned by the coroutine, so it survives the wait even when the dialog does not. Its
    // connections end with it, so the dialog's later deletion signals nobody.
    auto latch = std::make_unique<RenameFileDialogLatch>();
    // Turns null by itself when the window takes the dialog down with it.
    QPointer<RenameFileDialog> dialog = new RenameFileDialog(name, window);
    connect(dialog, &RenameFileDialog::finished, latch.get(), &RenameFileDialogLatch::done);
    // Queued: the wait must not resume inside the dialog's destructor.
    connect(dialog, &QObject::destroyed, latch.get(), &RenameFileDialogLatch::done, Qt::QueuedConnection);
    // Qualified because the static show() hides the inherited one.
    dialog->QWidget::show();
    dialog->raise();
    // With the whole name selected, typing replaces it at once.
    dialog->m_field->selectAll();
    dialog->m_field->setFocus(Qt::PopupFocusReason);

    co_await qCoro(latch.get(), &RenameFileDialogLatch::done);
    if (!dialog)
        co_return std::nullopt;
    const std::optional<QString> result = dialog->result();
    // The wait may resume while finish() is still emitting, so deletion is left to the event loop.
    // The result was copied beforehand.
    dialog->deleteLater();
    co_return std::optional<QString>(result);
}

void RenameFileDialog::submit()
{
    // "  Report " is accepted as "Report", while a field of spaces only leaves the dialog open and
    // returns the focus to it.
    const QString text = m_field->text().trimmed();
    if (text.isEmpty()) {
        m_field->setFocus();
        return;
    }
    finish(text);
}

void RenameFileDialog::dismiss()
{
    finish(std::nullopt);
}

// The first call wins: a later submit or dismissal neither changes the result nor emits again. The
// state is stored before the signal goes out, so listeners can read result() straight away.
void RenameFileDialog::finish(std::optional<QString> result)
{
    if (m_finished)
        return;
    m_finished = true;
    m_result = std::move(result);
    hide();
    emit finished();
}

void RenameFileDialog::place()
{
    QWidget *host = parentWidget();
    setGeometry(host->rect());
    // A 1000 px window gives the full 420 px, a 400 px window gives 400 - 32 = 368, and a window
    // narrower than the margins gives 0 instead of a negative width.
    const int width = std::min(maxCardWidth, std::max(0, host->width() - 2 * windowMargin));
    // heightForWidth() returns -1 when nothing in the layout depends on the width; the size hint
    // is used then.
    const int height = m_card->layout()->heightForWidth(width) > 0 ? m_card->layout()->heightForWidth(width)
                                                                   : m_card->sizeHint().height();
    // In a window too short for the card, the top stays at 16 px and the card runs off the bottom,
    // so the title side remains visible.
    m_card->setGeometry((host->width() - width) / 2, std::max(windowMargin, (host->height() - height) / 2), width,
                        height);
}

bool RenameFileDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    // The resize is only observed; the window still handles it.
    return QWidget::eventFilter(watched, event);
}

void RenameFileDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor(0, 0, 0, 0x73));
    paintSoftShadow(painter, QRectF(m_card->geometry()), cardRadius, QColor::fromRgba(0x29000000), QPointF(0, 10), 30,
                    devicePixelRatioF());
}

void RenameFileDialog::mousePressEvent(QMouseEvent *event)
{
    // The card's geometry and the event position are both in the dialog's coordinates. A press on
    // the card's own background that reaches this handler is swallowed without closing anything.
    if (!m_card->geometry().contains(event->position().toPoint()))
        dismiss();
    event->accept();
}

void RenameFileDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        dismiss();
        return;
    }
    QWidget::keyPressEvent(event);
}

#include "rename_file_dialog.moc"
