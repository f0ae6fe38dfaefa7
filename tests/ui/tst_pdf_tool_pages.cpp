/*
 * Checks the pages that lead into the PDF editor: their texts, the drop that opens the editor in
 * the right tool, the warning for other files and the size of the drop card. Most cases go to a
 * route on the shared router, drop a file on the hero's card and then look at where the router
 * went. The builder for the "edit" route is set here so that it records the navigation state and
 * remembers the editor it made. The router and its host widget live through the whole run, so a
 * case that uses them starts by going to its own route. The card geometry case needs no router and
 * builds a hero section in a window of its own.
 */
#include "components/dotted_border_container.h"
#include "components/select_file_button.h"
#include "components/sticky_topbar_scroll_view.h"
#include "controllers/pdf_editor_controller.h"
#include "pages/edit_page/edit_page.h"
#include "pages/pdf_tools/pdf_tool_hero_section.h"
#include "pages/pdf_tools/pdf_tool_pages.h"
#include "router/app_router.h"
#include "services/pdf_editor/pdf_editor_session.h"
#include "support/drop_file.h"
#include "support/pdf_fixtures.h"
#include "util/topbar.h"

#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class TestPdfToolPages : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Window the router shows its pages in. Its size decides the page layout, so a case that
    // changes it has to set it back.
    std::unique_ptr<QWidget> m_host;
    // One navigation state per editor built since init(), so the size tells how often the editor
    // was opened.
    QList<NavigationState> m_editorOpenings;
    // The editor is handed to the router and not owned here. The QPointer turns null if that
    // widget is deleted, so cases check it before use.
    QPointer<EditPage> m_editor;
    int m_signatureDialogs = 0;

    // Null when the current page is something else, such as the editor after a successful drop.
    PdfToolPage *currentToolPage() const { return qobject_cast<PdfToolPage *>(appRouter().currentPage()); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        registerPdfToolPages(appRouter());
        // The real editor screen, with a signature dialog that only counts.
        appRouter().setPageBuilder(QStringLiteral("edit"), [this](const NavigationState &state) {
            m_editorOpenings.append(state);
            PdfEditorControllerConfig config;
            // Answers like a cancelled dialog, so no signature is placed and nothing blocks the
            // run. Only the count is of interest.
            config.dialogs.createSignature = [this]() -> QCoro::Task<std::optional<PdfEditorSignatureImage>> {
                ++m_signatureDialogs;
                co_return std::nullopt;
            };
            // The session travels in the state's extra value, the same value the cases unpack to
            // check what was handed over.
            m_editor = new EditPage(resolvePdfEditorSession(state.extra), std::move(config));
            return m_editor.data();
        });
        m_host = std::make_unique<QWidget>();
        m_host->resize(1280, 900);
        appRouter().attach(m_host.get());
    }

    // Runs before each data row as well, which is what lets a row expect exactly one editor
    // opening.
    void init()
    {
        m_editorOpenings.clear();
        m_signatureDialogs = 0;
    }

    void eachPageOpensTheEditorInItsTool_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("howItWorks");
        QTest::addColumn<QString>("firstStep");
        QTest::addColumn<PdfEditorToolMode>("mode");
        QTest::newRow("edit") << "/pdf-edit"
                              << "PDF Editor"
                              << "How to Edit a PDF?"
                              << "Open your PDF file to Edit" << PdfEditorToolMode::edit;
        QTest::newRow("sign") << "/pdf-sign"
                              << "Sign PDF"
                              << "How to Sign a PDF?"
                              << "Open your PDF file to Sign" << PdfEditorToolMode::sign;
        QTest::newRow("crop") << "/pdf-crop"
                              << "Crop PDF"
                              << "How to Crop a PDF?"
                              << "Open your PDF file to Crop" << PdfEditorToolMode::crop;
        QTest::newRow("rotate") << "/pdf-rotate"
                                << "Rotate PDF"
                                << "How to Rotate a PDF?"
                                << "Open your PDF file to Rotate" << PdfEditorToolMode::rotate;
    }
    // Follows one route from the tool page into the editor. The tool mode is compared twice, on
    // the hero before the drop and in the session after it, so a mode lost on the way shows up.
    void eachPageOpensTheEditorInItsTool()
    {
        QFETCH(QString, route);
        QFETCH(QString, title);
        QFETCH(QString, howItWorks);
        QFETCH(QString, firstStep);
        QFETCH(PdfEditorToolMode, mode);
        appRouter().go(route);
        PdfToolPage *page = currentToolPage();
        QVERIFY(page);
        QCOMPARE(page->hero()->title(), title);
        QCOMPARE(page->hero()->toolMode(), mode);
        QCOMPARE(page->hero()->button()->labelText(), QStringLiteral("Select PDF File"));
        QCOMPARE(page->howItWorks()->title(), howItWorks);
        // Checked before at(0), which needs a step to be there.
        QCOMPARE(page->howItWorks()->steps().size(), 3);
        QCOMPARE(page->howItWorks()->steps().at(0).title, firstStep);
        // All four routes light up the same entry in the top bar.
        QCOMPARE(page->frame()->topbar()->activeIndex(), PdfToolPage::editSignNavIndex);

        const QByteArray pdf = makeTestPdf({QSizeF(300, 400), QSizeF(400, 300)});
        // The checks that follow do not poll, so they rely on the hand-over and the navigation
        // being done when dropFile returns.
        QVERIFY(dropFile(page->hero()->card(), m_dir.filePath(QStringLiteral("Quarterly.pdf")), pdf));
        QCOMPARE(m_editorOpenings.size(), 1);
        QCOMPARE(appRouter().currentLocation(), QStringLiteral("/edit"));
        const PdfEditorSession session = m_editorOpenings.at(0).extra.value<PdfEditorSession>();
        QCOMPARE(session.toolMode, mode);
        QCOMPARE(session.fileName, QStringLiteral("Quarterly.pdf"));
        QCOMPARE(session.bytes, pdf);
        QVERIFY(m_editor);
        // The editor is on screen before its document is loaded, so the page count is waited for.
        QTRY_COMPARE(m_editor->controller()->pageCount(), 2);
        QVERIFY(!m_editor->controller()->isLoading());
    }

    void signPageAsksForASignatureOnceThePagesAreIn()
    {
        appRouter().go(QStringLiteral("/pdf-sign"));
        PdfToolPage *page = currentToolPage();
        QVERIFY(page);
        const QByteArray pdf = makeTestPdf({QSizeF(300, 400)});
        QVERIFY(dropFile(page->hero()->card(), m_dir.filePath(QStringLiteral("lease.pdf")), pdf));
        QVERIFY(m_editor);
        PdfEditorController *editor = m_editor->controller();
        QVERIFY(editor->tools().signMode());
        // The dialog is requested by the editor itself, with no click from the test. Comparing the
        // page count straight afterwards, without waiting, shows that the pages were already
        // loaded when it was asked for.
        QTRY_COMPARE(m_signatureDialogs, 1);
        QCOMPARE(editor->pageCount(), 1);
    }

    void otherFilesGetTheTypeWarningAndStay()
    {
        appRouter().go(QStringLiteral("/pdf-sign"));
        PdfToolPage *page = currentToolPage();
        QVERIFY(page);
        // The content starts with the ZIP signature that real .docx files have.
        QVERIFY(dropFile(page->hero()->card(), m_dir.filePath(QStringLiteral("letter.docx")), "PK\x03\x04 docx"));
        QTRY_COMPARE(
            page->hero()->button()->shownWarning(),
            std::optional<QString>(QStringLiteral("Invalid file type (.docx). Please select a PDF file (.pdf).")));
        QCOMPARE(appRouter().currentLocation(), QStringLiteral("/pdf-sign"));
        // The same pointer as before: the page was neither left nor built again.
        QCOMPARE(currentToolPage(), page);
        QVERIFY(m_editorOpenings.isEmpty());
    }

    void narrowWindowGivesTheNarrowCard()
    {
        // The whole page in a 500 px window, scroll bar and all.
        m_host->resize(500, 900);
        m_host->show();
        appRouter().go(QStringLiteral("/pdf-rotate"));
        PdfToolPage *page = currentToolPage();
        QVERIFY(page);
        QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
        // The same size as the 500 row of cardFollowsTheWindowWidth, where there is no scroll
        // view, so the scroll bar takes no width from the card.
        QTRY_COMPARE(page->hero()->card()->size(), QSize(468, 301));
        // The host is shared, so it goes back to the size and hidden state that initTestCase gave
        // it.
        m_host->hide();
        m_host->resize(1280, 900);
    }

    // The side margins are 16 px in the narrow row (500 - 32 = 468) and 24 px at 700 (700 - 48 =
    // 652), until the card stops at 700. The heights keep the 700 by 450 proportion: 652 * 450 /
    // 700 is about 419, and 468 gives about 301.
    void cardFollowsTheWindowWidth_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<QSize>("card");
        QTest::addColumn<int>("topMargin");
        QTest::newRow("500: narrow") << 500 << QSize(468, 301) << 36;
        QTest::newRow("700: side margins") << 700 << QSize(652, 419) << 56;
        QTest::newRow("1280: at most 700") << 1280 << QSize(700, 450) << 56;
    }
    void cardFollowsTheWindowWidth()
    {
        QFETCH(int, windowWidth);
        QFETCH(QSize, card);
        QFETCH(int, topMargin);
        QWidget window;
        window.resize(windowWidth, 800);
        PdfToolHeroSection *hero =
            new PdfToolHeroSection(QStringLiteral("Sign PDF"), QStringLiteral("Add it."),
                                   QStringLiteral("assets/icons/pdf_sign_icon.png"), PdfEditorToolMode::sign, &window);
        // No layout manages the hero here, so it is given the height it asks for at this width, as
        // a layout would do.
        hero->setGeometry(0, 0, windowWidth, hero->heightForWidth(windowWidth));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(hero->card()->size(), card);
        // The card is centred: (1280 - 700) / 2 puts it at x = 290 in the widest row.
        QCOMPARE(hero->card()->x(), (windowWidth - card.width()) / 2);
        QCOMPARE(hero->card()->y(), topMargin);
        // The same margin lies above and below the card, so the narrow hero is 301 + 2 * 36 = 373
        // px high.
        QCOMPARE(hero->height(), card.height() + 2 * topMargin);
    }
};

QTEST_MAIN(TestPdfToolPages)
#include "tst_pdf_tool_pages.moc"
