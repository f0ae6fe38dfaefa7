/*
 * Exercises the search box on its own, from the collapsed button through the open field and
 * results panel to the opened page and back. SearchWindow supplies the window, and its expand() is
 * the usual first step, since the field is there only while the box is open. Setting text fills
 * the results, which exist in two orders: the ranking that the arrow keys follow and the grouped
 * order of the tiles in the panel. Closing happens in two stages: the field and the panel go at
 * once, while isExpanded() turns false a little later and has to be polled.
 */
#include "components/topbar_searchbox.h"
#include "router/app_router.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

// The search box at the end of a bar-like row in a window.
struct SearchWindow {
    // The box and the body are children of this window and are deleted with it, so no test deletes
    // them itself.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    TopbarSearchbox *box = nullptr;
    QWidget *body = nullptr;

    SearchWindow()
    {
        auto *layout = new QVBoxLayout(window.get());
        auto *row = new QHBoxLayout;
        // The stretch takes the free space on the left and pushes the box to the right end, where
        // the real bar has it.
        row->addStretch();
        box = new TopbarSearchbox;
        row->addWidget(box);
        layout->addLayout(row);
        body = new QWidget;
        layout->addWidget(body, 1);
        window->resize(1200, 800);
        window->show();
        QCoreApplication::processEvents();
    }

    // Opens the box as a user would and returns its field. The box has to be collapsed when this
    // is called, because the collapsed button is what gets clicked.
    QLineEdit *expand()
    {
        QTest::mouseClick(box->collapsedButton(), Qt::LeftButton);
        return box->field();
    }

    // Title of the highlighted tile and its position in the panel, or ("", -1).
    QPair<QString, int> highlighted() const
    {
        // tiles() is in panel order, so the position returned here is a place in the panel and not
        // a rank; it can differ from highlightedIndex().
        const QList<SearchResultTile *> tiles = box->tiles();
        for (int i = 0; i < tiles.size(); ++i) {
            if (tiles.at(i)->isHighlighted())
                return {tiles.at(i)->item().title, i};
        }
        return {QString(), -1};
    }
};

class TstTopbarSearchbox : public QObject
{
    Q_OBJECT

private slots:
    void expandShowsFieldOverTheBar()
    {
        SearchWindow w;
        QVERIFY(!w.box->isExpanded());
        QVERIFY(w.box->collapsedButton()->isVisible());
        QVERIFY(!w.box->fieldOverlay());
        QLineEdit *field = w.expand();
        QVERIFY(field);
        QVERIFY(w.box->isExpanded());
        QVERIFY(!w.box->collapsedButton()->isVisible());
        QCOMPARE(field->placeholderText(), QStringLiteral("Search tools, pages..."));
        // An empty field shows no panel. It takes text to open one.
        QVERIFY(!w.box->resultsPanel());
    }

    void panelForQuery_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("panel");
        QTest::addColumn<bool>("noResults");
        QTest::addColumn<QStringList>("shown");
        // Two letters open no panel, while the three of "xyz" do, even with nothing to list. The
        // box therefore tells "not searched" apart from "nothing found".
        QTest::newRow("too short: no panel at all") << "pd" << false << false << QStringList{};
        QTest::newRow("nothing found") << "xyz" << true << true << QStringList{};
        QTest::newRow("grouped by first appearance")
            << "word" << true << false
            << QStringList{"Word to PDF", "Word to JPG", "Word to PNG", "Image to Word", "PDF to Word"};
    }
    void panelForQuery()
    {
        QFETCH(QString, text);
        QFETCH(bool, panel);
        QFETCH(bool, noResults);
        QFETCH(QStringList, shown);
        SearchWindow w;
        w.expand()->setText(text);
        QCOMPARE(w.box->resultsPanel() != nullptr, panel);
        QCOMPARE(w.box->showNoResults(), noResults);
        // resultsPanel() is null for a query that is too short, so the panel is only searched when
        // one is expected.
        if (panel)
            QCOMPARE(w.box->resultsPanel()->findChild<QWidget *>(QStringLiteral("noSearchFound")) != nullptr,
                     noResults);
        if (noResults) {
            QStringList texts;
            for (QLabel *label : w.box->resultsPanel()->findChildren<QLabel *>())
                texts << label->text();
            QVERIFY2(texts.contains(QStringLiteral("No results found")), qPrintable(texts.join(u'|')));
        }
        QStringList titles;
        for (SearchResultTile *tile : w.box->tiles())
            titles << tile->item().title;
        // Compares the order as well as the content: "Image to Word" stands before "PDF to Word"
        // in the panel although it ranks after it.
        QCOMPARE(titles, shown);
    }

    void keyboardWalksTheRanking()
    {
        SearchWindow w;
        QLineEdit *field = w.expand();
        field->setText(QStringLiteral("word"));
        QCOMPARE(w.highlighted(), qMakePair(QString(), -1));

        // Up before anything is highlighted, and Enter then, do nothing.
        QTest::keyClick(field, Qt::Key_Up);
        // With no highlight the index is -1, and Up must leave it there instead of wrapping to the
        // last result.
        QCOMPARE(w.box->highlightedIndex(), -1);
        appRouter().go(QStringLiteral("/blog"));
        // The location was set just before, so a page opened by this Enter would show up as a
        // change.
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(appRouter().currentLocation(), QStringLiteral("/blog"));
        QVERIFY(w.box->isExpanded());

        // Ranked order, not panel order: the highlight jumps between groups.
        const QList<QPair<QString, int>> walk{{"Word to PDF", 0}, {"Word to JPG", 1},   {"Word to PNG", 2},
                                              {"PDF to Word", 4}, {"Image to Word", 3}, {"Image to Word", 3}};
        // There are five results and six presses of Down. The tiles reached are 0, 1, 2, 4, 3 and
        // again 3, because the last press finds the end of the ranking and stays there.
        for (const auto &step : walk) {
            QTest::keyClick(field, Qt::Key_Down);
            QCOMPARE(w.highlighted(), step);
        }
        // Four presses lead from the last rank back to the first. The two extra ones prove that
        // the highlight stops at 0.
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(field, Qt::Key_Up);
        QCOMPARE(w.box->highlightedIndex(), 0);          // never back to none
        QCOMPARE(field->text(), QStringLiteral("word")); // arrows never reached the field

        // Typing resets the highlight.
        QTest::keyClick(field, Qt::Key_Down);
        // A changed text gives new results, so a highlight kept from the old list could point at a
        // different entry.
        QTest::keyClicks(field, QStringLiteral("s"));
        QCOMPARE(field->text(), QStringLiteral("words"));
        QCOMPARE(w.box->highlightedIndex(), -1);
        QCOMPARE(w.highlighted().second, -1);
    }

    void enterOpensHighlightedEntry()
    {
        SearchWindow w;
        QLineEdit *field = w.expand();
        field->setText(QStringLiteral("sign"));
        QTest::keyClick(field, Qt::Key_Down);
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(appRouter().currentLocation(), QStringLiteral("/pdf-sign"));
        QVERIFY(!w.box->fieldOverlay());
        QVERIFY(!w.box->resultsPanel());
        // The field and panel are already gone here, but the expanded state ends later, so it is
        // polled before the collapsed button is checked.
        QTRY_VERIFY(!w.box->isExpanded());
        QVERIFY(w.box->collapsedButton()->isVisible());
        QVERIFY(w.box->results().isEmpty());
        QCOMPARE(w.box->highlightedIndex(), -1);
        // Opened again, the field starts empty.
        QCOMPARE(w.expand()->text(), QString());
    }

    void tappingATileOpensIt()
    {
        SearchWindow w;
        w.expand()->setText(QStringLiteral("contact"));
        const QList<SearchResultTile *> tiles = w.box->tiles();
        // Guards the calls to first() below, which need a list that isn't empty.
        QVERIFY(!tiles.isEmpty());
        QCOMPARE(tiles.first()->item().title, QStringLiteral("Contact Us"));
        QTest::mouseClick(tiles.first(), Qt::LeftButton);
        QCOMPARE(appRouter().currentLocation(), QStringLiteral("/contact-us"));
        QTRY_VERIFY(!w.box->isExpanded());
    }

    void ways_to_collapse_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("escape") << "escape";
        QTest::newRow("close button") << "close";
        QTest::newRow("press into the field while results show") << "field";
        QTest::newRow("press on the page while results show") << "body";
    }
    void ways_to_collapse()
    {
        QFETCH(QString, how);
        SearchWindow w;
        QLineEdit *field = w.expand();
        // "pdf" is long enough to open the results panel. The last two ways of closing depend on
        // that, as their row names say.
        field->setText(QStringLiteral("pdf"));
        QVERIFY(w.box->resultsPanel());
        if (how == QLatin1String("escape"))
            QTest::keyClick(field, Qt::Key_Escape);
        else if (how == QLatin1String("close"))
            QTest::mouseClick(w.box->fieldOverlay()->findChild<QWidget *>(QStringLiteral("searchCloseButton")),
                              Qt::LeftButton);
        else if (how == QLatin1String("field"))
            QTest::mouseClick(field, Qt::LeftButton);
        else
            QTest::mouseClick(w.body, Qt::LeftButton);
        // All four ways have to end in the same state, so the checks are shared: overlay and panel
        // gone at once, the box collapsed soon after.
        QVERIFY(!w.box->fieldOverlay());
        QVERIFY(!w.box->resultsPanel());
        QTRY_VERIFY(!w.box->isExpanded());
        QVERIFY(w.box->collapsedButton()->isVisible());
    }

    void focusArrivesLateAndItsLossCollapses()
    {
        SearchWindow w;
        QApplication::setActiveWindow(w.window.get());
        if (!QTest::qWaitForWindowActive(w.window.get()))
            QSKIP("the platform cannot activate windows");
        QLineEdit *field = w.expand();
        // The focus is given with a delay, so it must be absent right after the click and arrive
        // within a second.
        QVERIFY(!field->hasFocus()); // not at once
        QTRY_VERIFY_WITH_TIMEOUT(field->hasFocus(), 1000);
        auto *other = new QLineEdit(w.body);
        other->show();
        other->setFocus();
        // Losing the focus does not collapse the box at once either: it is still expanded here and
        // closes only once the event loop has run for a while.
        QVERIFY(w.box->isExpanded());
        QTRY_VERIFY(!w.box->isExpanded());
    }
};

QTEST_MAIN(TstTopbarSearchbox)
#include "tst_topbar_searchbox.moc"
