// A file named on the command line goes where a drop of it would: a PDF to
// the editor, a document to its "… to PDF" page (whose conversion starts);
// anything else stays on the current page with a message.

#include "app/launch_file.h"
#include "app/paperlane_app.h"
#include "components/conversion_hero_section.h"
#include "core/app_messages.h"
#include "pages/convertion_pages/conversion_page.h"
#include "router/app_router.h"
#include "services/pdf_editor/pdf_editor_session.h"
#include "support/scripted_conversion_service.h"
#include "support/task_outcome.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// Runs openLaunchFile to its end for refused files, a PDF and a Word document, then reads back the
// router location, the posted messages or the stored editor session. Most cases use the private
// m_router; the PDF case passes appRouter() and looks at the location there.
class TestLaunchFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Reused from test to test, so its location survives a test; init() puts it back to "/" before
    // the next one starts.
    AppRouter m_router;
    QWidget m_window;

    // Writes into the one temporary directory the whole class shares. The "missing" row relies on
    // gone.pdf not being there, so no test may create that name.
    QString fileWith(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        return writeFileBytes(path, bytes) ? path : QString();
    }

private slots:
    void initTestCase()
    {
        PaperlaneApp::applyTheme(*qApp);
        // Both routers need the pages, since the tests below launch files into one or the other.
        PaperlaneApp::registerPages(m_router);
        PaperlaneApp::registerPages(appRouter());
    }

    // The refusal tests compare against this location to show that the router did not move.
    void init() { m_router.go(QStringLiteral("/")); }

    void refusedFilesLeaveAMessage_data()
    {
        QTest::addColumn<QString>("name");
        // With create false the path is formed but nothing is written, which is the only
        // difference between a missing file and an unsupported one here.
        QTest::addColumn<bool>("create");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << "gone.pdf" << false << LaunchMessages::notFound(QStringLiteral("gone.pdf"));
        QTest::newRow("unsupported") << "pages.zip" << true << LaunchMessages::unsupported(QStringLiteral("pages.zip"));
        QTest::newRow("no extension") << "README" << true << LaunchMessages::unsupported(QStringLiteral("README"));
    }
    void refusedFilesLeaveAMessage()
    {
        QFETCH(QString, name);
        QFETCH(bool, create);
        QFETCH(QString, message);
        const QString path = create ? fileWith(name, "bytes") : m_dir.filePath(name);
        // A spy records only what is emitted after it is built, so it has to stand before the
        // launch.
        QSignalSpy messages(&AppMessages::instance(), &AppMessages::messagePosted);
        QVERIFY(runTask(openLaunchFile(m_router, &m_window, path)).finished);
        // Exactly one message: a refusal may be neither silent nor reported twice.
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.at(0).at(0).toString(), message);
        QCOMPARE(messages.at(0).at(1).value<AppMessages::Kind>(), AppMessages::Kind::error);
        QCOMPARE(m_router.currentLocation(), QStringLiteral("/"));
    }

    void aFolderNamedLikeAPdfIsRefused()
    {
        // A directory with a .pdf name passes a check on the extension alone, so this shows that
        // the kind of entry is looked at too.
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("album.pdf")));
        QSignalSpy messages(&AppMessages::instance(), &AppMessages::messagePosted);
        QVERIFY(runTask(openLaunchFile(m_router, &m_window, m_dir.filePath(QStringLiteral("album.pdf")))).finished);
        QCOMPARE(messages.size(), 1);
        QCOMPARE(m_router.currentLocation(), QStringLiteral("/"));
    }

    void aPdfOpensInTheEditor()
    {
        const QByteArray bytes("%PDF-1.4 from the command line");
        const QString path = fileWith(QStringLiteral("Contract.pdf"), bytes);
        QVERIFY(runTask(openLaunchFile(appRouter(), &m_window, path)).finished);
        QCOMPARE(appRouter().currentLocation(), QStringLiteral("/edit"));
        // With where it came from: the save dialog starts in its folder.
        const PdfEditorSession expected{QStringLiteral("Contract.pdf"), bytes, PdfEditorToolMode::edit,
                                        QFileInfo(path).absoluteFilePath()};
        // The session is left in the store for the editor, so name, bytes, mode and absolute path
        // are compared there in one go.
        QCOMPARE(PdfEditorSessionStore::instance().pendingSession(), expected);
    }

    void aDocumentStartsItsConversion()
    {
        ScriptedConversionService service;
        QVERIFY(service.start());
        // Held replies keep the conversion unfinished, so isConverting() below can be observed
        // without racing the server.
        service.server.setHoldReplies(true);
        const QString path = fileWith(QStringLiteral("letter.docx"), "docx bytes");
        QVERIFY(runTask(openLaunchFile(m_router, &m_window, path)).finished);
        QCOMPARE(m_router.currentLocation(), QStringLiteral("/word-to-pdf"));
        auto *page = qobject_cast<ConversionPage *>(m_router.currentPage());
        QVERIFY(page);
        QVERIFY(page->hero()->isConverting());
        // The request arrives through the event loop some time after the page is shown, hence the
        // polling; requests() is read only once it is there.
        QTRY_COMPARE(service.server.heldCount(), 1);
        QCOMPARE(service.server.requests().first().path, QByteArray("/convert/docx-to-pdf"));
        QCOMPARE(service.server.requests().first().formParts().first().body, QByteArray("docx bytes"));
        // The reply is queued before the held request is let go, so that the request finds it when
        // it is answered.
        service.server.enqueue(TestHttpResponse::text(200, "%PDF converted"));
        service.server.releaseHeld();
        QTRY_VERIFY_WITH_TIMEOUT(page->hero()->result().has_value(), 10000);
    }
};

QTEST_MAIN(TestLaunchFile)
#include "tst_launch_file.moc"
