/*
 * Checks that a tool id leads to the right route, both through the action that toolOnTapForId()
 * builds and through the tool's own function. Every test starts from /pricing, which is no tool's
 * route in the table, so a changed or unchanged location tells whether navigation took place. A
 * signal spy adds the number of navigations where the location alone would not be enough.
 */
#include "router/app_router.h"
#include "util/tool_navigation.h"

#include <QWidget>
#include <QtTest>

class TestToolNavigation : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and also before each data row, so no row sees the location
    // left by the one before.
    void init() { appRouter().go(QStringLiteral("/pricing")); }

    void everyToolGoesToItsRoute_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("location");
        // Carried as void * because that type is already known to Qt's meta-type system; the test
        // casts it back before calling.
        QTest::addColumn<void *>("named"); // the tool's own navigation function

        const struct {
            const char *id;
            const char *location;
            void (*named)(QWidget *);
        } rows[] = {
            {"img_to_pdf", "/image-to-pdf", onImgToPdf},
            {"word_to_pdf", "/word-to-pdf", onWordToPdf},
            {"excel_to_pdf", "/excel-to-pdf", onExcelToPdf},
            {"jpg_to_pdf", "/jpg-to-pdf", onJpgToPdf},
            {"png_to_pdf", "/png-to-pdf", onPngToPdf},
            {"text_to_pdf", "/text-to-pdf", onTextToPdf},
            {"ppt_to_pdf", "/ppt-to-pdf", onPptToPdf},
            {"pdf_to_img", "/pdf-to-image", onPdfToImg},
            {"pdf_to_word", "/pdf-to-word", onPdfToWord},
            {"pdf_to_excel", "/pdf-to-excel", onPdfToExcel},
            {"pdf_to_jpg", "/pdf-to-jpg", onPdfToJpg},
            {"pdf_to_png", "/pdf-to-png", onPdfToPng},
            {"pdf_to_text", "/pdf-to-text", onPdfToText},
            {"pdf_to_ppt", "/pdf-to-ppt", onPdfToPpt},
            {"word_to_jpg", "/word-to-jpg", onWordToJpg},
            {"word_to_png", "/word-to-png", onWordToPng},
            {"img_to_word", "/img-to-word", onImgToWord},
            {"img_to_ppt", "/img-to-ppt", onImgToPpt},
            {"img_to_excel", "/img-to-excel", onImgToExcel},
            {"img_to_text", "/img-to-text", onImgToText},
            {"edit_pdf", "/pdf-edit", onEditPdf},
            {"sign_pdf", "/pdf-sign", onSignPdf},
            {"crop_pdf", "/pdf-crop", onCropPdf},
            {"rotate_pdf", "/pdf-rotate", onRotatePdf},
        };
        for (const auto &row : rows)
            QTest::newRow(row.id) << QString::fromLatin1(row.id) << QString::fromLatin1(row.location)
                                  << reinterpret_cast<void *>(row.named);
    }
    void everyToolGoesToItsRoute()
    {
        QFETCH(QString, id);
        QFETCH(QString, location);
        QFETCH(void *, named);

        QWidget context;
        // Created after init() has navigated, so it counts nothing but what the action does.
        QSignalSpy navigations(&appRouter(), &AppRouter::navigated);
        const std::function<void()> action = toolOnTapForId(&context, id);
        QCOMPARE(appRouter().currentLocation(), QStringLiteral("/pricing")); // nothing happens until it runs
        action();
        QCOMPARE(appRouter().currentLocation(), location);
        QCOMPARE(navigations.size(), 1);
        QVERIFY(!appRouter().currentState().extra.isValid());

        // Without this step the location left by the action would satisfy the last check even if
        // the named function did nothing.
        appRouter().go(QStringLiteral("/pricing"));
        // The cast restores the exact type stored in the table. The null argument requires the
        // named functions to work without a widget.
        reinterpret_cast<void (*)(QWidget *)>(named)(nullptr);
        QCOMPARE(appRouter().currentLocation(), location);
    }

    void actionOutlivesItsContext()
    {
        auto *context = new QWidget;
        const std::function<void()> action = toolOnTapForId(context, QStringLiteral("sign_pdf"));
        // The action runs after its widget is gone, so it must not use the pointer it was built
        // with unless it tracks the deletion.
        delete context;
        action();
        QCOMPARE(appRouter().currentLocation(), QStringLiteral("/pdf-sign"));
    }

    void otherIdsDoNothing_data()
    {
        // Ids must match exactly: case, surrounding spaces and the hyphenated route spelling all
        // count as different.
        QTest::addColumn<QString>("id");
        QTest::newRow("upper case") << "IMG_TO_PDF";
        QTest::newRow("mixed case") << "Pdf_To_Word";
        QTest::newRow("empty") << "";
        QTest::newRow("unknown tool") << "merge_pdf";
        QTest::newRow("route name") << "image-to-pdf";
        QTest::newRow("padded") << " edit_pdf";
    }
    void otherIdsDoNothing()
    {
        QFETCH(QString, id);
        QSignalSpy navigations(&appRouter(), &AppRouter::navigated);
        const std::function<void()> action = toolOnTapForId(nullptr, id);
        // An unknown id still yields a callable, so callers can run the result unchecked; calling
        // an empty std::function would throw.
        QVERIFY(bool(action));
        action();
        // The count catches a navigation to /pricing itself, which the location check below could
        // not tell from none.
        QCOMPARE(navigations.size(), 0);
        QCOMPARE(appRouter().currentLocation(), QStringLiteral("/pricing"));
    }
};

QTEST_MAIN(TestToolNavigation)
#include "tst_tool_navigation.moc"
