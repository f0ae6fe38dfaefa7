#include "util/keyboard_activation.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace {

class EnterActivation : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        auto *button = static_cast<QAbstractButton *>(watched);
        if (!button->isEnabled())
            return false;
        button->click();
        return true;
    }
};

} // namespace

void activateOnEnter(QAbstractButton *button)
{
    button->installEventFilter(new EnterActivation(button));
}
