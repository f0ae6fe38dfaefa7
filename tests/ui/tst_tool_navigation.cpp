/*
 * Runs the action that toolOnTapForId builds for a tool id and checks where it leaves the router.
 * The cases share the one appRouter() of the process, so init() puts it on a known location before
 * each of them. A spy on navigated counts the moves, which catches a doubled or needless
 * navigation even when the final location is right.
 */
#include "router/app_router.h"
#include "util/tool_navigation.h"

#include <QWidget>
#include <QtTest>

class TestToolNavigation : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init() before every data row too. No tool in the table below leads to /pricing,
    // so a move is always visible, and the spies are created later and don't count this one.
    void init() { appRouter().go(QStringLiteral("/pricing")); }

    void everyToolGoesToItsRoute_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("location");

        // The pairs are written out because no single rule turns an id into a location: img_to_pdf
        // gives /image-to-pdf but img_to_word gives /img-to-word, and edit_pdf gives /pdf-edit but
        // merge_pdf gives /merge-pdf.
        const struct {
            const char *id;
            const char *location;
        } rows[] = {
            {"img_to_pdf", "/image-to-pdf"},   {"word_to_pdf", "/word-to-pdf"}, {"excel_to_pdf", "/excel-to-pdf"},
            {"jpg_to_pdf", "/jpg-to-pdf"},     {"png_to_pdf", "/png-to-pdf"},   {"text_to_pdf", "/text-to-pdf"},
            {"ppt_to_pdf", "/ppt-to-pdf"},     {"pdf_to_img", "/pdf-to-image"}, {"pdf_to_word", "/pdf-to-word"},
            {"pdf_to_excel", "/pdf-to-excel"}, {"pdf_to_jpg", "/pdf-to-jpg"},   {"pdf_to_png", "/pdf-to-png"},
            {"pdf_to_text", "/pdf-to-text"},   {"pdf_to_ppt", "/pdf-to-ppt"},   {"word_to_jpg", "/word-to-jpg"},
            {"word_to_png", "/word-to-png"},   {"img_to_word", "/img-to-word"}, {"img_to_ppt", "/img-to-ppt"},
            {"img_to_excel", "/img-to-excel"}, {"img_to_text", "/img-to-text"}, {"edit_pdf", "/pdf-edit"},
            {"sign_pdf", "/pdf-sign"},         {"crop_pdf", "/pdf-crop"},       {"rotate_pdf", "/pdf-rotate"},
            {"merge_pdf", "/merge-pdf"},       {"split_pdf", "/split-pdf"},     {"compress_pdf", "/compress-pdf"},
            {"protect_pdf", "/protect-pdf"},   {"unlock_pdf", "/unlock-pdf"},
        };
        for (const auto &row : rows)
            QTest::newRow(row.id) << QString::fromLatin1(row.id) << QString::fromLatin1(row.location);
    }
    void everyToolGoesToItsRoute()
    {
        QFETCH(QString, id);
        QFETCH(QString, location);

        QWidget context;
        QSignalSpy navigations(&appRouter(), &AppRouter::navigated);
        const std::function<void()> action = toolOnTapForId(&context, id);
        QCOMPARE(appRouter().currentLocation(), QStringLiteral("/pricing")); // nothing happens until it runs
        action();
        QCOMPARE(appRouter().currentLocation(), location);
        QCOMPARE(navigations.size(), 1);
        // An invalid QVariant means the navigation carried no extra data.
        QVERIFY(!appRouter().currentState().extra.isValid());
    }

    void actionOutlivesItsContext()
    {
        auto *context = new QWidget;
        const std::function<void()> action = toolOnTapForId(context, QStringLiteral("sign_pdf"));
        // The widget is gone before the action runs, so the action may not dereference the context
        // it was built with.
        delete context;
        action();
        QCOMPARE(appRouter().currentLocation(), QStringLiteral("/pdf-sign"));
    }

    void otherIdsDoNothing_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("upper case") << "IMG_TO_PDF";
        QTest::newRow("mixed case") << "Pdf_To_Word";
        QTest::newRow("empty") << "";
        QTest::newRow("unknown tool") << "fax_pdf";
        QTest::newRow("route name") << "image-to-pdf";
        QTest::newRow("padded") << " edit_pdf";
    }
    void otherIdsDoNothing()
    {
        QFETCH(QString, id);
        QSignalSpy navigations(&appRouter(), &AppRouter::navigated);
        const std::function<void()> action = toolOnTapForId(nullptr, id);
        // Even an unmatched id must give a callable function, since calling an empty std::function
        // throws std::bad_function_call.
        QVERIFY(bool(action));
        action();
        QCOMPARE(navigations.size(), 0);
        QCOMPARE(appRouter().currentLocation(), QStringLiteral("/pricing"));
    }
};

QTEST_MAIN(TestToolNavigation)
#include "tst_tool_navigation.moc"
