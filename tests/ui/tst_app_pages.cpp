#include "app/paperlane_app.h"
#include "router/app_router.h"
#include "services/pdf_editor/pdf_editor_session.h"

#include <QApplication>
#include <QtTest>

// The app's page table as the running app uses it.
class TestAppPages : public QObject
{
    Q_OBJECT

private slots:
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
            QVERIFY(router.currentPage()->objectName() != QLatin1String("notFoundPage"));
        }
    }
};

QTEST_MAIN(TestAppPages)
#include "tst_app_pages.moc"
