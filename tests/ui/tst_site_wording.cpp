#include "app/paperlane_app.h"
#include "pages/global_section/text_block.h"
#include "router/app_router.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QtTest>

// Paperlane is a desktop program whose files stay on the computer: no text a
// page shows may speak of a website, a browser, a cloud drive or a phone app.
// Search keywords are not shown and may keep such words for people who type them.
class TestSiteWording : public QObject
{
    Q_OBJECT

    static QStringList shownTexts(QWidget *page)
    {
        QStringList texts;
        for (QWidget *w : page->findChildren<QWidget *>()) {
            if (auto *label = qobject_cast<QLabel *>(w))
                texts << label->text();
            else if (auto *button = qobject_cast<QAbstractButton *>(w))
                texts << button->text();
            else if (auto *view = qobject_cast<TextView *>(w))
                texts << view->text();
            else if (auto *field = qobject_cast<QLineEdit *>(w))
                texts << field->placeholderText();
            texts << w->toolTip() << w->accessibleName() << w->accessibleDescription();
        }
        texts.removeAll(QString());
        return texts;
    }

private slots:
    void noPageSpeaksOfTheWeb_data()
    {
        QTest::addColumn<QString>("path");
        for (const RouteRecord &route : AppRouter::routeTable())
            QTest::newRow(qPrintable(route.path)) << route.path;
    }

    void noPageSpeaksOfTheWeb()
    {
        QFETCH(QString, path);
        AppRouter router;
        PaperlaneApp::registerPages(router);
        router.go(path);
        QWidget *page = router.currentPage();
        QVERIFY(page);
        page->resize(1280, 900);
        const QStringList texts = shownTexts(page);
        QVERIFY(texts.size() > 3); // the walk reached the page's texts
        static const QRegularExpression web(QStringLiteral("\\b(online|browser|dropbox|mobile)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
        QStringList offending;
        for (const QString &text : texts) {
            if (web.match(text).hasMatch())
                offending << text;
        }
        QVERIFY2(offending.isEmpty(), qPrintable(offending.join(QStringLiteral(" | "))));
    }
};

QTEST_MAIN(TestSiteWording)
#include "tst_site_wording.moc"
