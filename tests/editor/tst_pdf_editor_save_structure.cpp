// Saved files keep what their sources were made of: text, links, bookmarks,
// document information; locked sources open with their password; a source
// whose page tree loops cannot stop the renderer.
#include "pdf/pdf_tool_fixtures.h"
#include "services/pdf/pdf_structure.h"
#include "services/pdf_editor/pdf_editor_document_pool.h"
#include "services/pdf_editor/pdf_editor_export.h"
#include "services/pdf_render/pdf_rasterizer_qtpdf.h"
#include "services/pdf_render/pdf_writer.h"
#include "support/encoded_image.h"
#include "support/fake_pdf_rasterizer.h"
#include "support/pdf_assembly.h"
#include "support/pdf_inspect.h"
#include "support/task_outcome.h"

#include <QtTest>

#include <qcoro/qcorofuture.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFOutlineDocumentHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

namespace {

using Page = PdfEditorDocumentPage;

QByteArray stream(const QByteArray &content)
{
    return pdfStream({}, content);
}

// Three 400 × 500 pages of Helvetica text, words w<page>_<n>. Page 1 has a
// link to page 3 and one to a web address; the outline is "One" (page 1),
// "Three" (page 3) with its child "Two" (page 2, by a named destination that
// stands for a dictionary, as many generators write them).
// Title "Manual", author "Ada".
QByteArray manualPdf()
{
    // 1 catalogue, 2 pages, 3/4/5 pages, 6/7/8 contents, 9 font, 10 outlines,
    // 11 One, 12 Three, 13 Two, 14 link to page 3, 15 web link, 16 info, 17 names
    QList<QByteArray> objects;
    // The references are written by hand and rely on each object's place in this list, counted
    // from 1. Inserting an object before the end shifts the later ones, and every reference to
    // them has to follow, including the /Info entry given to assemblePdf().
    objects << "<< /Type /Catalog /Pages 2 0 R /Outlines 10 0 R /Dests 17 0 R >>"
            << "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>";
    for (int page = 1; page <= 3; ++page) {
        // The contents follow the three pages, so page 1 uses object 5 + 1 = 6. Page 1 alone
        // carries the two links.
        objects << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 500] /Resources << /Font << /F1 9 0 R >> >> "
                   "/Contents "
                       + QByteArray::number(5 + page) + " 0 R" + (page == 1 ? " /Annots [14 0 R 15 0 R]" : "") + " >>";
    }
    for (int page = 1; page <= 3; ++page) {
        // TL sets a line step of 18 points, and the ' operator moves down one step before it shows
        // its string. The first line therefore sits at 440 - 18 = 422 and the fourth at 368, all
        // in the upper part of the page, which the crop tests rely on.
        QByteArray content = "BT /F1 14 Tf 40 440 Td 18 TL\n";
        for (int line = 0; line < 4; ++line) {
            QByteArray words;
            for (int n = 0; n < 3; ++n)
                words += "w" + QByteArray::number(page) + "_" + QByteArray::number(line * 3 + n) + " ";
            content += "(" + words.trimmed() + ") '\n";
        }
        objects << stream(content + "ET");
    }
    objects << "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"
            << "<< /Type /Outlines /First 11 0 R /Last 12 0 R /Count 3 >>"
            << "<< /Title (One) /Parent 10 0 R /Next 12 0 R /Dest [3 0 R /XYZ 0 500 0] >>"
            << "<< /Title (Three) /Parent 10 0 R /Prev 11 0 R /First 13 0 R /Last 13 0 R /Count 1 "
               "/A << /S /GoTo /D [5 0 R /Fit] >> >>"
            << "<< /Title (Two) /Parent 12 0 R /Dest /second >>"
            << "<< /Type /Annot /Subtype /Link /Rect [40 430 200 450] /Border [0 0 0] /Dest [5 0 R /XYZ 0 500 0] >>"
            << "<< /Type /Annot /Subtype /Link /Rect [40 400 200 420] /Border [0 0 0] "
               "/A << /S /URI /URI (https://example.org/) >> >>"
            << "<< /Title (Manual) /Author (Ada) /Producer (hand) >>"
            << "<< /second << /D [4 0 R /XYZ 0 500 0] >> >>";
    return assemblePdf(objects, "/Info 16 0 R");
}

// The words manualPdf() writes on the given pages, in the order of the list. The 12 matches its
// four lines of three words and has to change with them.
QStringList sourceWords(const QList<int> &pages)
{
    QStringList words;
    for (int page : pages)
        for (int n = 0; n < 12; ++n)
            words << QStringLiteral("w%1_%2").arg(page).arg(n);
    return words;
}

// Splitting on any white space makes line breaks and spacing irrelevant, while a missing, extra or
// misplaced word still shows in a comparison.
QStringList wordsOf(const QByteArray &pdf)
{
    return PdfInspect::text(pdf).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// Writes the document again, encrypted, with the given text as user password and a different,
// fixed owner password. The opened document has to outlive the writer, which works on it by
// reference.
QByteArray encrypted(const QByteArray &pdf, const char *password)
{
    auto document = PdfStructureDocument::open(pdf);
    QPDFWriter writer(document->qpdf());
    writer.setOutputMemory();
    writer.setR6EncryptionParameters(password, "owner", true, true, true, true, true, true, qpdf_r3p_full, true);
    writer.write();
    auto buffer = writer.getBufferSharedPointer();
    // This constructor copies the bytes, so the result stays valid after the writer's buffer is
    // released.
    return QByteArray(reinterpret_cast<const char *>(buffer->getBuffer()), qsizetype(buffer->getSize()));
}

// Where the output's links and bookmarks point, as page numbers from 1.
struct Targets {
    QStringList bookmarks; // "title→page", depth-first, children indented by "  "
    QList<int> linkPages;  // internal links of each page in order, target page
    int uriLinks = 0;
};

// Reads the targets back from the saved bytes. Pages are first numbered by object identity,
// because destinations refer to page objects and not to page numbers; bookmarks and links are then
// looked up in that table.
Targets targetsOf(const QByteArray &pdf)
{
    Targets targets;
    auto document = PdfStructureDocument::open(pdf);
    QPDF &q = document->qpdf();
    std::map<QPDFObjGen, int> number;
    int n = 0;
    for (QPDFPageObjectHelper &page : QPDFPageDocumentHelper(q).getAllPages())
        number[page.getObjectHandle().getObjGen()] = ++n;
    QPDFOutlineDocumentHelper outlines(q);
    // The lambda calls itself for the children, so it needs a named std::function type. A parent
    // is listed before its children, and each level adds two spaces of indent.
    std::function<void(std::vector<QPDFOutlineObjectHelper>, QString)> walk = [&](auto items, QString indent) {
        for (QPDFOutlineObjectHelper &item : items) {
            // A bookmark that leads to no page is listed with 0. So is one whose page object is
            // not in the page tree, since looking up an unknown key in the map yields 0.
            QPDFObjectHandle page = item.getDestPage();
            targets.bookmarks << indent + QString::fromStdString(item.getTitle()) + QStringLiteral("→")
                                     + QString::number(page.isNull() ? 0 : number[page.getObjGen()]);
            walk(item.getKids(), indent + QStringLiteral("  "));
        }
    };
    walk(outlines.getTopLevelOutlines(), QString());
    for (QPDFPageObjectHelper &page : QPDFPageDocumentHelper(q).getAllPages()) {
        for (QPDFAnnotationObjectHelper &annot : page.getAnnotations("/Link")) {
            // An explicit destination is an array whose first item is the page object. A link
            // without such an array counts as a web link if it has an action dictionary, which in
            // manualPdf() is true of the web link alone.
            QPDFObjectHandle dest = annot.getObjectHandle().getKey("/Dest");
            if (dest.isArray())
                targets.linkPages << number[dest.getArrayItem(0).getObjGen()];
            else if (annot.getObjectHandle().getKey("/A").isDictionary())
                ++targets.uriLinks;
        }
    }
    return targets;
}

// qpdf's own check of the written structure: no errors, no warnings.
bool passesQpdfCheck(const QByteArray &pdf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("check.pdf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
        return false;
    // Closing flushes the bytes to disk before the other process reads them. The temporary
    // directory, with the file in it, goes when the function returns.
    file.close();
    QProcess check;
    check.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
    // This is also false when the qpdf program can't be started, so a machine without it fails the
    // check instead of passing it unseen.
    if (!check.waitForFinished(30000))
        return false;
    if (check.exitCode() != 0)
        qWarning().noquote() << check.readAllStandardOutput() << check.readAllStandardError();
    // qpdf ends with a code other than 0 for warnings as well as for errors, so 0 rules out both.
    // The exit status is tested too, because the code means nothing after a crash.
    return check.exitStatus() == QProcess::NormalExit && check.exitCode() == 0;
}

// Gives an empty string when the key is missing or its value is not a string, so a lost entry
// shows up as a failed comparison.
QString infoValue(const QByteArray &pdf, const char *key)
{
    auto document = PdfStructureDocument::open(pdf);
    QPDFObjectHandle value = document->qpdf().getTrailer().getKey("/Info").getKey(key);
    return value.isString() ? QString::fromStdString(value.getUTF8Value()) : QString();
}

} // namespace

// The tests describe the wanted output as a list of page records, save it through save() or
// saveManual(), and inspect the bytes that come out, not the exporter's inner state. The manual is
// built once, in initTestCase(), and serves as source for many of them.
class TestPdfEditorSaveStructure : public QObject
{
    Q_OBJECT

    QByteArray m_manual;

    // An unedited page. The document index is the source's place in the pool, in the order of the
    // addDocument() calls, and both indexes count from 0.
    static Page pageAt(int documentIndex, int pageIndex)
    {
        Page page;
        page.ref = {documentIndex, pageIndex};
        return page;
    }

    // Runs the export to its end, for at most 60 seconds, and hands back its result. A failure
    // gives an empty optional and logs the error text, so the reason appears next to the failed
    // check. The pool stays with the caller, because some tests need several sources, a password
    // or a renderer of their own.
    static std::optional<PdfEditorExportResult> save(PdfEditorDocumentPool &pool, const QList<Page> &pages,
                                                     PdfEditorPageOutput output = PdfEditorPageOutput::keepContent)
    {
        const TaskOutcome<PdfEditorExportResult> outcome = runTask(
            PdfEditorExport::assemble(PdfEditorDocument(pages), pool, PdfEditorExportQuality::low, output), 60000);
        if (!outcome.value)
            qWarning() << "export failed:" << outcome.errorText().c_str();
        return outcome.value;
    }

    // Saves pages of the manual alone, from a fresh pool, so no state passes from one save to the
    // next. A failed export gives empty bytes.
    QByteArray saveManual(const QList<Page> &pages)
    {
        PdfEditorDocumentPool pool;
        pool.addDocument(m_manual);
        const std::optional<PdfEditorExportResult> result = save(pool, pages);
        return result ? result->bytes : QByteArray();
    }

private slots:
    void initTestCase()
    {
        QString why;
        // Without the inspection tools no result could be judged, so the whole run fails here with
        // the reason instead of failing in each test.
        if (!PdfInspect::available(&why))
            QFAIL(qPrintable(why));
        m_manual = manualPdf();
        // Reads the source itself first. If its words come back complete and in order, a later
        // mismatch points to the saving and not to the fixture or the text extraction.
        QCOMPARE(wordsOf(m_manual), sourceWords({1, 2, 3}));
    }

    void wordsComeBackInOrder_data()
    {
        QTest::addColumn<int>("turns");
        QTest::addColumn<PdfEditorCropRect>("crop");
        QTest::addColumn<PdfEditorPageSize>("size");
        QTest::addColumn<QSizeF>("shownSize");
        const PdfEditorCropRect full = PdfEditorCropRect::full();
        // A crop is left, top, width and height as fractions of the shown page. On 400 × 500
        // points this one keeps 0.9 × 400 = 360 by 0.5 × 500 = 250, starting 25 points below the
        // top, and all the text lies inside it.
        const PdfEditorCropRect margins(0.05, 0.05, 0.9, 0.5);
        QTest::newRow("as it was") << 0 << full << PdfEditorPageSize::original << QSizeF(400, 500);
        QTest::newRow("quarter turn") << 1 << full << PdfEditorPageSize::original << QSizeF(500, 400);
        QTest::newRow("half turn") << 2 << full << PdfEditorPageSize::original << QSizeF(400, 500);
        QTest::newRow("cropped to the text") << 0 << margins << PdfEditorPageSize::original << QSizeF(360, 250);
        // Three quarter turns show the page as 500 × 400 with its top on the left. The crop
        // applies to that turned view: 0.6 × 500 = 300 wide and the full 400 high, which still
        // holds all the text.
        QTest::newRow("turned and cropped")
            << 3 << PdfEditorCropRect(0, 0, 0.6, 1) << PdfEditorPageSize::original << QSizeF(300, 400);
        QTest::newRow("on a4") << 0 << full << PdfEditorPageSize::a4 << QSizeF(595.28, 841.89);
        // The turned page is wider than high, so the letter sheet is laid on its side: 792 × 612
        // and not 612 × 792.
        QTest::newRow("turned onto letter") << 1 << full << PdfEditorPageSize::letter << QSizeF(792, 612);
    }
    void wordsComeBackInOrder()
    {
        QFETCH(int, turns);
        QFETCH(PdfEditorCropRect, crop);
        QFETCH(PdfEditorPageSize, size);
        QFETCH(QSizeF, shownSize);
        QList<Page> pages{pageAt(0, 0), pageAt(0, 1), pageAt(0, 2)};
        // All three pages get the same edits, so each keeps its twelve words and the last one can
        // stand for the others when the size is checked.
        for (Page &page : pages) {
            page.rotation = turns;
            page.crop = crop;
            page.size = size;
        }
        const QByteArray pdf = saveManual(pages);
        QVERIFY(passesQpdfCheck(pdf));
        QCOMPARE(wordsOf(pdf), sourceWords({1, 2, 3}));
        QVERIFY(PdfInspect::images(pdf).isEmpty()); // no page became a picture
        const QList<QSizeF> sizes = PdfInspect::shownPageSizes(pdf);
        QCOMPARE(sizes.size(), 3);
        // Half a point of tolerance allows for rounding in the written sizes.
        QVERIFY2(qAbs(sizes[2].width() - shownSize.width()) < 0.5 && qAbs(sizes[2].height() - shownSize.height()) < 0.5,
                 qPrintable(QStringLiteral("%1 x %2").arg(sizes[2].width()).arg(sizes[2].height())));
    }

    void turnedAndCroppedTextIsWhereTheScreenShowsIt()
    {
        // A quarter turn puts the top of the page on the right; cropping the
        // right half of the turned page keeps the first lines, upright to the reader.
        Page page = pageAt(0, 0);
        page.rotation = 1;
        // The turned page is 500 wide and 400 high, so its right half measures 250 × 400.
        page.crop = PdfEditorCropRect(0.5, 0, 0.5, 1);
        const QByteArray pdf = saveManual({page});
        QCOMPARE(PdfInspect::shownPageSizes(pdf), (QList<QSizeF>{QSizeF(250, 400)}));
        // The word boxes lie in the shown page, reading direction top to bottom.
        const QList<PdfInspect::Word> words = PdfInspect::words(pdf);
        QVERIFY(!words.isEmpty());
        // The first word of the page has to come first again. Text cut away by the crop, or read
        // in another order, would put something else here.
        QCOMPARE(words.first().text, QStringLiteral("w1_0"));
    }

    void theSourcesOwnTurnAndCropBoxAreWhereTheScreenStarts()
    {
        // The first page stored turned a quarter and cropped to 360 × 450
        // points at (20, 30): the screen shows it 450 × 360.
        QByteArray stored;
        {
            auto document = PdfStructureDocument::open(m_manual);
            QPDFPageObjectHelper first = QPDFPageDocumentHelper(document->qpdf()).getAllPages().front();
            first.getObjectHandle().replaceKey("/Rotate", QPDFObjectHandle::newInteger(90));
            first.getObjectHandle().replaceKey(
                "/CropBox", QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(20, 30, 380, 480)));
            // The changed structure is written out while the document is still open; the test then
            // uses the bytes alone, as it would a file from elsewhere.
            stored = writePdfStructure(*document);
        }
        PdfEditorDocumentPool pool;
        pool.addDocument(stored);
        // The right half of what the screen shows holds the top of the page,
        // where the text is; a text is centred on it.
        Page page = pageAt(0, 0);
        // The crop is a fraction of the view after the source's own turn and crop box: half of 450
        // gives 225 × 360. Measuring it on the stored, unturned page would give another size and
        // lose the text.
        page.crop = PdfEditorCropRect(0.5, 0, 0.5, 1);
        page.texts = {PdfEditorTextAnnotation(QStringLiteral("t"), QStringLiteral("Centred"), 0.5, 0.5,
                                              PdfEditorTextFontSize::small)};
        const QByteArray pdf = save(pool, {page})->bytes;
        QVERIFY(passesQpdfCheck(pdf));
        QCOMPARE(PdfInspect::shownPageSizes(pdf), (QList<QSizeF>{QSizeF(225, 360)}));
        QStringList words = wordsOf(pdf);
        // The added word may turn up anywhere in the extracted text, so it is taken out first;
        // what remains must be exactly the words of the source page.
        QVERIFY(words.removeOne(QStringLiteral("Centred")));
        QCOMPARE(words, sourceWords({1}));
        const QList<PdfInspect::Word> boxes = PdfInspect::words(pdf);
        const auto centred = std::find_if(boxes.begin(), boxes.end(),
                                          [](const PdfInspect::Word &w) { return w.text == QLatin1String("Centred"); });
        QVERIFY(centred != boxes.end());
        // The text was placed at 0.5, 0.5 of the cropped view, so its middle belongs at 225 / 2 =
        // 112.5 and 360 / 2 = 180. Four points are allowed, since a word's box is only roughly
        // centred on its letters.
        QVERIFY2(QLineF(centred->box.center(), QPointF(112.5, 180)).length() < 4,
                 qPrintable(QStringLiteral("%1, %2").arg(centred->box.center().x()).arg(centred->box.center().y())));
    }

    void linksAndBookmarksFollowTheirPages()
    {
        // Page 3 moved first: the link on page 1 (now second) and the bookmarks follow.
        const Targets reordered = targetsOf(saveManual({pageAt(0, 2), pageAt(0, 0), pageAt(0, 1)}));
        // The new order is source page 3, 1, 2, so "One" leads to 2, "Three" to 1 and "Two" to 3.
        // The bookmarks keep their own order and nesting; only their targets change.
        QCOMPARE(reordered.bookmarks,
                 (QStringList{QStringLiteral("One→2"), QStringLiteral("Three→1"), QStringLiteral("  Two→3")}));
        QCOMPARE(reordered.linkPages, (QList<int>{1}));
        QCOMPARE(reordered.uriLinks, 1);

        // Page 3 deleted: its bookmark goes, its child moves up; the link to it goes.
        const Targets without = targetsOf(saveManual({pageAt(0, 0), pageAt(0, 1)}));
        // "Two" has lost its indent: it now stands at the top level, in the place of its deleted
        // parent.
        QCOMPARE(without.bookmarks, (QStringList{QStringLiteral("One→1"), QStringLiteral("Two→2")}));
        QVERIFY(without.linkPages.isEmpty());
        QCOMPARE(without.uriLinks, 1);

        // On a new sheet the link is moved with its page and still points home.
        Page onA4 = pageAt(0, 0);
        onA4.size = PdfEditorPageSize::a4;
        const QByteArray sheet = saveManual({onA4, pageAt(0, 2)});
        QVERIFY(passesQpdfCheck(sheet));
        // Source page 3 is the second page of this output, so the link's target is 2.
        QCOMPARE(targetsOf(sheet).linkPages, (QList<int>{2}));
    }

    void documentInformationIsKept()
    {
        // Only the middle page is saved, because the information belongs to the document and must
        // not depend on which pages are kept.
        const QByteArray pdf = saveManual({pageAt(0, 1)});
        QCOMPARE(infoValue(pdf, "/Title"), QStringLiteral("Manual"));
        QCOMPARE(infoValue(pdf, "/Author"), QStringLiteral("Ada"));
    }

    void aDuplicatedPageAddsLittle()
    {
        // A page with a large picture: used twice, the picture is written once.
        QImage photo(400, 300, QImage::Format_RGB32);
        // The pattern varies from pixel to pixel so that the picture stays large when compressed.
        // The size check further down confirms it, since a tiny picture would make a second copy
        // hard to notice.
        for (int y = 0; y < photo.height(); ++y)
            for (int x = 0; x < photo.width(); ++x)
                photo.setPixel(x, y, qRgb((x * 7 + y * 3) % 256, (x * y) % 256, (x ^ y) % 256));
        PdfWriter writer;
        writer.addPage(QSizeF(400, 300));
        writer.drawImage(PdfImage::fromImage(photo), QRectF(0, 0, 400, 300));
        PdfEditorDocumentPool pool;
        pool.addDocument(writer.finish());
        Page turned = pageAt(0, 0);
        turned.rotation = 1;
        const QByteArray once = save(pool, {pageAt(0, 0)})->bytes;
        const QByteArray twice = save(pool, {pageAt(0, 0), turned})->bytes;
        QVERIFY(passesQpdfCheck(twice));
        QVERIFY2(once.size() > 100000, qPrintable(QString::number(once.size())));
        // The second page may add its own page object and drawing instructions, but 2000 bytes
        // leave no room for another copy of a picture that takes most of 100000.
        QVERIFY2(twice.size() - once.size() < 2000, qPrintable(QString::number(twice.size() - once.size())));
        QCOMPARE(PdfInspect::images(twice).size(), 2); // one picture, drawn on both pages
    }

    void formFieldsStayFillable()
    {
        // Kept, turned, used twice and put on a new sheet: the field is the
        // form's, with its value, and each page shows a widget of it.
        PdfEditorDocumentPool pool;
        // The form has a single field, "name", with the value "Ada".
        pool.addDocument(fixture::formPdf(QStringLiteral("name"), QStringLiteral("Ada")));
        Page turned = pageAt(0, 0);
        turned.rotation = 1;
        Page onA4 = pageAt(0, 0);
        onA4.size = PdfEditorPageSize::a4;
        const QByteArray saved = save(pool, {pageAt(0, 0), turned, onA4})->bytes;
        QVERIFY(passesQpdfCheck(saved));
        // Each entry reads field=value@page, with pages counted from 1. Three entries with the
        // same name and value show that every copy of the page, turned or on a new sheet, still
        // has its field.
        QCOMPARE(check::formFields(saved), (QStringList{"name=Ada@1", "name=Ada@2", "name=Ada@3"}));
        // A page saved without its form's page brings no form.
        PdfEditorDocumentPool mixed;
        mixed.addDocument(m_manual);
        mixed.addDocument(fixture::formPdf(QStringLiteral("name"), QStringLiteral("Ada")));
        // The form is in the pool as document 1, but the only page saved comes from document 0.
        const QByteArray plain = save(mixed, {pageAt(0, 0)})->bytes;
        QVERIFY(check::formFields(plain).isEmpty());
    }

    void textsAreTextAndSignaturesKeepTheirTransparency()
    {
        // A transparent picture with a single line of ink, 100 pixels long. Nearly all of it is
        // see-through, so a lost alpha channel would cover the page text beneath it.
        QImage ink(120, 40, QImage::Format_ARGB32);
        ink.fill(Qt::transparent);
        for (int x = 10; x < 110; ++x)
            ink.setPixelColor(x, 20, QColor(10, 10, 80));
        Page page = pageAt(0, 0);
        page.rotation = 1;
        page.texts = {PdfEditorTextAnnotation(QStringLiteral("t"), QStringLiteral("Approved"), 0.5, 0.9,
                                              PdfEditorTextFontSize::large)};
        page.signatures = {
            PdfEditorSignatureAnnotation(QStringLiteral("s"), encodeImage(ink, "PNG", 90), 0.5, 0.5, 0.4)};
        const QByteArray pdf = saveManual({page});
        QVERIFY(passesQpdfCheck(pdf));
        const QStringList words = wordsOf(pdf);
        QVERIFY(words.contains(QStringLiteral("Approved")));
        // The last word of the source page: the original text has to stay text as well when
        // annotations are drawn over it.
        QVERIFY(words.contains(QStringLiteral("w1_11")));
        // The added text sits at 90 % of the turned page's height.
        const QList<PdfInspect::Word> boxes = PdfInspect::words(pdf);
        const auto approved = std::find_if(
            boxes.begin(), boxes.end(), [](const PdfInspect::Word &w) { return w.text == QLatin1String("Approved"); });
        QVERIFY(approved != boxes.end());
        // The turned page is 400 points high, so 0.9 of it is 360 from the top. The annotation's
        // place is measured in the turned view, not on the stored page.
        QVERIFY2(qAbs(approved->box.center().y() - 0.9 * 400) < 12,
                 qPrintable(QString::number(approved->box.center().y())));
        // The manual uses Helvetica alone, so a Roboto font in the output can only come from the
        // added text.
        QVERIFY(!PdfInspect::fonts(pdf).filter(QStringLiteral("Roboto")).isEmpty());
        const QList<PdfInspect::ImageEntry> images = PdfInspect::images(pdf);
        // The signature gives two entries, the picture and the soft mask that holds its
        // transparency. More entries would mean that the page itself had been drawn as a picture.
        QCOMPARE(images.size(), 2);
        QCOMPARE(images[0].type, QStringLiteral("image"));
        QCOMPARE(images[1].type, QStringLiteral("smask"));
    }

    void aLockedPdfOpensWithItsPasswordOnly()
    {
        const QByteArray locked = encrypted(m_manual, "sesame");
        PdfEditorDocumentPool pool;
        pool.addDocument(locked);
        // Opens the source anew on each call and returns the reason for the refusal. An open that
        // succeeds, or fails with another kind of error, gives -1, which keeps it apart from a
        // stated reason.
        const auto reasonOf = [&pool]() {
            const TaskOutcome<PdfRasterDocumentPtr> opened = runTask(pool.open(0), 20000);
            const std::optional<PdfRasterizerError> error = opened.errorAs<PdfRasterizerError>();
            return error ? int(error->reason()) : -1;
        };
        QCOMPARE(reasonOf(), int(PdfRasterizerError::Reason::passwordRequired));
        pool.setDocumentPassword(0, QStringLiteral("wrong"));
        QCOMPARE(reasonOf(), int(PdfRasterizerError::Reason::wrongPassword));
        // The same pool is used throughout, so a refusal must not stick: once the right password
        // is set, the next open has to succeed.
        pool.setDocumentPassword(0, QStringLiteral("sesame"));
        const TaskOutcome<PdfRasterDocumentPtr> opened = runTask(pool.open(0), 20000);
        QVERIFY(opened.value);
        QCOMPARE((*opened.value)->pageCount(), 3);

        // The export takes the password from the pool, as no other argument carries it.
        const std::optional<PdfEditorExportResult> saved = save(pool, {pageAt(0, 2)});
        QVERIFY(saved);
        QCOMPARE(wordsOf(saved->bytes), sourceWords({3}));
        // The password opens the source but doesn't pass to the output, which is written
        // unencrypted.
        QVERIFY(!PdfStructureDocument::open(saved->bytes)->wasEncrypted());
    }

    void aLoopingPageTreeStopsNoOtherDocument()
    {
        // A page tree that lists itself among its kids.
        const QByteArray loop =
            assemblePdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R 2 0 R] /Count 2 >>",
                         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R >>",
                         stream("0 0 1 rg 0 0 100 100 re f")});
        QVERIFY(loop.size() < 10240);
        auto rasterizer = std::make_shared<PdfRasterizerQtPdf>();
        // The coroutine gets the renderer and the bytes as parameters, which are copied into its
        // frame. Captures would live in the lambda object, which is a temporary and may be gone
        // when the coroutine resumes.
        const TaskOutcome<PdfRasterDocumentPtr> refused = runTask(
            [](std::shared_ptr<PdfRasterizer> r, QByteArray bytes) -> QCoro::Task<PdfRasterDocumentPtr> {
                const QFuture<PdfRasterDocumentPtr> opening = r->open(bytes);
                co_return co_await opening;
            }(rasterizer, loop),
            10000);
        // Two separate conditions: the call has to end within its 10 seconds, and it has to end
        // with the renderer's own error. A renderer caught in the loop would fail the first.
        QVERIFY(refused.finished);
        QVERIFY(refused.errorAs<PdfRasterizerError>());

        // The same renderer opens and draws the next document at once.
        PdfEditorDocumentPool pool(rasterizer);
        pool.addDocument(m_manual);
        const TaskOutcome<PdfRasterDocumentPtr> next = runTask(pool.open(0), 10000);
        QVERIFY(next.value);
        // result() waits until the drawing is done, so a renderer that is still busy would hold
        // the test up here.
        QImage drawn = (*next.value)->renderPage(0, QSize(40, 50)).result();
        QVERIFY(!drawn.isNull());
    }

    void aPageWhoseDrawingCannotBeReadIsSavedAsAPicture()
    {
        // The second page's content claims to be compressed but is not.
        const QByteArray broken = "x\x9c not deflate data at all";
        // The stream states its true length, so the file can be read as a structure and only the
        // decoding of the second page's content fails. The first page is sound and shows that the
        // fallback works page by page.
        const QByteArray pdf =
            assemblePdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 >>",
                         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Resources << /Font << /F1 7 0 R >> >> "
                         "/Contents 4 0 R >>",
                         stream("BT /F1 12 Tf 20 200 Td (Kept) Tj ET"),
                         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents 6 0 R >>",
                         "<< /Length " + QByteArray::number(broken.size()) + " /Filter /FlateDecode >>\nstream\n"
                             + broken + "\nendstream",
                         "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"});
        PdfEditorDocumentPool pool;
        pool.addDocument(pdf);
        const std::optional<PdfEditorExportResult> saved = save(pool, {pageAt(0, 0), pageAt(0, 1)});
        QVERIFY(saved);
        // Pages are counted from 0 by their place in the output, so 1 is the second page.
        QCOMPARE(saved->pagesAsPictures, (QList<int>{1}));
        QCOMPARE(PdfInspect::pageCount(saved->bytes), 2);
        // Only the readable page still has text; the other one is the single picture counted
        // below.
        QCOMPARE(wordsOf(saved->bytes), (QStringList{QStringLiteral("Kept")}));
        QCOMPARE(PdfInspect::images(saved->bytes).size(), 1);
    }

    void unreadableStructureIsSavedAsPicturesAndCounted()
    {
        // The fake renderer draws what qpdf cannot read.
        auto rasterizer = std::make_shared<FakePdfRasterizer>();
        PdfEditorDocumentPool pool(rasterizer);
        pool.addDocument(m_manual);
        pool.addDocument(FakePdfRasterizer::fakePdf(2));
        // The fake document's pages are taken in reverse order, so that places in the output
        // differ from page indexes in the source.
        const std::optional<PdfEditorExportResult> saved = save(pool, {pageAt(0, 0), pageAt(1, 1), pageAt(1, 0)});
        QVERIFY(saved);
        // Places in the output again: the fake pages 1 and 0 stand at 1 and 2. Had source indexes
        // been reported, the list would hold 0 and 1.
        QCOMPARE(saved->pagesAsPictures, (QList<int>{1, 2}));
        // A page saved as a picture is not an omitted page; the two lists are kept apart.
        QVERIFY(saved->omittedPages.isEmpty());
        QCOMPARE(PdfInspect::pageCount(saved->bytes), 3);
        QCOMPARE(wordsOf(saved->bytes), sourceWords({1}));
    }
};

QTEST_GUILESS_MAIN(TestPdfEditorSaveStructure)
#include "tst_pdf_editor_save_structure.moc"
