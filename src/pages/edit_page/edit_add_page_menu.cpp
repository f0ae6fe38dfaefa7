/*
 * Builds the add-page menu, connects its two entries to the editor controller and opens it without
 * waiting for a choice.
 */
#include "pages/edit_page/edit_add_page_menu.h"

#include "controllers/pdf_editor_controller.h"
#include "util/ui_style.h"

#include <QMenu>
#include <QPointer>

QMenu *showEditAddPageMenu(PdfEditorController *editor, QWidget *anchor, QPoint globalTopLeft)
{
    auto *menu = new QMenu(anchor);
    menu->setObjectName(QStringLiteral("editAddPageMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setFont(UiStyle::font(14));
    menu->setStyleSheet(QStringLiteral("QMenu { background: white; border: 1px solid #E0E0E0; padding: 6px 0; }"
                                       "QMenu::item { padding: 8px 20px 8px 12px; color: #333333; }"
                                       "QMenu::item:selected { background: rgba(237, 27, 36, 20); }"));
    // Without an anchor the icons are drawn for a pixel ratio of 1.
    const double dpr = anchor ? anchor->devicePixelRatioF() : 1.0;
    // The menu can outlive the editor, so the handlers test this guard before calling it. As the
    // context object of both connections, `editor` must not be null.
    QPointer<PdfEditorController> guard = editor;
    QAction *document =
        menu->addAction(QIcon(UiStyle::symbolPixmap(QStringLiteral("upload_file"), 20, QColor(0x6E6E6E), dpr)),
                        QStringLiteral("Add Document"));
    document->setData(QStringLiteral("document"));
    QObject::connect(document, &QAction::triggered, editor, [guard] {
        if (guard)
            guard->onAddDocument();
    });
    QAction *blank =
        menu->addAction(QIcon(UiStyle::symbolPixmap(QStringLiteral("insert_drive_file"), 20, QColor(0x6E6E6E), dpr)),
                        QStringLiteral("Add Blank Page"));
    blank->setData(QStringLiteral("blank"));
    QObject::connect(blank, &QAction::triggered, editor, [guard] {
        if (guard)
            guard->onAddBlankPage();
    });
    // popup() returns at once, unlike exec(), so the caller gets the menu while it is open and
    // must not keep the plain pointer beyond its closing.
    menu->popup(globalTopLeft);
    return menu;
}
