#include "app/paperlane_app.h"

#include "assets/bundled_fonts.h"
#include "core/app_theme.h"
#include "router/app_router.h"

#include <QApplication>
#include <QLocale>
#include <QVBoxLayout>
#include <QWidget>

void PaperlaneApp::applyTheme(QApplication &app)
{
    registerBundledFonts();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const AppThemeData theme = AppTheme::themeData();
    app.setPalette(theme.palette());
    app.setFont(theme.baseFont());
    app.setApplicationDisplayName(QString::fromLatin1(windowTitle));
}

void PaperlaneApp::registerPages(AppRouter &router)
{
    Q_UNUSED(router);
}

QWidget *PaperlaneApp::createMainWindow(AppRouter &router)
{
    auto *window = new QWidget;
    window->setObjectName(QStringLiteral("mainWindow"));
    window->setWindowTitle(QString::fromLatin1(windowTitle));
    window->resize(1440, 900);
    window->setMinimumSize(360, 480);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *host = new QWidget(window);
    host->setObjectName(QStringLiteral("routerHost"));
    layout->addWidget(host);
    router.attach(host);
    return window;
}
