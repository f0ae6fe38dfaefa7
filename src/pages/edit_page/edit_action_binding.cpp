/*
 * A button mirrors its action through the action's changed signal, and a view finds its actions by
 * climbing its parents to the EditPage.
 */
#include "pages/edit_page/edit_action_binding.h"

#include "pages/edit_page/edit_page.h"

#include <QAbstractButton>
#include <QAction>

void bindButtonToAction(QAbstractButton *button, QAction *action, std::function<void(bool)> showChecked)
{
    if (!button || !action)
        return;
    QObject::connect(button, &QAbstractButton::clicked, action, [action] { action->trigger(); });
    const auto follow = [button, action, showChecked] {
        button->setEnabled(action->isEnabled());
        // "Undo Turn page 2", or plain "Undo" once there is nothing to undo.
        button->setToolTip(action->toolTip());
        if (showChecked)
            showChecked(action->isChecked());
    };
    // The button is the connection's context, so the lambda can't run on a deleted button. The
    // direct call below sets the first state, before any change is signalled.
    QObject::connect(action, &QAction::changed, button, follow);
    follow();
}

PdfEditorActions *editActionsFor(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (const auto *page = qobject_cast<const EditPage *>(w))
            return page->actions();
    }
    return nullptr;
}
