/*
 * Opens a file given by its path, in the PDF editor or on a conversion page. Existence, kind and
 * readability are checked in turn, and the first failure shows a message and ends the task. The
 * editor receives the file already loaded; a conversion page receives its address as if it had
 * been dropped there.
 */
#include "app/launch_file.h"

#include "components/conversion_hero_section.h"
#include "components/dotted_border_container.h"
#include "core/app_messages.h"
#include "core/launch_target.h"
#include "navigation/pdf_editor_navigation.h"
#include "pages/convertion_pages/conversion_page.h"
#include "router/app_router.h"
#include "services/conversion/file_picking.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>
#include <QWidget>

namespace LaunchMessages {

QString notFound(const QString &name)
{
    return QStringLiteral("%1 could not be found.").arg(name);
}

QString unreadable(const QString &name)
{
    return QStringLiteral("%1 could not be read. Check that the file is there and that you may open it.").arg(name);
}

QString unsupported(const QString &name)
{
    return QStringLiteral("%1 cannot be opened here. Open a PDF, Word, Excel, PowerPoint, image or text file.")
        .arg(name);
}

} // namespace LaunchMessages

namespace {

bool canOpen(const QString &path)
{
    // Really opens the file, which also covers access rules that permission flags do not show; it
    // is closed again on return.
    QFile file(path);
    return file.open(QIODevice::ReadOnly);
}

} // namespace

QCoro::Task<> openLaunchFile(AppRouter &router, QWidget *window, QString path)
{
    const QFileInfo info(path);
    // A path ending in a slash has an empty file name, so the whole path stands in for it in
    // messages.
    const QString name = info.fileName().isEmpty() ? path : info.fileName();
    if (!info.exists()) {
        AppMessages::showError(LaunchMessages::notFound(name));
        co_return;
    }
    const LaunchTarget target = launchTargetFor(path);
    // A folder is refused whatever target its path was given, so one named "a.pdf" goes no
    // further.
    if (target.kind == LaunchTarget::Kind::unsupported || info.isDir()) {
        AppMessages::showError(LaunchMessages::unsupported(name));
        co_return;
    }
    if (!canOpen(path)) {
        AppMessages::showError(LaunchMessages::unreadable(name));
        co_return;
    }

    const QString absolute = info.absoluteFilePath();
    if (target.kind == LaunchTarget::Kind::editor) {
        // The window may be destroyed while the load is awaited. The guard then turns null, where
        // the plain pointer would dangle.
        QPointer<QWidget> guard(window);
        PickedFile file;
        file.name = info.fileName();
        file.size = info.size();
        file.path = absolute;
        PickedFile loaded;
        bool read = true;
        try {
            loaded = co_await loadChosenFile(file);
        } catch (...) {
            // Only noted here, so that the window is checked before either outcome is shown.
            read = false;
        }
        if (!guard)
            co_return;
        if (!read) {
            AppMessages::showError(LaunchMessages::unreadable(name));
            co_return;
        }
        openPdfEditor(window, loaded, PdfEditorToolMode::edit);
        co_return;
    }

    router.goNamed(target.route);
    // Read after the navigation, since the page wanted is the one the router now shows. The cast
    // gives null for any other type of page.
    auto *page = qobject_cast<ConversionPage *>(router.currentPage());
    if (!page) {
        AppMessages::showError(LaunchMessages::unsupported(name));
        co_return;
    }
    QList<QUrl> items;
    items.append(QUrl::fromLocalFile(absolute));
    co_await page->hero()->panel()->handleDragDone(items);
}
