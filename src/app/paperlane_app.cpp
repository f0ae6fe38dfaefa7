#include "app/paperlane_app.h"

#include "app/window_close_guard.h"
#include "assets/bundled_fonts.h"
#include "components/app_message_bar.h"
#include "core/app_theme.h"
#include "pages/contact_us/contact_us_page.h"
#include "pages/convertion_pages/conversion_pages.h"
#include "pages/edit_page/edit_page.h"
#include "pages/interim/interim_page.h"
#include "pages/pdf_local_tools/pdf_local_tool_pages.h"
#include "pages/pdf_tools/pdf_tool_pages.h"
#include "pages/site_pages.h"
#include "router/app_router.h"
#include "services/pdf_editor/pdf_editor_session.h"
#include "services/ui/native_file_picker.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWidget>

void PaperlaneApp::applyTheme(QApplication &app)
{
    // Comes before the base font is set, so that the bundled families are already known when text
    // is first laid out.
    registerBundledFonts();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const AppThemeData theme = AppTheme::themeData();
    app.setPalette(theme.palette());
    app.setFont(theme.baseFont());
    app.setApplicationDisplayName(QString::fromLatin1(windowTitle));
}

void PaperlaneApp::installPlatformServices()
{
    // Pickers ask through an injectable dialog; the running app uses the system's.
    installNativeFileDialog();
}

void PaperlaneApp::registerPages(AppRouter &router)
{
    // Until a route has its own page it shows a framed notice naming it.
    for (const RouteRecord &route : AppRouter::routeTable()) {
        router.setPageBuilder(route.name, [name = route.name, path = route.path](const NavigationState &) {
            return makeFramedInterimPage(name, path);
        });
    }
    registerConversionPages(router);
    registerPdfToolPages(router);
    registerPdfLocalToolPages(router);
    registerContentPages(router);
    router.setPageBuilder(QStringLiteral("contact-us"), [](const NavigationState &) { return makeContactUsPage(); });
    router.setPageBuilder(QStringLiteral("edit"), [](const NavigationState &state) {
        return new EditPage(resolvePdfEditorSession(state.extra));
    });
}

QWidget *PaperlaneApp::createMainWindow(AppRouter &router)
{
    auto *window = new QWidget;
    window->setObjectName(QStringLiteral("mainWindow"));
    window->setWindowTitle(QString::fromLatin1(windowTitle));
    window->setWindowIcon(QIcon(QStringLiteral(":/assets/icons/app_icon.svg")));
    // The designed size, shrunk to what the screen offers so that no part of
    // the page starts off-screen.
    QSize size(1440, 900);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size());
    window->resize(size);
    window->setMinimumSize(360, 480);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *host = new QWidget(window);
    host->setObjectName(QStringLiteral("routerHost"));
    layout->addWidget(host);
    router.attach(host);
    new AppMessageBar(window);
    // Closing and quitting ask the page first (the editor's unsaved changes).
    new WindowCloseGuard(window, router);
    // The platform's Quit key; the window has no menu bar to carry it.
    auto *quit = new QShortcut(QKeySequence::Quit, window);
    quit->setObjectName(QStringLiteral("quitShortcut"));
    quit->setContext(Qt::ApplicationShortcut);
    // Quitting is closing the one window (the app ends with its last window),
    // so it asks the page first like any close.
    QObject::connect(quit, &QShortcut::activated, window, &QWidget::close);
    return window;
}
