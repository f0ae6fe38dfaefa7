#include "app/paperlane_app.h"
#include "router/app_router.h"

#include <QApplication>
#include <QWidget>

#include <memory>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    PaperlaneApp::applyTheme(app);
    PaperlaneApp::installPlatformServices();
    AppRouter &router = appRouter();
    PaperlaneApp::registerPages(router);
    std::unique_ptr<QWidget> window(PaperlaneApp::createMainWindow(router));
    router.go(QStringLiteral("/"));
    window->show();
    return app.exec();
}
