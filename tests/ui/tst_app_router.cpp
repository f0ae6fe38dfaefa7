/*
 * Exercises AppRouter through its public calls: navigate by path or name, then check the location,
 * state and page that result. Page builders set by the tests record what the router passes them or
 * label the pages they make. Unguarded navigations are checked straight after the call, while
 * leave guards and the deletion of old pages need the event loop and are polled with the QTRY
 * macros.
 */
#include "app/paperlane_app.h"
#include "router/app_router.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QtTest>

#include <qcoro/qcorofuture.h>

#include <memory>

namespace {

// Turns a future into the task type a leave guard returns. The future is taken by value, so it
// lives in the coroutine's frame while suspended.
QCoro::Task<bool> waitFor(QFuture<bool> answer)
{
    co_return co_await answer;
}

} // namespace

// Tests that navigate create their own router, so no location, guard or builder carries over. A
// function ending in _data supplies the rows for the test of the same name.
class TestAppRouter : public QObject
{
    Q_OBJECT

private slots:
    // A guarded page is left only once its guard says yes; while it asks,
    // other navigations are dropped, and the guard goes with its page.
    void theLeaveGuardHoldsTheNavigation()
    {
        AppRouter router;
        QWidget host;
        router.attach(&host);
        router.go(QStringLiteral("/"));
        QWidget *guarded = router.currentPage();
        // Shared between the test and the guard: the guard reads the promise through the pointer
        // each time it is asked, so replacing the promise later changes its next answer.
        auto answer = std::make_shared<QPromise<bool>>();
        int asked = 0;
        // The lambda is not a coroutine itself; it returns the task of waitFor, which needs none
        // of the captures once it is suspended.
        router.setLeaveGuard(guarded, [&asked, answer]() -> QCoro::Task<bool> {
            ++asked;
            return waitFor(answer->future());
        });

        answer->start();
        router.go(QStringLiteral("/blog"));
        router.go(QStringLiteral("/pricing")); // asked already: dropped
        QCOMPARE(asked, 1);
        QCOMPARE(router.currentPage(), guarded);
        QVERIFY(router.isAskingToLeave());
        answer->addResult(false);
        answer->finish();
        // The answer reaches the waiting guard through the event loop, so the end of the question
        // is polled for.
        QTRY_VERIFY(!router.isAskingToLeave());
        QCOMPARE(router.currentLocation(), QStringLiteral("/"));
        QCOMPARE(router.currentPage(), guarded); // "Cancel": still here

        *answer = QPromise<bool>();
        // A finished promise cannot be answered again, hence the fresh one. It is completed before
        // the navigation, so this also covers a guard whose answer is ready when asked.
        answer->start();
        answer->addResult(true);
        answer->finish();
        router.go(QStringLiteral("/blog"));
        QTRY_COMPARE(router.currentLocation(), QStringLiteral("/blog"));
        QCOMPARE(asked, 2);
        router.go(QStringLiteral("/pricing")); // the new page has no guard
        QCOMPARE(router.currentLocation(), QStringLiteral("/pricing"));
        QCOMPARE(asked, 2);
    }

    void routeTableHasEveryRouteInOrder()
    {
        const auto &table = AppRouter::routeTable();
        // The size and the positions below are pinned, so adding, removing or moving a route means
        // updating these numbers too.
        QCOMPARE(table.size(), 38);
        QCOMPARE(table.first().path, QStringLiteral("/"));
        QCOMPARE(table.first().name, QStringLiteral("home"));
        QCOMPARE(table.at(3).path, QStringLiteral("/image-to-pdf"));
        QCOMPARE(table.at(22).path, QStringLiteral("/img-to-text"));
        QCOMPARE(table.at(23).path, QStringLiteral("/ocr-pdf"));
        QCOMPARE(table.at(24).path, QStringLiteral("/pdf-edit"));
        QCOMPARE(table.at(28).path, QStringLiteral("/merge-pdf"));
        QCOMPARE(table.at(32).path, QStringLiteral("/unlock-pdf"));
        QCOMPARE(table.at(35).path, QStringLiteral("/edit"));
        QCOMPARE(table.last().path, QStringLiteral("/terms-and-conditions"));
        // Starts at 1 because the first route is the exception: its path is "/" but its name is
        // "home".
        for (int i = 1; i < table.size(); ++i)
            QCOMPARE(table.at(i).path, QLatin1Char('/') + table.at(i).name);
    }

    void redirect_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("expected");
        QTest::newRow("exact") << "/edit-page"
                               << "/edit";
        // From here on the location must come back unchanged: only the exact, case-sensitive path
        // is redirected, not longer paths or ones that merely share its beginning.
        QTest::newRow("longer path") << "/edit-page/2"
                                     << "/edit-page/2";
        QTest::newRow("other case") << "/Edit-Page"
                                    << "/Edit-Page";
        QTest::newRow("prefix only") << "/edit-pages"
                                     << "/edit-pages";
        QTest::newRow("other route") << "/pricing"
                                     << "/pricing";
    }
    void redirect()
    {
        QFETCH(QString, location);
        QFETCH(QString, expected);
        QCOMPARE(AppRouter::redirect(location), expected);
    }

    void nameAndPathShowTheSamePage()
    {
        AppRouter router;
        QWidget host;
        router.attach(&host);
        router.setPageBuilder(QStringLiteral("image-to-pdf"), [](const NavigationState &) {
            auto *page = new QLabel(QStringLiteral("image page"));
            page->setObjectName(QStringLiteral("imageToPdf"));
            return page;
        });

        router.goNamed(QStringLiteral("image-to-pdf"));
        QCOMPARE(router.currentLocation(), QStringLiteral("/image-to-pdf"));
        QCOMPARE(router.currentPage()->objectName(), QStringLiteral("imageToPdf"));
        // A QPointer becomes null when the page is deleted, which the last check relies on; a
        // plain pointer would dangle.
        QPointer<QWidget> first = router.currentPage();

        // Navigating to the route already shown still builds a new page.
        router.go(QStringLiteral("/image-to-pdf"));
        QCOMPARE(router.currentPage()->objectName(), QStringLiteral("imageToPdf"));
        // Replaced at once: the new page is shown, the old one goes away.
        QVERIFY(router.currentPage() != first);
        // Right after the call the old page is hidden but still exists; its deletion happens
        // later, in the event loop.
        QVERIFY(first && first->isHidden());
        QTRY_VERIFY(first.isNull());
    }

    void editPageRedirectBuildsTheEditor()
    {
        AppRouter router;
        QString builtFor;
        router.setPageBuilder(QStringLiteral("edit"), [&](const NavigationState &state) {
            builtFor = state.path;
            return new QWidget;
        });
        router.go(QStringLiteral("/edit-page"));
        // The builder sees the state after the redirect, so it is given "/edit" and not the
        // requested "/edit-page".
        QCOMPARE(builtFor, QStringLiteral("/edit"));
        QCOMPARE(router.currentState().name, QStringLiteral("edit"));
    }

    void extraValueReachesTheBuilder()
    {
        AppRouter router;
        QVariant seen;
        router.setPageBuilder(QStringLiteral("edit"), [&](const NavigationState &state) {
            seen = state.extra;
            return new QWidget;
        });
        router.goNamed(QStringLiteral("edit"), QVariant(42));
        QCOMPARE(seen.toInt(), 42);
        // Navigating again without a value must hand over an invalid QVariant, not the 42 left
        // from before.
        router.goNamed(QStringLiteral("edit"));
        QVERIFY(!seen.isValid());
    }

    void unknownLocationsShowNotFound_data()
    {
        QTest::addColumn<QString>("location");
        QTest::newRow("unknown") << "/nowhere";
        QTest::newRow("other case") << "/Pricing";
        QTest::newRow("nested") << "/pricing/extra";
    }
    void unknownLocationsShowNotFound()
    {
        QFETCH(QString, location);
        AppRouter router;
        router.go(location);
        QCOMPARE(router.currentPage()->objectName(), QStringLiteral("notFoundPage"));
        // An empty name marks a location that matched no route.
        QVERIFY(router.currentState().name.isEmpty());
    }

    void routesWithoutPagesShowAnInterimPage()
    {
        AppRouter router;
        // No builder is set for this route here, yet a page must still be shown.
        router.goNamed(QStringLiteral("blog"));
        QCOMPARE(router.currentLocation(), QStringLiteral("/blog"));
        QVERIFY(router.currentPage() != nullptr);
    }

    void windowHasTitleAndShowsRouterPages()
    {
        // Declared before the window so that it is destroyed after it, as the window is created
        // around this router.
        AppRouter router;
        std::unique_ptr<QWidget> window(PaperlaneApp::createMainWindow(router));
        QCOMPARE(window->windowTitle(), QStringLiteral("Paperlane | All-In-One PDF Solution"));
        router.go(QStringLiteral("/pricing"));
        // The test never calls attach(), so this shows that creating the window gives the router
        // its host.
        QVERIFY(window->isAncestorOf(router.currentPage()));
    }
};

// Supplies main() with the application object that widgets need; the moc include below is required
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestAppRouter)
#include "tst_app_router.moc"
