#include "app/launch_file.h"
#include "app/paperlane_app.h"
#include "router/app_router.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QWidget>

#include <cstring>
#include <memory>

namespace {

void describeOptions(QCommandLineParser &parser)
{
    parser.setApplicationDescription(QStringLiteral(
        "Converts documents to and from PDF and edits PDF files.\n"
        "A PDF opens in the editor; a Word, Excel, PowerPoint, image or text file is converted to PDF."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("The file to open."), QStringLiteral("[file]"));
}

// Help and version are answered without a window, so that they work where
// no display is (a terminal over SSH, a package check).
bool asksOnlyForText(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        for (const char *option : {"-h", "--help", "--help-all", "-v", "--version"}) {
            if (std::strcmp(argv[i], option) == 0)
                return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    if (asksOnlyForText(argc, argv)) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationVersion(QStringLiteral(PAPERLANE_VERSION));
        QCommandLineParser parser;
        describeOptions(parser);
        parser.process(app); // prints and exits
        return 0;
    }

    QApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(PAPERLANE_VERSION));
    // Lets the desktop match the window to the installed launcher and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("app.paperlane.Paperlane"));
    QCommandLineParser parser;
    describeOptions(parser);
    parser.process(app);

    PaperlaneApp::applyTheme(app);
    PaperlaneApp::installPlatformServices();
    AppRouter &router = appRouter();
    PaperlaneApp::registerPages(router);
    std::unique_ptr<QWidget> window(PaperlaneApp::createMainWindow(router));
    router.go(QStringLiteral("/"));
    window->show();
    // Only the first file is opened: the window shows one page at a time.
    if (!parser.positionalArguments().isEmpty())
        openLaunchFile(router, window.get(), parser.positionalArguments().constFirst());
    return app.exec();
}
