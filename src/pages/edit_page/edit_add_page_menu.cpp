/*
 * Builds a short-lived menu whose entries copy the text and enabled state of the editor's actions
 * once, at opening, and trigger those actions when chosen.
 */
#include "pages/edit_page/edit_add_page_menu.h"

#include "controllers/pdf_editor_actions.h"
#include "pages/edit_page/edit_action_binding.h"
#include "util/ui_style.h"

#include <QAction>
#include <QMenu>

QMenu *showEditAddPageMenu(QWidget *anchor, QPoint globalTopLeft)
{
    PdfEditorActions *actions = editActionsFor(anchor);
    if (!actions)
        return nullptr;
    auto *menu = new QMenu(anchor);
    menu->setObjectName(QStringLiteral("editAddPageMenu"));
    // Without this, each closed menu would live on as a child of the anchor until the anchor
    // itself went.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setFont(UiStyle::font(14));
    menu->setStyleSheet(QStringLiteral("QMenu { background: white; border: 1px solid #E0E0E0; padding: 6px 0; }"
                                       "QMenu::item { padding: 8px 20px 8px 12px; color: #333333; }"
                                       "QMenu::item:selected { background: rgba(237, 27, 36, 20); }"));
    const double dpr = anchor->devicePixelRatioF();
    // The menu's entries are its own (with the menu's icons); they run the
    // screen's actions.
    const auto entry = [&](const QString &symbol, QAction *action, const QString &data) {
        QAction *item =
            menu->addAction(QIcon(UiStyle::symbolPixmap(symbol, 20, QColor(0x6E6E6E), dpr)), action->text());
        // Tells the entries apart by a fixed key, whatever text the action carries.
        item->setData(data);
        item->setEnabled(action->isEnabled());
        QObject::connect(item, &QAction::triggered, action, &QAction::trigger);
    };
    entry(QStringLiteral("upload_file"), actions->addPdf(), QStringLiteral("document"));
    entry(QStringLiteral("insert_drive_file"), actions->addBlankPage(), QStringLiteral("blank"));
    // Unlike exec(), popup() returns at once, so the caller receives a menu that is still open;
    // the pointer dangles after closing, so hold it in a QPointer.
    menu->popup(globalTopLeft);
    return menu;
}
