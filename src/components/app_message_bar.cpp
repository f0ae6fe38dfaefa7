/*
 * Shows messages posted through the shared AppMessages object in a bar near the bottom of its
 * parent window, until a single-shot timer hides it. Each message restarts the timer and places
 * the bar anew. While visible, the bar also follows the window's size and stacking through an
 * event filter, and it moves up to clear widgets flagged with keepClear().
 */
#include "components/app_message_bar.h"

#include "core/app_colors.h"
#include "util/ui_style.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include <algorithm>

AppMessageBar::AppMessageBar(QWidget *window) : QWidget(window)
{
    setObjectName(QStringLiteral("appMessageBar"));
    // Clicks pass through to the page beneath the bar.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(24, 14, 24, 14);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("appMessageText"));
    m_label->setWordWrap(true);
    m_label->setFont(UiStyle::font(14, 500));
    m_label->setStyleSheet(QStringLiteral("color: white;"));
    layout->addWidget(m_label);

    m_timer.setSingleShot(true);
    m_timer.setInterval(displayMs);
    connect(&m_timer, &QTimer::timeout, this, &QWidget::hide);
    connect(&AppMessages::instance(), &AppMessages::messagePosted, this,
            [this](const QString &text, AppMessages::Kind kind) { showMessage(text, kind); });
    if (window)
        window->installEventFilter(this);
    // Hidden explicitly, or showing the window would also show the bar with no message in it.
    hide();
}

QString AppMessageBar::text() const
{
    return m_label->text();
}

void AppMessageBar::showMessage(const QString &text, AppMessages::Kind kind)
{
    // A new message replaces the shown one and gets its own 4 seconds.
    m_kind = kind;
    m_label->setText(text);
    // Comes after the text is set, because the height depends on how that text wraps.
    place();
    show();
    raise();
    update();
    m_timer.start();
}

void AppMessageBar::keepClear(QWidget *widget)
{
    // Only sets a flag that place() reads; a bar already showing does not move until it is next
    // placed.
    widget->setProperty(keepClearProperty, true);
}

void AppMessageBar::place()
{
    QWidget *window = parentWidget();
    if (!window)
        return;
    // The outer limit caps the width in wide windows; the inner one keeps it from going negative
    // in very narrow ones.
    const int w = std::min(maximumWidth, std::max(0, window->width() - 2 * margin));
    const int h = std::max(48, layout()->heightForWidth(w));
    QRect bar((window->width() - w) / 2, window->height() - margin - h, w, h);
    // What must stay visible, as rectangles of the window, lowest first:
    // rising above one may bring the bar onto the next.
    QList<QRect> clear;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        // isVisibleTo() ignores whether the window itself is shown, so flagged widgets count even
        // before it appears.
        if (widget != this && widget->property(keepClearProperty).toBool() && widget->isVisibleTo(window))
            clear.append(QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()));
    }
    std::sort(clear.begin(), clear.end(), [](const QRect &a, const QRect &b) { return a.bottom() > b.bottom(); });
    for (const QRect &keep : std::as_const(clear)) {
        // Moves the bar without resizing it, leaving half a margin above the widget. Since it only
        // rises, widgets further down need no second look.
        if (bar.intersects(keep))
            bar.moveBottom(keep.top() - margin / 2);
    }
    setGeometry(bar);
}

// Only watches: events still go on to the window. Nothing is done while hidden, as showMessage()
// places and raises the bar itself.
bool AppMessageBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        place();
    if (watched == parentWidget() && event->type() == QEvent::ChildAdded && isVisible())
        raise(); // pages added later must not cover the bar
    return QWidget::eventFilter(watched, event);
}

void AppMessageBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_kind == AppMessages::Kind::error ? QColor(AppColors::brandRed) : QColor(0x32, 0x32, 0x32));
    p.drawRoundedRect(QRectF(rect()), 8, 8);
}
