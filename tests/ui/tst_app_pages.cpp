/*
 * Drives the app's real page table through an AppRouter and, for the keyboard test, through the
 * main window built around it. Each test makes its own router and must call
 * PaperlaneApp::registerPages on it before navigating. Results are read back from the router: the
 * current location, and the current page's object name and properties, so the tests need no page
 * headers.
 */
#include "app/paperlane_app.h"
#include "router/app_router.h"
#include "services/pdf_editor/pdf_editor_session.h"

#include "support/keyboard_walk.h"

#include <QAbstractButton>
#include <QApplication>
#include <QShortcut>
#include <QtTest>

#include <memory>

// The app's page table as the running app uses it.
class TestAppPages : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs slots in the order they are declared, so this one reaches the editor before
    // another test in the process has opened it.
    void editorRouteResolvesTheSession()
    {
        AppRouter router;
        PaperlaneApp::registerPages(router);

        // A fresh process has no pending session: the empty editor.
        router.goNamed(QStringLiteral("edit"));
        QCOMPARE(router.currentPage()->objectName(), QStringLiteral("editPage"));
        QCOMPARE(router.currentPage()->property("sessionFileName").toString(), QString());

        const PdfEditorSession session{QStringLiteral("Report.pdf"), QByteArray("%PDF-1.4 fake"),
                                       PdfEditorToolMode::crop};
        router.goNamed(QStringLiteral("edit"), QVariant::fromValue(session));
        QCOMPARE(router.currentPage()->property("sessionFileName").toString(), QStringLiteral("Report.pdf"));

        // Coming back by the old path without a session re-opens the last one.
        router.goNamed(QStringLiteral("home"));
        // go() carries no session, so the file name can only come from what the earlier navigation
        // left behind.
        router.go(QStringLiteral("/edit-page"));
        QCOMPARE(router.currentLocation(), QStringLiteral("/edit"));
        QCOMPARE(router.currentPage()->property("sessionFileName").toString(), QStringLiteral("Report.pdf"));
    }

    void everyRouteBuildsAPage()
    {
        AppRouter router;
        PaperlaneApp::registerPages(router);
        for (const RouteRecord &route : AppRouter::routeTable()) {
            router.go(route.path);
            QVERIFY2(router.currentPage() != nullptr, qPrintable(route.path));
            QCOMPARE(router.currentLocation(), route.path);
            // A page pointer alone proves little, since an unknown location gets a page too.
            QVERIFY(router.currentPage()->objectName() != QLatin1String("notFoundPage"));
        }
    }

    // In the app's window the keyboard reaches the top bar first, on every
    // kind of shell page.
    void tabStartsAtTheTopBar_data()
    {
        QTest::addColumn<QString>("route");
        for (const char *route : {"home", "contact-us", "pricing", "explore-all-tools", "pdf-to-word"})
            QTest::newRow(route) << QString::fromLatin1(route);
    }
    void tabStartsAtTheTopBar()
    {
        QFETCH(QString, route);
        AppRouter router;
        PaperlaneApp::registerPages(router);
        // Declared after the router, so the window is destroyed first and never outlives the
        // router it was given.
        std::unique_ptr<QWidget> window(PaperlaneApp::createMainWindow(router));
        window->resize(1440, 900);
        router.goNamed(route);
        window->show();
        if (!activateForKeyboard(window.get()))
            QSKIP("the platform cannot activate windows");
        // Three Tabs end on navButton1, so a single Backtab lands on navButton0.
        const QStringList seen =
            tabThrough(window.get(), 3, [](QWidget *w) { return w ? w->objectName() : QStringLiteral("-"); });
        QCOMPARE(seen, (QStringList{"brandIcon", "navButton0", "navButton1"}));
        // Back to "Home", which Enter presses.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        auto *home = qobject_cast<QAbstractButton *>(QApplication::focusWidget());
        QVERIFY(home);
        QCOMPARE(home->objectName(), QStringLiteral("navButton0"));
        QSignalSpy pressed(home, &QAbstractButton::clicked);
        QTest::keyClick(home, Qt::Key_Return);
        QCOMPARE(pressed.size(), 1);

        auto *quit = window->findChild<QShortcut *>(QStringLiteral("quitShortcut"));
        QVERIFY(quit);
        // The standard key stands for each platform's own shortcut, so no key combination is
        // spelled out.
        QCOMPARE(quit->key(), QKeySequence(QKeySequence::Quit));
    }
};

QTEST_MAIN(TestAppPages)
#include "tst_app_pages.moc"
