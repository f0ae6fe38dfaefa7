/*
 * Adds Enter and Return to buttons and remembers why a widget last got the focus. Event filters
 * write the reason into a dynamic property of the widget, and showsFocusRing reads it back when
 * the widget paints. A widget therefore needs one of the two installers before its ring can
 * appear.
 */
#include "util/keyboard_activation.h"

#include <QAbstractButton>
#include <QFocusEvent>
#include <QKeyEvent>

namespace {

const char *const focusReasonProperty = "plFocusReason";

class FocusReasonTracker : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn)
            watched->setProperty(focusReasonProperty, int(static_cast<QFocusEvent *>(event)->reason()));
        return false;
    }
};

class EnterActivation : public FocusReasonTracker
{
public:
    using FocusReasonTracker::FocusReasonTracker;

protected:
    // The base filter runs first so that focus is recorded for these buttons too. The cast below
    // relies on activateOnEnter being the one place that installs this filter.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        FocusReasonTracker::eventFilter(watched, event);
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        auto *button = static_cast<QAbstractButton *>(watched);
        // On a disabled button the key is not consumed and travels on as usual.
        if (!button->isEnabled())
            return false;
        button->click();
        return true;
    }
};

} // namespace

void activateOnEnter(QAbstractButton *button)
{
    // The button is the filter's parent, so the two are destroyed together.
    button->installEventFilter(new EnterActivation(button));
}

void trackFocusReason(QWidget *widget)
{
    widget->installEventFilter(new FocusReasonTracker(widget));
}

bool showsFocusRing(const QWidget *widget)
{
    if (!widget->hasFocus())
        return false;
    // A missing property converts to 0, which is Qt::MouseFocusReason, so an untracked widget
    // shows no ring.
    const int reason = widget->property(focusReasonProperty).toInt();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason;
}
