/*
 * Checks the value types behind the PDF editor: crop rectangles, page sizes and sheet geometry,
 * colour matrices, annotations, and the document with its pool and snapshots. The tests share no
 * fields, so each builds its own objects and can run alone. Table-driven tests take their rows
 * from the slot with the same name plus `_data`. The geometry tests follow a page size through
 * turn, then crop, then placement on a sheet. The last two tests follow page records through edits
 * and check that a snapshot keeps the state it was taken from.
 */
#include "models/pdf_editor/editor_snapshot.h"
#include "models/pdf_editor/pdf_editor_annotations.h"
#include "models/pdf_editor/pdf_editor_crop_rect.h"
#include "models/pdf_editor/pdf_editor_document.h"
#include "models/pdf_editor/pdf_editor_options.h"
#include "models/pdf_editor/pdf_editor_page_filter.h"
#include "models/pdf_editor/pdf_editor_page_size.h"
#include "models/pdf_editor/pdf_editor_saved_page.h"

#include <QtTest>

using Size = PdfEditorPageSize;

// Qt Test runs the private slots as tests, apart from special names such as the `_data` ones,
// which fill the table for their partner. A helper added here must therefore not be a private
// slot.
class TestPdfEditorModel : public QObject
{
    Q_OBJECT

private slots:
    // A crop is left, top, width and height as fractions of the page, with 0.05 as the smallest
    // side.
    void clamped_data()
    {
        QTest::addColumn<PdfEditorCropRect>("input");
        QTest::addColumn<PdfEditorCropRect>("expected");
        // Left stops at 0.95, not 1, so that the smallest side still fits: 0.97 becomes 0.95,
        // which leaves a width of 0.05. Top rises from -0.2 to 0, and height is cut from 2 to 1.
        QTest::newRow("outside on three sides")
            << PdfEditorCropRect(0.97, -0.2, 0.5, 2.0) << PdfEditorCropRect(0.95, 0, 0.05, 1);
        QTest::newRow("too small") << PdfEditorCropRect(0.3, 0.3, 0.01, 0.01)
                                   << PdfEditorCropRect(0.3, 0.3, 0.05, 0.05);
        QTest::newRow("full stays full") << PdfEditorCropRect::full() << PdfEditorCropRect::full();
        QTest::newRow("inside stays") << PdfEditorCropRect(0.1, 0.2, 0.5, 0.6) << PdfEditorCropRect(0.1, 0.2, 0.5, 0.6);
        // The origin is valid and stays; the sides shrink to what is left of the page, 0.5 wide
        // and 1 - 0.9 high. The expected height is written as that subtraction because the result
        // carries the same rounding.
        QTest::newRow("reaches past right and bottom")
            << PdfEditorCropRect(0.5, 0.9, 0.8, 0.3) << PdfEditorCropRect(0.5, 0.9, 0.5, 1.0 - 0.9);
        // Negative sides are not flipped to the other side of the origin; they rise to the minimum
        // of 0.05.
        QTest::newRow("negative sides") << PdfEditorCropRect(0.2, 0.2, -1, -1)
                                        << PdfEditorCropRect(0.2, 0.2, 0.05, 0.05);
    }
    void clamped()
    {
        QFETCH(PdfEditorCropRect, input);
        QFETCH(PdfEditorCropRect, expected);
        const auto result = input.clamped();
        // QCOMPARE on doubles allows the residue of 1 - 0.95.
        QCOMPARE(result.left(), expected.left());
        QCOMPARE(result.top(), expected.top());
        QCOMPARE(result.width(), expected.width());
        QCOMPARE(result.height(), expected.height());
        // Unlike the fuzzy comparisons above, this bound is exact: even the smallest excess over 1
        // fails.
        QVERIFY(result.left() + result.width() <= 1.0);
        QVERIFY(result.top() + result.height() <= 1.0);
    }

    void clampedNeverLeavesThePage()
    {
        // Edges where 1 - left leaves floating-point residue.
        for (double left : {0.1, 0.3, 0.7, 0.9, 0.95, 1.0 / 3.0, 0.123456789}) {
            // Sides of 5 force both to be cut to the remaining space, so each result ends right at
            // the page edge, where rounding matters.
            const auto r = PdfEditorCropRect(left, left, 5, 5).clamped();
            // Seventeen significant digits identify a double exactly, so a failure message gives
            // the precise left value to reproduce.
            QVERIFY2(r.left() + r.width() <= 1.0, qPrintable(QString::number(left, 'g', 17)));
            QVERIFY(r.top() + r.height() <= 1.0);
            // At left 0.95 the remaining space is the minimum side itself, so a tiny tolerance is
            // allowed here, though none is allowed on the page edge.
            QVERIFY(r.width() >= 0.05 - 1e-12);
        }
    }

    void cropEqualityIsExact()
    {
        QVERIFY(PdfEditorCropRect::full().isFull());
        // 1 - 1e-15 is still a different double from 1, so a crop that close to the full page does
        // not count as full.
        QVERIFY(!PdfEditorCropRect(0, 0, 1, 1 - 1e-15).isFull());
        QVERIFY(PdfEditorCropRect(0.1, 0.2, 0.3, 0.4) != PdfEditorCropRect(0.1, 0.2, 0.3, 0.40000001));
        QCOMPARE(qHash(PdfEditorCropRect(0.1, 0.2, 0.3, 0.4)), qHash(PdfEditorCropRect(0.1, 0.2, 0.3, 0.4)));
        // The full rectangle is listed twice, so a size of 2 shows that hash and equality agree on
        // duplicates.
        QSet<PdfEditorCropRect> set{PdfEditorCropRect::full(), PdfEditorCropRect(0.1, 0.2, 0.3, 0.4),
                                    PdfEditorCropRect::full()};
        QCOMPARE(set.size(), 2);
    }

    // Sizes are in points, 72 to the inch, and stored in portrait. A4 is 210 mm wide: 210 / 25.4 *
    // 72 = 595.28.
    void pageFormats_data()
    {
        QTest::addColumn<Size>("size");
        QTest::addColumn<QString>("label");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::newRow("a4") << Size::a4 << "A4" << 595.275590551181 << 841.8897637795275;
        QTest::newRow("a3") << Size::a3 << "A3" << 841.8897637795275 << 1190.551181102362;
        QTest::newRow("a5") << Size::a5 << "A5" << 419.5275590551181 << 595.275590551181;
        QTest::newRow("letter") << Size::letter << "Letter" << 612.0 << 792.0;
        QTest::newRow("legal") << Size::legal << "Legal" << 612.0 << 1008.0;
    }
    // The source page passed to the layout functions decides the orientation by its shape, while
    // its actual dimensions do not show in the result.
    void pageFormats()
    {
        QFETCH(Size, size);
        QFETCH(QString, label);
        QFETCH(double, width);
        QFETCH(double, height);
        QCOMPARE(::label(size), label);
        const PdfEditorPageFormat portrait{width, height, 0, 0, 0, 0};
        const PdfEditorPageFormat landscape{height, width, 0, 0, 0, 0};
        // Margins of the constants never reach a page.
        QCOMPARE(pageFormat(size), portrait);
        QCOMPARE(layoutPageFormat(size, QSizeF(300, 400)), portrait);
        QCOMPARE(layoutPageFormat(size, QSizeF(400, 300)), landscape);
        // A square source has no longer side, and the tie goes to portrait.
        QCOMPARE(layoutPageFormat(size, QSizeF(300, 300)), portrait);
        // The ratio is width over height, so Letter gives 612 / 792 = 0.77 for a tall source and
        // 792 / 612 = 1.29 for a wide one.
        QCOMPARE(layoutAspectRatio(size, QSizeF(300, 400)), width / height);
        QCOMPARE(layoutAspectRatio(size, QSizeF(400, 300)), height / width);
    }

    // The sheet follows the page it carries after its turn: a wide page on
    // a wide sheet, a turned tall page on a wide one, for every size.
    void sheetOrientation_data()
    {
        QTest::addColumn<Size>("size");
        QTest::addColumn<QSizeF>("source");
        QTest::addColumn<int>("turns");
        QTest::addColumn<bool>("landscape");
        const QSizeF tall(595, 842);
        const QSizeF wide(842, 595);
        for (Size size : allPdfEditorPageSizes()) {
            // `original` has no sheet of its own, so it has no orientation to test.
            if (size == Size::original)
                continue;
            for (int turns = 0; turns < 4; ++turns) {
                const QByteArray name = label(size).toUtf8() + " turned " + QByteArray::number(turns);
                // An odd number of quarter turns swaps the sides: the tall page needs a landscape
                // sheet at 1 and 3 turns, the wide page at 0 and 2.
                QTest::newRow(name + " tall") << size << tall << turns << (turns % 2 == 1);
                QTest::newRow(name + " wide") << size << wide << turns << (turns % 2 == 0);
            }
            // A square stays square when turned, so one turn is enough to show that it keeps the
            // portrait sheet.
            QTest::newRow(label(size).toUtf8() + " square") << size << QSizeF(500, 500) << 1 << false;
        }
    }
    void sheetOrientation()
    {
        QFETCH(Size, size);
        QFETCH(QSizeF, source);
        QFETCH(int, turns);
        QFETCH(bool, landscape);
        const PdfEditorSavedPageGeometry g = pdfEditorSavedPageGeometry(source, turns, PdfEditorCropRect::full(), size);
        QVERIFY(g.onSheet);
        QCOMPARE(g.sheet.width() > g.sheet.height(), landscape);
        const PdfEditorPageFormat format = *pageFormat(size);
        // The portrait format's height is its longer side, so it must equal the longer side of the
        // sheet whichever way that lies.
        QCOMPARE(qMax(g.sheet.width(), g.sheet.height()), format.height);
        // A page of nearly the sheet's proportions fills it: no wide bands.
        const double filled =
            g.contentOnSheet.width() * g.contentOnSheet.height() / (g.sheet.width() * g.sheet.height());
        // Legal is left out because it is much slimmer than the source: a 595 x 842 page scaled to
        // 612 wide is 866 high, and 866 / 1008 is about 0.86. Letter passes narrowly with about
        // 0.91. Squares leave wide bands on any of these sheets.
        if (size != Size::legal && source.width() != source.height())
            QVERIFY2(filled > 0.9, qPrintable(QString::number(filled)));
        // The sheet is widened by a hair because scaling may push the content past an edge by a
        // rounding error.
        QVERIFY(QRectF(QPointF(), g.sheet).adjusted(-1e-9, -1e-9, 1e-9, 1e-9).contains(g.contentOnSheet));
        QCOMPARE(g.contentOnSheet.center().x(), g.sheet.width() / 2);
        QCOMPARE(g.contentOnSheet.center().y(), g.sheet.height() / 2);
    }

    void savedGeometryOfCropAndOriginal()
    {
        // A tall page cropped to a wide strip is carried on a wide sheet.
        const PdfEditorCropRect strip(0.0, 0.25, 1.0, 0.25);
        // The crop keeps a quarter of the height, 800 * 0.25 = 200. The sheet's orientation comes
        // from that 600 x 200 strip, not from the tall source page.
        const PdfEditorSavedPageGeometry cut = pdfEditorSavedPageGeometry(QSizeF(600, 800), 0, strip, Size::a4);
        QCOMPARE(cut.content, QSizeF(600, 200));
        QVERIFY(cut.sheet.width() > cut.sheet.height());
        // Turned first, then cropped: the crop is a part of the turned page.
        QCOMPARE(pdfEditorSavedContentSize(QSizeF(600, 800), 3, strip), QSizeF(800, 150));
        // `original` saves the content alone.
        const PdfEditorSavedPageGeometry plain = pdfEditorSavedPageGeometry(QSizeF(600, 800), 1, strip, Size::original);
        QVERIFY(!plain.onSheet);
        QCOMPARE(plain.sheet, QSizeF(800, 150));
        // With no sheet there are no bands, so the content takes the whole box unchanged.
        QCOMPARE(plain.contentIn(QRectF(10, 10, 80, 15)), QRectF(10, 10, 80, 15));
        // Mapped into a box of the sheet's proportions, the bands scale along.
        const QRectF box(0, 0, cut.sheet.width() / 2, cut.sheet.height() / 2);
        // The box is half the sheet in both directions, so the content's width and its offset from
        // the top must halve too.
        const QRectF inBox = cut.contentIn(box);
        QCOMPARE(inBox.width(), cut.contentOnSheet.width() / 2);
        QCOMPARE(inBox.top(), cut.contentOnSheet.top() / 2);
    }

    void originalHasNoFormat()
    {
        QCOMPARE(label(Size::original), QStringLiteral("Original"));
        // The widths run from 300 to 600 against a height of 400, so tall, square and wide sources
        // are covered.
        for (int turns = 0; turns < 4; ++turns) {
            QVERIFY(!layoutPageFormat(Size::original, QSizeF(300 + turns * 100, 400)));
            QVERIFY(!layoutAspectRatio(Size::original, QSizeF(300 + turns * 100, 400)));
        }
        QVERIFY(!pageFormat(Size::original));
        QCOMPARE(allPdfEditorPageSizes().size(), 6);
        QCOMPARE(allPdfEditorPageSizes().first(), Size::original);
        // The constants do carry margins, which is why `pageFormats` expects zeros: `pageFormat`
        // has to drop them.
        QCOMPARE(PdfEditorPageFormats::a4.marginLeft, 56.69291338582677);
        QCOMPARE(PdfEditorPageFormats::letter.marginBottom, 72.0);
    }

    // A matrix has four rows of five, for red, green, blue and alpha out; a row holds the factors
    // for red, green, blue and alpha in, then an offset.
    void everyFilterButNoneHasAColourMatrixWithAlphaPassingThrough()
    {
        QCOMPARE(allPdfEditorPageFilters().size(), 16);
        QVERIFY(!colorFilter(PdfEditorPageFilter::none));
        for (auto filter : allPdfEditorPageFilters()) {
            if (filter == PdfEditorPageFilter::none)
                continue;
            const auto m = colorFilter(filter);
            QVERIFY(m);
            const PdfEditorColorMatrix &matrix = *m;
            // Entries 3, 8 and 13 would let alpha leak into the colours. In the last row, 15 to 17
            // would let colours change alpha, while 18 at 1 and 19 at 0 pass alpha through.
            QCOMPARE(matrix[3], 0.0);
            QCOMPARE(matrix[8], 0.0);
            QCOMPARE(matrix[13], 0.0);
            QCOMPARE(matrix[15], 0.0);
            QCOMPARE(matrix[16], 0.0);
            QCOMPARE(matrix[17], 0.0);
            QCOMPARE(matrix[18], 1.0);
            QCOMPARE(matrix[19], 0.0);
        }
        // Entry 2 is the share of blue in red. Entry 14 below is the offset added to blue, on the
        // 0 to 255 scale.
        QCOMPARE(colorFilter(PdfEditorPageFilter::dogpatch)->at(2), -0.04);
        QCOMPARE(colorFilter(PdfEditorPageFilter::addictiveBlue)->at(14), 25.0);
    }

    // The values are written out, so changing a constant means changing it here as well.
    void optionConstants()
    {
        QCOMPARE(jpegQuality(PdfEditorExportQuality::low), 72);
        QCOMPARE(jpegQuality(PdfEditorExportQuality::medium), 88);
        QCOMPARE(jpegQuality(PdfEditorExportQuality::high), 95);
        QCOMPARE(fontSizeFraction(PdfEditorTextFontSize::small), 0.022);
        QCOMPARE(fontSizeFraction(PdfEditorTextFontSize::medium), 0.032);
        QCOMPARE(fontSizeFraction(PdfEditorTextFontSize::large), 0.045);
        QCOMPARE(label(PdfEditorTextFontSize::large), QStringLiteral("Large"));
    }

    void textAnnotations()
    {
        // The colour is packed as alpha, red, green, blue, so 0x80FF0000 is red at alpha 128. Left
        // out, it is the opaque 0xFF1B1B1B.
        const PdfEditorTextAnnotation text(QStringLiteral("17"), QStringLiteral("Hi\nthere"), 0.25, 0.75,
                                           PdfEditorTextFontSize::small, 0x80FF0000);
        QCOMPARE(text.color(), QColor(255, 0, 0, 128));
        QCOMPARE(PdfEditorTextAnnotation(QStringLiteral("1"), {}, 0, 0, PdfEditorTextFontSize::small).colorValue(),
                 0xFF1B1B1Bu);

        const auto edited = text.copyWith(QStringLiteral("Bye"));
        QCOMPARE(edited.id(), text.id());
        QCOMPARE(edited.text(), QStringLiteral("Bye"));
        QCOMPARE(edited.x(), 0.25);
        QCOMPARE(edited.colorValue(), text.colorValue());
        // `std::nullopt` keeps the old value, so later arguments can be set without repeating
        // earlier ones.
        const auto moved = text.copyWith(std::nullopt, 0.5, 0.1, PdfEditorTextFontSize::large);
        QCOMPARE(moved.text(), text.text());
        QCOMPARE(moved.y(), 0.1);
        QCOMPARE(moved.fontSize(), PdfEditorTextFontSize::large);
        QCOMPARE(text.copyWith(), text);
        QCOMPARE(qHash(text.copyWith()), qHash(text));

        const PdfEditorTextAnnotation otherColour(text.id(), text.text(), text.x(), text.y(), text.fontSize(),
                                                  0x80FF0001);
        QVERIFY(otherColour != text);
        // Equality on positions is exact: a shift of 1e-12, which a fuzzy comparison could let
        // through, makes a different annotation.
        QVERIFY(text.copyWith(std::nullopt, 0.25 + 1e-12) != text);
    }

    void signatureAnnotations()
    {
        // The eight-byte PNG signature and two more bytes, not a complete image; the test needs
        // the bytes just for comparison.
        const QByteArray png = QByteArray::fromHex("89504e470d0a1a0a0000");
        const PdfEditorSignatureAnnotation signature(QStringLiteral("5"), png, 0.4, 0.6, 0.5);
        QCOMPARE(signature.widthFraction(), 0.28);

        QByteArray oneByteOff = png;
        oneByteOff[9] = '\x01';
        const PdfEditorSignatureAnnotation other(QStringLiteral("5"), oneByteOff, 0.4, 0.6, 0.5);
        QVERIFY(other != signature);
        // Same length: the hash may collide, equality must not.
        QCOMPARE(qHash(other), qHash(signature));

        const auto moved = signature.copyWith(std::nullopt, 0.1, 0.2);
        QCOMPARE(moved.id(), signature.id());
        QCOMPARE(moved.aspectRatio(), 0.5);
        QCOMPARE(moved.imageBytes(), png);
        QCOMPARE(moved.widthFraction(), 0.28);
        QCOMPARE(signature.copyWith(), signature);
        QCOMPARE(signature.copyWith(oneByteOff), other);
    }

    // An id is a decimal count of microseconds since the epoch. Two calls in a row must differ
    // even when the clock has not moved on between them.
    void annotationIdsAreDistinctMicroseconds()
    {
        // Milliseconds times 1000 rounds down to the start of the millisecond, so an id made
        // afterwards is not below it. The upper bound leaves a minute.
        const qint64 before = QDateTime::currentMSecsSinceEpoch() * 1000;
        const QString a = newPdfEditorAnnotationId();
        const QString b = newPdfEditorAnnotationId();
        QVERIFY(a != b);
        QVERIFY(a.toLongLong() >= before);
        QVERIFY(a.toLongLong() < before + 60'000'000);
    }

    void documentMovesWholePageRecords()
    {
        PdfEditorDocument document;
        QCOMPARE(document.newPage({0, 0}).size, Size::original);
        document.appendPage(document.newPage({0, 0}));
        // Page edits go through `updatePage`, where the document can also normalise the record, as
        // the rotation checks below show.
        document.updatePage(0, [](auto &page) { page.size = Size::letter; });
        auto second = document.newPage({0, 1});
        QCOMPARE(second.size, Size::letter); // new pages take the first page's size
        QCOMPARE(second.rotation, 0);
        QCOMPARE(second.crop, PdfEditorCropRect::full());
        QCOMPARE(second.filter, PdfEditorPageFilter::none);
        second.rotation = 5; // stored as one quarter turn
        second.texts.append(
            PdfEditorTextAnnotation(QStringLiteral("1"), QStringLiteral("t"), 0.5, 0.5, PdfEditorTextFontSize::medium));
        document.appendPage(second);
        // The order is now {1, 0}, {0, 0}, {0, 1}, which puts the turned page with the text at
        // index 2.
        document.insertPage(0, document.newPage({1, 0}));
        QCOMPARE(document.pageCount(), 3);
        QCOMPARE(document.page(2).rotation, 1);

        // The turned page goes to the front and the others shift back by one. Its reference, text
        // and rotation must travel together.
        document.movePage(2, 0);
        QCOMPARE(document.page(0).ref.pageIndex, 1);
        QCOMPARE(document.page(0).texts.size(), 1);
        QCOMPARE(document.page(0).rotation, 1);
        // Rotation wraps into 0 to 3 from below as well: -1 becomes 3.
        document.updatePage(1, [](auto &page) { page.rotation = -1; });
        QCOMPARE(document.page(1).rotation, 3);
        document.removePage(1);
        QCOMPARE(document.pageCount(), 2);
        QCOMPARE(document.page(0).texts.size(), 1);
        QCOMPARE(document.page(1).size, Size::letter);
    }

    void snapshotIsIndependentOfLaterEdits()
    {
        PdfEditorDocumentPool pool;
        pool.addDocument(QByteArray("%PDF-fake"));
        PdfEditorDocument document;
        document.appendPage(document.newPage({0, 0}));
        // The snapshot takes a clone of the pool and a copy of the document, which still shares
        // its page records.
        const EditorSnapshot snapshot{pool.clonePool(), document, 0};
        QVERIFY(document.isSamePage(0, snapshot.document, 0)); // shared, not copied

        // Editing must give the document its own record for this page, so that the one held by the
        // snapshot stays as it was.
        document.updatePage(0, [](auto &page) {
            page.crop = PdfEditorCropRect(0.1, 0.1, 0.5, 0.5);
            page.texts.append(PdfEditorTextAnnotation(QStringLiteral("1"), QStringLiteral("t"), 0.5, 0.5,
                                                      PdfEditorTextFontSize::medium));
        });
        document.appendPage(document.newPage({0, 0}));
        pool.addDocument(QByteArray("%PDF-second"));

        QCOMPARE(snapshot.document.pageCount(), 1);
        QVERIFY(!document.isSamePage(0, snapshot.document, 0));
        QCOMPARE(snapshot.document.page(0).crop, PdfEditorCropRect::full());
        QVERIFY(snapshot.document.page(0).texts.isEmpty());
        QCOMPARE(snapshot.pool.documentCount(), 1);
        QCOMPARE(snapshot.pool.documentBytes(0), QByteArray("%PDF-fake"));
    }
};

// No GUI application is started. The moc include below is needed because the `Q_OBJECT` class is
// defined in a .cpp file.
QTEST_GUILESS_MAIN(TestPdfEditorModel)
#include "tst_pdf_editor_model.moc"
