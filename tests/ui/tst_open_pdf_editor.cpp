/*
 * Checks what openPdfEditor() does with a picked file: one without content leaves router and
 * stored session as they were and posts an error, a readable one is stored and carried to the
 * editor route. The tests use the application-wide router, message hub and session store, so
 * init() resets the location first. A stub page builder for "edit" records the navigation state it
 * is given, which shows whether the editor was built and with what data.
 */
#include "core/app_messages.h"
#include "navigation/pdf_editor_navigation.h"
#include "router/app_router.h"
#include "services/pdf_editor/pdf_editor_session.h"

#include <QApplication>
#include <QSignalSpy>
#include <QtTest>

class TestOpenPdfEditor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A bare widget stands in for the editor page, so only the navigation is tested. The
        // builder writes to this object's m_editState each time the route is built.
        appRouter().setPageBuilder(QStringLiteral("edit"), [this](const NavigationState &state) {
            m_editState = state;
            return new QWidget;
        });
    }

    void init()
    {
        // An empty state before each row means that any path found in it afterwards was put there
        // by that row's own navigation.
        m_editState = {};
        appRouter().go(QStringLiteral("/pdf-crop"));
    }

    void fileWithoutBytesStaysWithAMessage_data()
    {
        QTest::addColumn<std::optional<QByteArray>>("bytes");
        // A file that was read but holds nothing and a file that was never read are different
        // values, and both must be refused alike.
        QTest::newRow("empty bytes") << std::optional<QByteArray>(QByteArray());
        QTest::newRow("no bytes") << std::optional<QByteArray>();
    }
    void fileWithoutBytesStaysWithAMessage()
    {
        QFETCH(std::optional<QByteArray>, bytes);
        const PdfEditorSession earlier{QStringLiteral("earlier.pdf"), QByteArray("%PDF-1"), PdfEditorToolMode::sign};
        // Put in place beforehand so that the test can tell "left alone" from "cleared": after the
        // refusal it must still be this one.
        PdfEditorSessionStore::instance().setPendingSession(earlier);
        QSignalSpy messages(&AppMessages::instance(), &AppMessages::messagePosted);
        QWidget page;

        openPdfEditor(&page, PickedFile{QStringLiteral("x.pdf"), 0, std::nullopt, bytes}, PdfEditorToolMode::crop);

        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.at(0).at(0).toString(), QStringLiteral("Could not read the PDF file. Please try again."));
        QCOMPARE(messages.at(0).at(1).value<AppMessages::Kind>(), AppMessages::Kind::error);
        QCOMPARE(PdfEditorSessionStore::instance().pendingSession(), earlier);
        QCOMPARE(appRouter().currentLocation(), QStringLiteral("/pdf-crop"));
        // The builder was never called, so the editor was not even opened for a moment.
        QVERIFY(m_editState.path.isEmpty());
    }

    void pickedPdfOpensTheEditor()
    {
        QSignalSpy messages(&AppMessages::instance(), &AppMessages::messagePosted);
        QWidget page;
        const QByteArray bytes("%PDF-1.4 picked");
        openPdfEditor(
            &page, PickedFile{QStringLiteral("Scan 01.pdf"), bytes.size(), QStringLiteral("/tmp/Scan 01.pdf"), bytes},
            PdfEditorToolMode::rotate);

        const PdfEditorSession expected{QStringLiteral("Scan 01.pdf"), bytes, PdfEditorToolMode::rotate,
                                        QStringLiteral("/tmp/Scan 01.pdf")};
        QCOMPARE(messages.size(), 0);
        QCOMPARE(appRouter().currentLocation(), QStringLiteral("/edit"));
        QCOMPARE(m_editState.name, QStringLiteral("edit"));
        // The same session travels twice, in the navigation state and in the store, and the two
        // must agree.
        QCOMPARE(m_editState.extra.value<PdfEditorSession>(), expected);
        QCOMPARE(PdfEditorSessionStore::instance().pendingSession(), expected);
        // The session shares the picked bytes rather than copying them.
        QCOMPARE(m_editState.extra.value<PdfEditorSession>().bytes.constData(), bytes.constData());
    }

private:
    NavigationState m_editState;
};

QTEST_MAIN(TestOpenPdfEditor)
#include "tst_open_pdf_editor.moc"
