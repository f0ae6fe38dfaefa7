#pragma once

class QApplication;
class QWidget;
class AppRouter;

// The root of the app: theme, fonts, locale, the page table and the one window.
class PaperlaneApp
{
public:
    static constexpr const char *windowTitle = "Paperlane | All-In-One PDF Solution";

    // Fonts, locale, palette and base font for the whole application.
    static void applyTheme(QApplication &app);
    // The system's dialogs behind the injectable pickers and savers.
    static void installPlatformServices();
    // Gives every route whose page exists its builder.
    static void registerPages(AppRouter &router);
    // The main window, showing the router's pages; the caller owns it.
    static QWidget *createMainWindow(AppRouter &router);
};
