// The twenty conversion pages: their rows against the pages the router
// builds, and the hero's flow against a scripted service.

#include "app/paperlane_app.h"
#include "components/conversion_hero_section.h"
#include "components/conversion_success_content.h"
#include "components/conversion_tools_sidebar.h"
#include "components/cross_fade_switcher.h"
#include "components/dotted_border_container.h"
#include "components/file_pick_warning_scope.h"
#include "components/file_type_warning_banner.h"
#include "components/how_it_works_convert_section.h"
#include "components/select_file_button.h"
#include "components/sticky_topbar_scroll_view.h"
#include "core/app_messages.h"
#include "data/content.h"
#include "pages/convertion_pages/conversion_page.h"
#include "pages/global_section/benefits_convert_section.h"
#include "pages/global_section/convert_from_banner_section.h"
#include "pages/global_section/section_heading.h"
#include "pages/global_section/text_block.h"
#include "router/app_router.h"
#include "services/conversion/service_capabilities.h"
#include "services/ui/conversion_download.h"
#include "support/drop_file.h"
#include "support/scripted_conversion_service.h"
#include "support/url_recorder.h"
#include "support/zip_entries.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// addColumn and QFETCH carry these types through Qt's meta-type system. The macro specialises a Qt
// template, so the declarations stand at global scope, ahead of the anonymous namespace and of the
// first use in a test.
Q_DECLARE_METATYPE(PickableFileType)
Q_DECLARE_METATYPE(ConversionToolType)
Q_DECLARE_METATYPE(std::optional<QStringList>)

namespace {

// Builds a multipart/mixed reply with one part per name; "page_1.png" becomes a part whose body is
// "image page_1.png". The parts are labelled image/png even where the name ends in .jpg, so the
// file names a test expects come from the filename parameter. An empty list is valid input and
// gives a well-formed reply without parts, which the "no page images" case needs.
TestHttpResponse imagesReply(const QList<QByteArray> &names)
{
    TestHttpResponse response;
    // The boundary named here has to match the "--pages" lines written into the body below; change
    // one without the other and the parts can no longer be told apart.
    response.withHeader("Content-Type", "multipart/mixed; boundary=pages");
    for (const QByteArray &name : names) {
        response.body += "--pages\r\nContent-Type: image/png\r\nContent-Disposition: attachment; filename=\"" + name
                         + "\"\r\n\r\nimage " + name + "\r\n";
    }
    // The two trailing hyphens mark the end of the multipart body. The line is written outside the
    // loop so that a reply with no parts is still properly closed.
    response.body += "--pages--\r\n";
    return response;
}

// A file that can't be opened reads as empty. That lets QTRY_COMPARE poll a save target before it
// exists, as long as the expected bytes are not empty themselves.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A hidden banner reads as an empty string, so one comparison covers both whether it is shown and
// what it says. Visibility is asked relative to the window, so the answer doesn't depend on the
// window itself being on screen.
QString bannerText(FileTypeWarningBanner *banner)
{
    return banner->isVisibleTo(banner->window()) ? banner->message() : QString();
}

// Asks the switcher which face is current, not which one is fully painted: while the intro is
// still fading in after a success, this already returns false.
bool showsSuccess(ConversionHeroSection *hero)
{
    return qobject_cast<ConversionSuccessContent *>(hero->faces()->current()) != nullptr;
}

// Returns what withHeader() returns, so a caller can chain further headers onto the reply, as the
// OCR test does with its three X-Ocr headers.
TestHttpResponse pdfReply(const QByteArray &body)
{
    TestHttpResponse reply;
    reply.body = body;
    return reply.withHeader("Content-Type", "application/pdf");
}

} // namespace

// Most tests follow one path: queue a reply on the local server, open a page, drop a file on its
// panel, then poll the hero until the conversion has ended. Where the moment in between matters,
// the server holds its replies until the test releases them. A slot ending in _data fills the
// table for the slot of the same name, which then runs once per row.
class TestConversionPages : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Made anew in init() and destroyed in cleanup(), so queued replies and recorded requests
    // don't leak from one test into the next.
    std::unique_ptr<ScriptedConversionService> m_service;
    // Borrowed from m_service, not owned. It is valid from init() to cleanup() and dangles between
    // tests.
    TestHttpServer *m_server = nullptr;

    // The route must have a row, because the looked-up pointer is dereferenced unchecked. The page
    // has no parent and so is a window of its own. The caller's unique_ptr destroys it when the
    // test function returns, which is before cleanup() takes the service away. The default width
    // of 1280 lies above 980, where the sidebar stands beside the panel.
    std::unique_ptr<ConversionPage> openPage(const QString &route, int width = 1280)
    {
        auto page = std::make_unique<ConversionPage>(*conversionPageRowForRoute(route));
        page->resize(width, 900);
        page->show();
        return page;
    }

    // Returns once the panel has read the file and handed it on (or refused it).
    void drop(ConversionHeroSection *hero, const QString &name, const QByteArray &bytes = "content")
    {
        // QVERIFY leaves just the function it stands in. If the drop fails, the failure is
        // recorded but the calling test goes on with its next line. The file lives in a directory
        // shared by the whole run, so a name used twice means the same path.
        QVERIFY(dropFile(hero->panel(), m_dir.filePath(name), bytes));
    }

private slots:
    // Runs once before the first test, so the theme is in place when the first widget is built.
    void initTestCase() { PaperlaneApp::applyTheme(*qApp); }

    // Runs before each data row as well as before each plain test. If the server can't start, Qt
    // Test records the failure and skips the test function.
    void init()
    {
        m_service = std::make_unique<ScriptedConversionService>();
        QVERIFY(m_service->start());
        // Each case meets a service of its own: nothing it said is kept.
        conversionServiceCapabilities().forget();
        // Has to follow the creation of the service, since it points into that object.
        m_server = &m_service->server;
    }

    // The choosers set by the tests capture local variables, some by reference, so the chooser is
    // cleared before those dead locals could be reached from a later test.
    void cleanup()
    {
        setSaveLocationChooser({});
        m_service.reset();
    }

    // The row tag is more than a label: the test passes it to the router as the route name, so it
    // must match a registered route exactly. The tool id can't be worked out from it;
    // "pdf-to-image", for instance, goes with "pdf_to_img".
    void rowsMatchBuiltPages_data()
    {
        // Values are streamed into a row in the order the columns are declared here, so a new
        // column needs its value at the same place in every row. Plain string literals are
        // converted to QString by Qt Test.
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("label");
        QTest::addColumn<PickableFileType>("family");
        QTest::addColumn<std::optional<QStringList>>("narrowing");
        QTest::addColumn<ConversionToolType>("tool");
        QTest::addColumn<bool>("available");
        QTest::addColumn<QString>("download");
        QTest::addColumn<QString>("toolId");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("picture");
        using T = PickableFileType;
        using C = ConversionToolType;
        // An empty optional stands for a row that sets no extension list of its own; the test
        // expects the hero and panel configs to be empty there too. The JPG page, by contrast,
        // must carry exactly jpg and jpeg.
        const std::optional<QStringList> any;
        const QString pdf = QStringLiteral("Select PDF File");
        const QString image = QStringLiteral("Select Image File");
        const QString file = QStringLiteral("Download File");
        const QString images = QStringLiteral("Download Images");
        QTest::newRow("image-to-pdf") << "IMG To PDF Converter"
                                      << "Convert Image To PDF Instantly With Custom Margins."
                                      << "Select IMG File" << T::image << any << C::imageToPdf << true << file
                                      << "img_to_pdf"
                                      << "assets/icons/imgtopdf_icon.png"
                                      << "assets/images/img_to_pdf_banner.png";
        QTest::newRow("jpg-to-pdf") << "JPG To PDF Converter"
                                    << "Convert JPG to PDF instantly. Choose the page size, orientation and margins"
                                    << "Select JPG File" << T::image
                                    << std::optional<QStringList>(QStringList{"jpg", "jpeg"}) << C::imageToPdf << true
                                    << file << "jpg_to_pdf"
                                    << "assets/icons/jpgtopdf_icon.png"
                                    << "assets/images/jpg_to_pdf_banner.png";
        // Same tool and same file family as the two rows above. What sets the three image pages
        // apart is the extension list, the texts, the tool id and the pictures.
        QTest::newRow("png-to-pdf") << "PNG To PDF Converter"
                                    << "Convert PNG to PDF instantly. Choose the page size, orientation and margins"
                                    << "Select PNG File" << T::image << std::optional<QStringList>(QStringList{"png"})
                                    << C::imageToPdf << true << file << "png_to_pdf"
                                    << "assets/icons/pngtopdf_icon.png"
                                    << "assets/images/png_to_pdf_banner.png";
        QTest::newRow("excel-to-pdf") << "Excel To PDF Converter"
                                      << "Make EXCEL spreadsheets easy to read by converting them to PDF."
                                      << "Select Excel File" << T::excel << any << C::excelToPdf << true << file
                                      << "excel_to_pdf"
                                      << "assets/icons/exceltopdf_icon.png"
                                      << "assets/images/excel_to_pdf_banner.png";
        QTest::newRow("ppt-to-pdf") << "PPT To PDF Converter"
                                    << "Convert PPT to PDF instantly, one page for every slide."
                                    << "Select PPT File" << T::pptx << any << C::powerpointToPdf << true << file
                                    << "ppt_to_pdf"
                                    << "assets/icons/ppttopdf_icon.png"
                                    << "assets/images/ppt_to_pdf_banner.png";
        // The one row expected to be unavailable. It shares docxToPdf with the Word page, and the
        // flag describes the built configuration alone: textPageConvertsWhenTheServiceListsText
        // shows the same page converting once the service lists "txt".
        QTest::newRow("text-to-pdf") << "Text To PDF Converter"
                                     << "Convert Text to PDF instantly. Choose the page size, orientation and margins"
                                     << "Select Text File" << T::text << any << C::docxToPdf << false << file
                                     << "text_to_pdf"
                                     << "assets/icons/txttopdf_icon.png"
                                     << "assets/images/text_to_pdf_banner.png";
        QTest::newRow("word-to-pdf") << "DOC To PDF Converter"
                                     << " Make DOC and DOCX files easy to read by converting them to PDF."
                                     << "Select Doc File" << T::word << any << C::docxToPdf << true << file
                                     << "word_to_pdf"
                                     << "assets/icons/wordtopdf_icon.png"
                                     << "assets/images/doc_to_pdf_banner.png";
        // Expects documentToPng, as "pdf-to-png" does, so the tool type doesn't identify a page.
        // The tool id does, and it is what picks the sidebar entry and the banner texts below.
        QTest::newRow("pdf-to-image")
            << "PDF to IMG Converter"
            << "Save each PDF page as a PNG or JPG picture, or the pictures the PDF contains as they are." << pdf
            << T::pdf << any << C::documentToPng << true << images << "pdf_to_img"
            << "assets/icons/pdftoimg_icon.png"
            << "assets/images/pdf_to_img_banner.png";
        QTest::newRow("pdf-to-word")
            << "PDF to Word Converter"
            << "Convert PDF files into editable Word documents while preserving layout and formatting." << pdf << T::pdf
            << any << C::pdfToWord << true << "Download Word File"
            << "pdf_to_word"
            << "assets/icons/pdftoword_icon.png"
            << "assets/images/pdf_to_doc.png";
        QTest::newRow("pdf-to-excel") << "PDF to Excel Converter"
                                      << "Extract tables and data from PDF files into editable Excel spreadsheets."
                                      << pdf << T::pdf << any << C::pdfToExcel << true << "Download Excel File"
                                      << "pdf_to_excel"
                                      << "assets/icons/pdftoexcel_icon.png"
                                      << "assets/images/pdf_to_excel.png";
        QTest::newRow("pdf-to-jpg") << "PDF to JPG Converter"
                                    << "Convert each PDF page into high-quality JPG images you can share anywhere."
                                    << pdf << T::pdf << any << C::documentToJpg << true << images << "pdf_to_jpg"
                                    << "assets/icons/pdftojpg_icon.png"
                                    << "assets/images/pdf_to_jpg.png";
        QTest::newRow("pdf-to-png") << "PDF to PNG Converter"
                                    << "Convert each PDF page into crisp PNG images with transparent backgrounds."
                                    << pdf << T::pdf << any << C::documentToPng << true << images << "pdf_to_png"
                                    << "assets/icons/pdftopng_icon.png"
                                    << "assets/images/pdf_to_png.png";
        QTest::newRow("pdf-to-text") << "PDF to Text Converter"
                                     << "Extract text from PDF documents using OCR and save as a plain text file."
                                     << pdf << T::pdf << any << C::pdfToText << true << "Download Text File"
                                     << "pdf_to_text"
                                     << "assets/icons/pdftotxt_icon.png"
                                     << "assets/images/pdf_to_text.png";
        QTest::newRow("pdf-to-ppt") << "PDF to PPT Converter"
                                    << "Turn PDF slides and pages into an editable PowerPoint presentation." << pdf
                                    << T::pdf << any << C::pdfToPowerpoint << true << "Download PowerPoint File"
                                    << "pdf_to_ppt"
                                    << "assets/icons/pdftoppt_icon.png"
                                    << "assets/images/pdf_to_ppt.png";
        // Word and PDF pages share the document-to-image tools; the file family is what tells this
        // row from "pdf-to-jpg".
        QTest::newRow("word-to-jpg")
            << "Word to JPG Converter"
            << "Convert Word documents into high-quality JPG images for easy sharing and viewing."
            << "Select Word File" << T::word << any << C::documentToJpg << true << images << "word_to_jpg"
            << "assets/icons/wordtojpg_icon.png"
            << "assets/images/doc_to_jpg_banner.png";
        QTest::newRow("word-to-png") << "Word to PNG Converter"
                                     << "Convert Word documents into PNG images for presentations and the web."
                                     << "Select Word File" << T::word << any << C::documentToPng << true << images
                                     << "word_to_png"
                                     << "assets/icons/wordtopng_icon.png"
                                     << "assets/images/doc_to_png_banner.png";
        // The four pages that read images into another format use the shared "Select Image File"
        // label, while the pages that make a PDF from images have labels of their own.
        QTest::newRow("img-to-word") << "IMG to Word Converter"
                                     << "Extract text from images and convert them into editable Word documents."
                                     << image << T::image << any << C::imageToWord << true << "Download Word File"
                                     << "img_to_word"
                                     << "assets/icons/imgtoword_icon.png"
                                     << "assets/images/img_to_doc_banner.png";
        QTest::newRow("img-to-ppt") << "IMG to PPT Converter"
                                    << "Turn images into a PowerPoint presentation with one click." << image << T::image
                                    << any << C::imageToPowerpoint << true << "Download PowerPoint File"
                                    << "img_to_ppt"
                                    << "assets/icons/imgtoppt_icon.png"
                                    << "assets/images/img_to_ppt_banner.png";
        QTest::newRow("img-to-excel") << "IMG to Excel Converter"
                                      << "Convert image data and tables into editable Excel spreadsheets in seconds."
                                      << image << T::image << any << C::imageToExcel << true << "Download Excel File"
                                      << "img_to_excel"
                                      << "assets/icons/imgtoexcel_icon.png"
                                      << "assets/images/img_to_excel_banner.png";
        QTest::newRow("img-to-text")
            << "IMG to Text Converter"
            << "Use OCR to pull text from images and save it as a plain text file you can edit." << image << T::image
            << any << C::imageToText << true << "Download Text File"
            << "img_to_text"
            << "assets/icons/imgtotxt_icon.png"
            << "assets/images/img_to_text_banner.png";
        // Here the extension list reaches beyond the family: the type is pdf, yet seven image
        // extensions are listed next to "pdf". Code that treats the list as a mere subset of the
        // family would turn away the photos this page promises to take.
        QTest::newRow("ocr-pdf") << "OCR PDF Converter"
                                 << "Make scanned PDFs and photos of pages searchable: their text can be selected and "
                                    "copied."
                                 << "Select PDF or Image" << T::pdf
                                 << std::optional<QStringList>(
                                        QStringList{"pdf", "png", "jpg", "jpeg", "tif", "tiff", "bmp", "webp"})
                                 << C::ocrPdf << true << file << "ocr_pdf"
                                 << "assets/icons/scantopdf_icon.png"
                                 << "assets/images/ocr_pdf_banner.png";
    }

    // Builds the page through the router and registerPages() instead of openPage(), so a route
    // that is registered wrongly or not at all fails here too. Nothing is dropped, so no reply is
    // queued.
    void rowsMatchBuiltPages()
    {
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        QFETCH(QString, label);
        QFETCH(PickableFileType, family);
        QFETCH(std::optional<QStringList>, narrowing);
        QFETCH(ConversionToolType, tool);
        QFETCH(bool, available);
        QFETCH(QString, download);
        QFETCH(QString, toolId);
        QFETCH(QString, icon);
        QFETCH(QString, picture);

        AppRouter router;
        PaperlaneApp::registerPages(router);
        router.goNamed(QString::fromLatin1(QTest::currentDataTag()));
        auto *page = qobject_cast<ConversionPage *>(router.currentPage());
        // The cast gives null when the route led to some other kind of page. The check has to come
        // first because the lines below dereference the result.
        QVERIFY(page);
        const ConversionHeroConfig &hero = page->hero()->config();
        QCOMPARE(hero.title, title);
        QCOMPARE(hero.subtitle, subtitle);
        QCOMPARE(hero.selectLabel, label);
        QCOMPARE(hero.fileType, family);
        QCOMPARE(hero.allowedExtensions, narrowing);
        QCOMPARE(hero.toolType, tool);
        QCOMPARE(hero.isAvailable, available);
        QCOMPARE(hero.downloadLabel, download);
        QCOMPARE(hero.toolId, toolId);
        QCOMPARE(hero.iconAsset, icon);
        // The panel size is the same for the whole table and therefore not a column.
        // sidebarBesideFrom980 uses the same 620 and 398 as limits when it measures the laid-out
        // panel.
        QCOMPARE(hero.panelWidth, 620.0);
        QCOMPARE(hero.panelHeight, 398.0);
        QCOMPARE(page->howItWorks()->imageAsset(), picture);
        QCOMPARE(page->howItWorks()->title(), QStringLiteral("How It Works"));
        QCOMPARE(page->howItWorks()->steps().size(), 4);
        QCOMPARE(page->hero()->sidebar()->currentToolId(), toolId);

        // What the user sees follows the row: the panel accepts the same files
        // the button does, and the idle button shows the select label.
        QCOMPARE(page->hero()->panel()->config().fileType, family);
        // The panel holds a configuration of its own, so checking the hero's copy wouldn't show
        // that dropped files are held to the same list.
        QCOMPARE(page->hero()->panel()->config().allowedExtensions, narrowing);
        QCOMPARE(page->hero()->button()->labelText(), label);

        // Below the hero, the shared sections in their order, the two banners
        // with this tool's texts.
        QStringList order;
        // Looks at direct children alone; widgets nested inside a section would otherwise be mixed
        // into the list.
        for (QWidget *block : page->frame()->content()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            // isHidden() reports the block's own state. isVisible() would also be false for a
            // shown block whose window is not on screen, and the list could come out empty.
            if (!block->isHidden())
                order << QString::fromLatin1(block->metaObject()->className());
        }
        // These are class names taken from the meta-object, so renaming a section class means
        // changing its entry here.
        const QStringList sections{
            "ConversionHeroSection",  "ConvertFromBannerSection", "HowItWorksConvertSection", "ToolsSection",
            "BenefitsConvertSection", "FeedbackSection",          "AppPromoSection",          "FaqSection",
            "ExpertAdviceSection"};
        // Compares the first nine blocks and leaves whatever follows them open. With fewer than
        // nine, mid() returns a shorter list and the comparison fails.
        QCOMPARE(order.mid(0, sections.size()), sections);
        // Neither this pointer nor the next is checked for null: the comparison above has already
        // ended the test if one of the two sections is missing.
        auto *from = page->findChild<ConvertFromBannerSection *>();
        QCOMPARE(from->heading()->title()->text(), Content::convertFromBanner(toolId).title);
        auto *benefits = page->findChild<BenefitsConvertSection *>();
        QCOMPARE(benefits->heading()->title()->text(), Content::benefitsBanner(toolId).title);
    }

    // Five routes stand for the kinds of step text: with and without choices to make, with and
    // without several files to combine, and with a document, a spreadsheet or images as the
    // result. The tags are route names, as in the table above.
    void stepTexts_data()
    {
        QTest::addColumn<QStringList>("expected"); // title, description, four times
        const QString progress = "The button shows how far the conversion is; if something goes wrong, the reason "
                                 "is shown right under it.";
        // The second step calls the tool "Word to PDF" although the hero's title is "DOC To PDF
        // Converter", so the name in the step can't be taken from the title.
        QTest::newRow("word-to-pdf") << QStringList{
            "Choose Your Document",
            "Click the red button to choose your Word document, or drag-and-drop it onto the conversion area.",
            "The conversion starts",
            "Word to PDF starts as soon as the file is in: there is nothing else to select or press.",
            "Follow the progress",
            progress,
            "Save Your PDF",
            "Once the conversion is finished, press the download button and choose where to save your new PDF on "
            "your computer."};
        // Pages with choices say so, and those that combine files say how.
        QTest::newRow("jpg-to-pdf") << QStringList{
            "Choose Your Document",
            "Click the red button to choose your JPG image, or drag-and-drop it onto the conversion area.",
            "The conversion starts",
            "Pick the page size, orientation and margin first if the defaults do not suit. JPG to PDF starts as soon "
            "as the file is in; several files are listed first, in the order they will be combined, and start when "
            "you press Convert.",
            "Follow the progress",
            progress,
            "Save Your PDF",
            "Once the conversion is finished, press the download button and choose where to save your new PDF on "
            "your computer."};
        // A page with choices that takes one file: the sentence on what to pick is there, the one
        // on listing and combining several files is not.
        QTest::newRow("pdf-to-image") << QStringList{
            "Choose your PDF",
            "Click the red button to choose the document you want to convert to images, or drag-and-drop it onto "
            "the conversion area.",
            "The conversion starts",
            "Pick pages as PNG, pages as JPG or the pictures the PDF contains first. PDF to IMG starts as soon as "
            "the file is in.",
            "Follow the progress",
            progress,
            "Download your images",
            "Once the conversion is complete, press the download button and choose where to save your page images "
            "on your computer."};
        // Without choices the second step is the same sentence as for word-to-pdf, with the tool's
        // name exchanged; the first and last steps name the format and the XLSX result.
        QTest::newRow("pdf-to-excel") << QStringList{
            "Choose your PDF",
            "Click the red button to choose the document you want to convert to Excel, or drag-and-drop it onto the "
            "conversion area.",
            "The conversion starts",
            "PDF to Excel starts as soon as the file is in: there is nothing else to select or press.",
            "Follow the progress",
            progress,
            "Download your spreadsheet",
            "Once the conversion is complete, press the download button and choose where to save your XLSX file on "
            "your computer."};
        // Combines the Word wording of the first step with an image result in the last, so neither
        // end of the conversion alone decides the texts.
        QTest::newRow("word-to-jpg") << QStringList{
            "Choose your document",
            "Click the red button to choose your Word document, or drag-and-drop it onto the conversion area.",
            "The conversion starts",
            "Word to JPG starts as soon as the file is in: there is nothing else to select or press.",
            "Follow the progress",
            progress,
            "Save your images",
            "Once the conversion is complete, press the download button and choose where to save your JPG images on "
            "your computer."};
    }

    // Reads the row directly, without a page or a request. The steps are flattened to title,
    // description, title, description, so a missing or extra step shows up as a different list
    // length instead of passing unnoticed.
    void stepTexts()
    {
        QFETCH(QStringList, expected);
        const ConversionPageRow *row = conversionPageRowForRoute(QString::fromLatin1(QTest::currentDataTag()));
        QStringList actual;
        for (const HowItWorksStep &step : row->steps)
            actual << step.title << step.description;
        QCOMPARE(actual, expected);
    }

    // One row for each form a successful reply can take here. The saved name has a different
    // source in each: the reply's header, a default, or the name of an image part or of the
    // dropped file.
    void succeedsPerReplyKind_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<TestHttpResponse>("reply");
        QTest::addColumn<QByteArray>("endpoint");
        QTest::addColumn<QByteArray>("query");
        QTest::addColumn<QString>("savedName");
        QTest::addColumn<QStringList>("zipEntries"); // empty: the reply body is the file
        // The reply names its file in Content-Disposition, and that name is the one suggested for
        // saving.
        QTest::newRow("named file") << "pdf-to-word"
                                    << "report.pdf"
                                    << TestHttpResponse::text(200, "docx bytes")
                                           .withHeader("Content-Disposition", "attachment; filename=\"report.docx\"")
                                    << QByteArray("/convert/pdf-to-word") << QByteArray() << "report.docx"
                                    << QStringList();
        // Without a name in the reply the suggestion is "converted.pdf"; it is not built from the
        // dropped "sheet.xlsx".
        QTest::newRow("unnamed file") << "excel-to-pdf"
                                      << "sheet.xlsx" << TestHttpResponse::text(200, "%PDF-1.7 body")
                                      << QByteArray("/convert/excel-to-pdf") << QByteArray() << "converted.pdf"
                                      << QStringList();
        QTest::newRow("text") << "img-to-text"
                              << "scan.png" << TestHttpResponse::json(200, R"({"success":true,"text":"h\u00e9llo"})")
                              << QByteArray("/convert/image-to-text") << QByteArray("lang=auto") << "converted.txt"
                              << QStringList();
        // A single image is saved as it is, under the name of its part, with no archive around it.
        QTest::newRow("one image") << "pdf-to-png"
                                   << "one.pdf" << imagesReply({"page_1.png"})
                                   << QByteArray("/convert/document-to-images") << QByteArray("output_format=png")
                                   << "page_1.png" << QStringList();
        // Several images are packed into one zip. Its name comes from the dropped file,
        // "letter.docx" giving "letter-pages.zip", while the entries keep the names of their
        // parts, in order.
        QTest::newRow("several images") << "word-to-jpg"
                                        << "letter.docx" << imagesReply({"page_1.jpg", "page_2.jpg", "page_3.jpg"})
                                        << QByteArray("/convert/document-to-images") << QByteArray("output_format=jpg")
                                        << "letter-pages.zip" << QStringList{"page_1.jpg", "page_2.jpg", "page_3.jpg"};
    }

    // Follows one conversion from drop to save: the busy state, the request the service received,
    // the result, the success face and finally the written file.
    void succeedsPerReplyKind()
    {
        QFETCH(QString, route);
        QFETCH(QString, fileName);
        QFETCH(TestHttpResponse, reply);
        QFETCH(QByteArray, endpoint);
        QFETCH(QByteArray, query);
        QFETCH(QString, savedName);
        QFETCH(QStringList, zipEntries);

        // Queued before the drop, so the answer is there by the time the upload arrives.
        m_server->enqueue(reply);
        auto page = openPage(route);
        ConversionHeroSection *hero = page->hero();
        drop(hero, fileName, "source bytes");
        // The drop returns when the file has been handed on; this waits for the conversion to have
        // begun. Without it, the label check could still meet the idle text.
        QTRY_VERIFY(hero->isConverting());
        // "Converting" has ten letters and the ellipsis is one character more, hence 11. Whatever
        // the label shows after that is left unchecked.
        QCOMPARE(hero->button()->labelText().left(11), QStringLiteral("Converting\u2026"));
        QTRY_VERIFY_WITH_TIMEOUT(hero->result().has_value(), 10000);

        // One request in total: these pages go straight to the conversion, whereas the text page
        // asks /health first.
        QCOMPARE(m_server->requests().size(), 1);
        const TestHttpRequest &request = m_server->requests().first();
        QCOMPARE(request.path, endpoint);
        QCOMPARE(request.query, query);
        const auto parts = request.formParts();
        // The file is the sole form part. Options such as the language or the image format travel
        // in the query, which was compared above.
        QCOMPARE(parts.size(), 1);
        QCOMPARE(parts.first().name, QByteArray("file"));
        // The file name is optional in a parsed part, so this tells a missing name from an empty
        // one.
        QCOMPARE(parts.first().fileName, std::optional<QByteArray>(fileName.toUtf8()));
        QCOMPARE(parts.first().body, QByteArray("source bytes"));

        QCOMPARE(hero->result()->fileName, savedName);
        if (route == QLatin1String("img-to-text"))
            QCOMPARE(hero->result()->bytes, QStringLiteral("h\u00e9llo").toUtf8());
        // Compares the entry order as well as the names, so pages packed in the wrong order would
        // fail.
        if (!zipEntries.isEmpty())
            QCOMPARE(zipEntryNames(hero->result()->bytes), zipEntries);
        QVERIFY(!hero->isConverting());
        QVERIFY(!hero->errorMessage());
        QVERIFY(showsSuccess(hero));
        QCOMPARE(hero->button()->labelText(), page->row().downloadLabel);
        QCOMPARE(bannerText(hero->errorBanner()), QString());

        // A tap saves under the suggested name; the result stays for another save.
        QString suggested;
        const QString target = m_dir.filePath(QStringLiteral("saved-") + savedName);
        // Stands in for the save dialog. The name is taken by value so that the coroutine's frame
        // holds its own copy. The reference captures are sound because this function waits for the
        // file below and cleanup() removes the chooser afterwards.
        setSaveLocationChooser([&](QString name) -> QCoro::Task<std::optional<QString>> {
            suggested = name;
            co_return target;
        });
        hero->button()->onButtonTap();
        // Saving runs asynchronously, so the target is polled; it reads as empty until the file is
        // there. The suggested name is compared after this wait, since the chooser need not have
        // run by the time the tap returns.
        QTRY_COMPARE(readAll(target), hero->result()->bytes);
        QCOMPARE(suggested, savedName);
        QVERIFY(hero->result().has_value());
        QVERIFY(hero->button()->isTappable());
    }

    // After a save the face says where the file went and offers its folder;
    // "Convert another file" brings the page back to its start.
    void savedFaceLeadsOn()
    {
        m_server->enqueue(pdfReply("%PDF-1.7 body"));
        auto page = openPage(QStringLiteral("word-to-pdf"));
        ConversionHeroSection *hero = page->hero();
        drop(hero, QStringLiteral("letter.docx"));
        QTRY_VERIFY_WITH_TIMEOUT(hero->result().has_value(), 10000);
        auto *success = qobject_cast<ConversionSuccessContent *>(hero->faces()->current());
        QVERIFY(success);
        QCOMPARE(success->title(), QStringLiteral("Converted Successfully!"));
        // Asked relative to the face, so a fade or a hidden ancestor further up can't change the
        // answer.
        QVERIFY(!success->showInFolderButton()->isVisibleTo(success)); // nothing saved yet

        const QString target = m_dir.filePath(QStringLiteral("saved/letter.pdf"));
        // The file goes into a folder of its own, which has to exist before the save writes into
        // it.
        QVERIFY(QDir().mkpath(QFileInfo(target).absolutePath()));
        setSaveLocationChooser([target](QString) -> QCoro::Task<std::optional<QString>> { co_return target; });
        hero->button()->onButtonTap();
        // The saved path is set once the save has gone through. Waiting for it makes the message
        // and the folder button below safe to read without polling.
        QTRY_COMPARE(hero->savedPath(), std::optional<QString>(target));
        QCOMPARE(success->message(), QStringLiteral("Saved to letter.pdf"));
        QVERIFY(success->showInFolderButton()->isVisibleTo(success));

        // The folder goes to the system's file manager.
        UrlRecorder recorder({QStringLiteral("file")});
        // The recorder is created before this click so that the URL ends up in its list and not
        // with the system. The list is compared straight away: the click is expected to open the
        // folder synchronously.
        success->showInFolderButton()->click();
        // The expected URL is the folder that holds the file, not the file itself.
        QCOMPARE(recorder.opened, QList<QUrl>{QUrl::fromLocalFile(QFileInfo(target).absolutePath())});

        success->convertAnotherButton()->click();
        // Result and path must be gone as soon as the click returns, while the change of face is
        // given time. The pointer to the old face is not used again after the click.
        QVERIFY(!hero->result());
        QVERIFY(!hero->savedPath());
        QTRY_VERIFY(!showsSuccess(hero));
        QCOMPARE(hero->button()->labelText(), page->row().selectLabel);
    }

    // OCR PDF says under the result what the service read.
    void ocrPageTellsWhatWasRead()
    {
        // The headers carry what the face says in words: "deu+eng" becomes "German and English",
        // and 2 with 3 becomes "2 of 3 pages".
        m_server->enqueue(pdfReply("%PDF-1.7 searchable")
                              .withHeader("X-Ocr-Language", "deu+eng")
                              .withHeader("X-Ocr-Pages-With-Text", "2")
                              .withHeader("X-Ocr-Pages", "3"));
        auto page = openPage(QStringLiteral("ocr-pdf"));
        ConversionHeroSection *hero = page->hero();
        drop(hero, QStringLiteral("scan.pdf"), "%PDF-1.7 scan");
        QTRY_VERIFY_WITH_TIMEOUT(hero->result().has_value(), 10000);
        QCOMPARE(m_server->requests().first().path, QByteArray("/convert/ocr-pdf"));
        // The reply carries no file name. The default on this page is "searchable.pdf", where
        // other pages fall back to "converted.pdf", so the default depends on the tool.
        QCOMPARE(hero->result()->fileName, QStringLiteral("searchable.pdf"));
        QTRY_VERIFY(showsSuccess(hero));
        const auto *face = qobject_cast<ConversionSuccessContent *>(hero->faces()->current());
        QCOMPARE(face->message(), QStringLiteral("Your file is ready to download. Text was added to 2 of 3 pages, read "
                                                 "in German and English."));
        // An exact comparison: with the box unticked the query must not mention redo at all.
        QCOMPARE(m_server->requests().first().query, QByteArray("lang=auto"));

        // Pages that already carry text are read again only when asked.
        QVERIFY(hero->ocrRedoBox());
        QVERIFY(!hero->ocrRedoBox()->isChecked());
        // Ticked before startOver(), so the second upload also shows that the choice outlives a
        // return to the start.
        hero->ocrRedoBox()->click();
        m_server->enqueue(pdfReply("%PDF-1.7 searchable"));
        hero->startOver();
        drop(hero, QStringLiteral("stamped.pdf"), "%PDF-1.7 stamped");
        QTRY_COMPARE_WITH_TIMEOUT(m_server->requests().size(), 2, 10000);
        const QByteArray query = m_server->requests().at(1).query;
        // Looks for each parameter separately, which leaves their order in the query open. On
        // failure the whole query is printed.
        QVERIFY2(query.contains("redo=1") && query.contains("lang=auto"), query.constData());
        // Nothing left in flight when the test ends.
        QTRY_VERIFY_WITH_TIMEOUT(hero->result().has_value(), 10000);
        // The redo box exists on the OCR page; a page of another tool answers with a null pointer.
        // The temporary page lives until the end of this statement.
        QVERIFY(!openPage(QStringLiteral("pdf-to-word"))->hero()->ocrRedoBox());
    }

    // Two rows carry a reason from the service, which must be shown as sent. The other three have
    // nothing fit to show and fall back to the general message, though their status reports
    // success or the reply breaks off.
    void failuresShowUnderTheButton_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<TestHttpResponse>("reply");
        QTest::addColumn<QString>("message");
        const QString failed = QStringLiteral("Conversion failed. Please try again.");
        QTest::newRow("500 with detail") << "pdf-to-word"
                                         << TestHttpResponse::json(500, R"({"detail":"The PDF is damaged."})")
                                         << "The PDF is damaged.";
        // A detail that is a list has its msg texts joined with a semicolon and a space, so both
        // reasons reach the user.
        QTest::newRow("422 detail list")
            << "pdf-to-word"
            << TestHttpResponse::json(422,
                                      R"({"detail":[{"msg":"field required"},{"msg":"value is not a valid file"}]})")
            << "field required; value is not a valid file";
        // A status of 200 is not enough on a text page: the text is expected inside JSON, and a
        // plain body counts as a failure.
        QTest::newRow("success that is not JSON")
            << "pdf-to-text" << TestHttpResponse::text(200, "plain words") << failed;
        // The multipart body is well formed but has no parts. A conversion without a single image
        // is treated as failed, not as an empty download.
        QTest::newRow("no page images") << "pdf-to-png" << imagesReply({}) << failed;
        TestHttpResponse cut = TestHttpResponse::text(200, "a much longer body than what arrives");
        // Four of the body's 36 bytes arrive, "a mu", before the connection closes. The cut-off
        // piece must not be offered as a file.
        cut.closeAfterBodyBytes = 4;
        QTest::newRow("connection cut") << "pdf-to-word" << cut << failed;
    }

    void failuresShowUnderTheButton()
    {
        QFETCH(QString, route);
        QFETCH(TestHttpResponse, reply);
        QFETCH(QString, message);

        // Set up before the conversion so that it catches an app-wide message from any point of
        // the failure. The count of zero further down keeps the error in one place, under the
        // button.
        QSignalSpy messages(&AppMessages::instance(), &AppMessages::messagePosted);
        m_server->enqueue(reply);
        auto page = openPage(route);
        ConversionHeroSection *hero = page->hero();
        drop(hero, QStringLiteral("input.pdf"));
        // Waits for the start before waiting for the end. The second wait alone could pass right
        // after the drop, before the conversion has begun.
        QTRY_VERIFY(hero->isConverting());
        QTRY_VERIFY_WITH_TIMEOUT(!hero->isConverting(), 10000);
        QCOMPARE(hero->errorMessage(), std::optional<QString>(message));
        QCOMPARE(bannerText(hero->errorBanner()), message);
        QVERIFY(!hero->result());
        QVERIFY(!showsSuccess(hero));
        QCOMPARE(hero->button()->labelText(), page->row().selectLabel);
        QCOMPARE(messages.size(), 0);

        // The next file starts cleanly: the message goes as the conversion starts.
        m_server->setHoldReplies(true);
        drop(hero, QStringLiteral("again.pdf"));
        QTRY_VERIFY(hero->isConverting());
        QVERIFY(!hero->errorMessage());
        QCOMPARE(bannerText(hero->errorBanner()), QString());
        m_server->enqueue(TestHttpResponse::json(200, R"({"text":"ok"})"));
        QTRY_COMPARE(m_server->heldCount(), 1);
        m_server->releaseHeld();
        // How this second conversion ends depends on the route and is not checked. The wait is
        // there so that no request is open when the page and the service are destroyed.
        QTRY_VERIFY_WITH_TIMEOUT(!hero->isConverting(), 10000);
    }

    // The text page converts only when the service lists "txt" for its
    // operation; any other answer, or none, keeps the unavailable state.
    void textPageIsUnavailableUnlessTheServiceListsText_data()
    {
        QTest::addColumn<bool>("configuredUnavailable");
        QTest::addColumn<TestHttpResponse>("health");
        // The answer that would make the page available. Paired with a row set to unavailable, it
        // shows that configuration wins: the test expects the service not to be asked.
        const QByteArray listed = R"({"status":"ok","accepts":{"docx-to-pdf":["docx","txt"]}})";
        QTest::newRow("configured unavailable") << true << TestHttpResponse::json(200, listed);
        QTest::newRow("text not listed") << false
                                         << TestHttpResponse::json(
                                                200, R"({"status":"ok","accepts":{"docx-to-pdf":["docx"]}})");
        // The extension is in the answer but under another operation, so a search for "txt"
        // anywhere in the lists would wrongly open the page.
        QTest::newRow("listed for another operation")
            << false << TestHttpResponse::json(200, R"({"status":"ok","accepts":{"pdf-to-text":["txt"]}})");
        QTest::newRow("no list") << false << TestHttpResponse::json(200, R"({"status":"ok"})");
        QTest::newRow("health fails") << false << TestHttpResponse::json(500, R"({"detail":"down"})");
        QTest::newRow("not JSON") << false << TestHttpResponse::text(200, "ok");
    }
    void textPageIsUnavailableUnlessTheServiceListsText()
    {
        QFETCH(bool, configuredUnavailable);
        QFETCH(TestHttpResponse, health);
        m_server->enqueue(health);
        // A copy, so that changing the availability doesn't touch the shared row other tests use.
        // It is also why the page is built here and not by openPage(), which looks the row up
        // itself.
        ConversionPageRow row = *conversionPageRowForRoute(QStringLiteral("text-to-pdf"));
        if (configuredUnavailable)
            row.availability = ConversionAvailability::unavailable;
        ConversionPage page(row);
        page.resize(1280, 900);
        page.show();
        ConversionHeroSection *hero = page.hero();
        const QString unavailable = QStringLiteral("This conversion is not available yet. Please try another tool.");
        drop(hero, QStringLiteral("notes.txt"), "some words");
        // The message can depend on the answer to /health, so it is waited for and not expected
        // right after the drop.
        QTRY_VERIFY(hero->errorMessage().has_value());
        QCOMPARE(*hero->errorMessage(), unavailable);
        QCOMPARE(bannerText(hero->errorBanner()), unavailable);
        QVERIFY(!hero->isConverting());
        QCOMPARE(hero->button()->labelText(), QStringLiteral("Select Text File"));

        // A PDF is a wrong type there: only the type warning, under the button.
        drop(hero, QStringLiteral("report.pdf"));
        const QString warning = QStringLiteral("Invalid file type (.pdf). Please select a text file (.txt, .rtf).");
        // The warning belongs to the button and the unavailable message to the hero. The line
        // after it checks that refusing a file leaves the earlier message standing.
        QTRY_COMPARE(hero->button()->shownWarning(), std::optional<QString>(warning));
        QCOMPARE(*hero->errorMessage(), unavailable);

        // Another text file: the answer is kept, nothing more is asked or sent.
        drop(hero, QStringLiteral("more.txt"), "more words");
        QTRY_VERIFY(hero->errorMessage().has_value());
        QVERIFY(!hero->isConverting());
        for (const TestHttpRequest &request : m_server->requests())
            QCOMPARE(request.path, QByteArray("/health"));
        // Two text files were dropped, yet one question was asked, or none where the row itself
        // says unavailable. Together with the loop above this shows that no file was uploaded.
        QCOMPARE(m_server->requests().size(), configuredUnavailable ? 0 : 1);
    }

    void textPageConvertsWhenTheServiceListsText()
    {
        // Replies are handed out in the order they are queued, so the answer to /health has to
        // come before the converted PDF.
        m_server->enqueue(
            TestHttpResponse::json(200, R"({"status":"ok","accepts":{"docx-to-pdf":["doc","docx","txt"]}})"));
        m_server->enqueue(pdfReply("%PDF-1.7 converted"));
        auto page = openPage(QStringLiteral("text-to-pdf"));
        ConversionHeroSection *hero = page->hero();
        drop(hero, QStringLiteral("notes.txt"), "some words");
        QTRY_VERIFY_WITH_TIMEOUT(hero->result().has_value(), 10000);
        QVERIFY(!hero->errorMessage());
        // One question and one upload. The upload goes to the docx-to-pdf operation, the one whose
        // list named "txt", with the text file's bytes unchanged.
        QCOMPARE(m_server->requests().size(), 2);
        QCOMPARE(m_server->requests().at(0).method, QByteArray("GET"));
        QCOMPARE(m_server->requests().at(0).path, QByteArray("/health"));
        const TestHttpRequest &upload = m_server->requests().at(1);
        QCOMPARE(upload.path, QByteArray("/convert/docx-to-pdf"));
        QCOMPARE(upload.formParts().first().body, QByteArray("some words"));
        QCOMPARE(hero->result()->fileName, QStringLiteral("converted.pdf"));

        const QString target = m_dir.filePath(QStringLiteral("notes.pdf"));
        setSaveLocationChooser([&](QString) -> QCoro::Task<std::optional<QString>> { co_return target; });
        hero->button()->onButtonTap();
        QTRY_COMPARE(readAll(target), QByteArray("%PDF-1.7 converted"));

        // The next file goes straight to the conversion: the answer is kept.
        m_server->enqueue(pdfReply("%PDF-1.7 again"));
        drop(hero, QStringLiteral("later.txt"), "later words");
        QTRY_COMPARE(m_server->requests().size(), 3);
        QCOMPARE(m_server->requests().at(2).path, QByteArray("/convert/docx-to-pdf"));
        // Other tests ask the service as well, so a count of 1 depends on init() having called
        // forget() for this test.
        QCOMPARE(conversionServiceCapabilities().requests(), 1);
        // Its reply is in before the page goes: nothing is left waiting at the end.
        QTRY_VERIFY_WITH_TIMEOUT(hero->result().has_value() && !hero->isConverting(), 10000);
    }

    // Ignored means neither queued nor put in place of the running file: the first conversion
    // finishes with its own bytes and no second upload follows.
    void dropWhileConvertingIsIgnored()
    {
        m_server->setHoldReplies(true);
        auto page = openPage(QStringLiteral("pdf-to-word"));
        ConversionHeroSection *hero = page->hero();
        drop(hero, QStringLiteral("first.pdf"), "first");
        // Waits until the first upload has reached the server, so the second drop certainly meets
        // a hero that is converting.
        QTRY_COMPARE(m_server->heldCount(), 1);
        drop(hero, QStringLiteral("second.pdf"), "second");
        QVERIFY(hero->isConverting());

        m_server->enqueue(TestHttpResponse::text(200, "from first"));
        m_server->releaseHeld();
        QTRY_VERIFY_WITH_TIMEOUT(hero->result().has_value(), 10000);
        QCOMPARE(hero->result()->bytes, QByteArray("from first"));
        // Counted after the first conversion has ended, when a drop that had merely been put off
        // could already have begun its upload.
        QCOMPARE(m_server->requests().size(), 1);
        QCOMPARE(m_server->requests().first().formParts().first().body, QByteArray("first"));
    }

    void dropAfterSuccessStartsAtOnce()
    {
        m_server->enqueue(TestHttpResponse::text(200, "one"));
        auto page = openPage(QStringLiteral("pdf-to-word"));
        ConversionHeroSection *hero = page->hero();
        drop(hero, QStringLiteral("one.pdf"));
        QTRY_VERIFY_WITH_TIMEOUT(hero->result().has_value(), 10000);
        QVERIFY(showsSuccess(hero));

        // Switched on after the first result is in; any earlier and the first conversion would be
        // held as well.
        m_server->setHoldReplies(true);
        drop(hero, QStringLiteral("two.pdf"));
        QTRY_VERIFY(hero->isConverting());
        // The old result has to be gone when the new conversion starts, or a tap could still save
        // the first file.
        QVERIFY(!hero->result());
        QVERIFY(!showsSuccess(hero)); // the intro is fading in
        QVERIFY(hero->button()->labelText().startsWith(QStringLiteral("Converting\u2026")));
        // The fade is allowed to finish while the reply is held, so the second success arrives at
        // a settled intro and not in the middle of a change.
        QTRY_VERIFY(!hero->faces()->isFading());
        QTRY_COMPARE(m_server->heldCount(), 1);
        m_server->enqueue(TestHttpResponse::text(200, "two"));
        m_server->releaseHeld();
        QTRY_VERIFY_WITH_TIMEOUT(hero->result().has_value(), 10000);
        QCOMPARE(hero->result()->bytes, QByteArray("two"));
    }

    // Leaves the page while its upload is waiting for a reply, then lets a failure arrive. Neither
    // the new page nor the app's messages may show anything of it.
    void leavingMidConversionIsSilent()
    {
        QSignalSpy messages(&AppMessages::instance(), &AppMessages::messagePosted);
        // Watches the network manager, because the page that sent the request will be gone by the
        // time it finishes.
        QSignalSpy finished(&m_service->redirect->manager(), &QNetworkAccessManager::finished);
        AppRouter router;
        PaperlaneApp::registerPages(router);
        // Declared after the router, so it is destroyed first; the window was created from that
        // router.
        std::unique_ptr<QWidget> window(PaperlaneApp::createMainWindow(router));
        window->resize(1280, 900);
        window->show();
        router.goNamed(QStringLiteral("pdf-to-word"));
        // A QPointer turns null when the widget is deleted, which lets the test wait for the old
        // page to be really gone.
        QPointer<ConversionHeroSection> hero = qobject_cast<ConversionPage *>(router.currentPage())->hero();

        m_server->setHoldReplies(true);
        drop(hero, QStringLiteral("report.pdf"));
        QTRY_COMPARE(m_server->heldCount(), 1);
        // Going to the same route again builds a fresh page. That is the harder case: the new hero
        // is of the same tool, so a misdirected failure would look at home there.
        router.goNamed(QStringLiteral("pdf-to-word"));
        QTRY_VERIFY(hero.isNull());
        ConversionHeroSection *next = qobject_cast<ConversionPage *>(router.currentPage())->hero();

        // An error is used on purpose: unlike a success, it could show up both under the button
        // and as an app-wide message.
        m_server->enqueue(TestHttpResponse::json(500, R"({"detail":"too late"})"));
        m_server->releaseHeld();
        // wait() takes notice of signals that arrive from here on, so it also requires the request
        // to have been open until now. Had leaving the page ended it, the signal would have come
        // earlier and this would time out.
        QVERIFY(finished.wait(10000));
        QTest::qWait(0); // the conversion's continuation runs after the reply's signal
        QVERIFY(!next->isConverting());
        QVERIFY(!next->errorMessage());
        QVERIFY(!next->result());
        QCOMPARE(messages.size(), 0);
    }

    void largeUploadBoundsTheProgress()
    {
        // A service that takes the connection, reads the first 2 MB and then
        // nothing more: the upload stops part way, once the socket buffers
        // are full too, and stays there.
        QTcpServer stalled;
        // Port 0 lets the system pick a free one, which is then passed to the redirect below.
        QVERIFY(stalled.listen(QHostAddress::LocalHost, 0));
        QList<QTcpSocket *> held;
        connect(&stalled, &QTcpServer::newConnection, this, [&] {
            while (QTcpSocket *socket = stalled.nextPendingConnection()) {
                // Once this buffer is full the socket stops reading, and since nobody empties it,
                // TCP's flow control brings the sender to a halt.
                socket->setReadBufferSize(2 * 1024 * 1024);
                held.append(socket);
            }
        });
        // Takes the place of the scripted service for this test: from here on the app's requests
        // go to the stalled server.
        AppServiceRedirect redirect(stalled.serverPort());

        auto page = openPage(QStringLiteral("pdf-to-jpg"));
        ConversionHeroSection *hero = page->hero();
        // 64 MB against the 2 MB that are read, about 3 percent. The size has to stay far above
        // what the socket buffers on both sides can hold, or the upload would run to its end.
        QByteArray big(64 * 1024 * 1024, 'x');
        drop(hero, QStringLiteral("big.pdf"), big);
        QTRY_VERIFY(hero->isConverting());
        // The limit is empty until upload progress is known, and value_or(0) lets the wait run
        // through that time.
        QTRY_VERIFY_WITH_TIMEOUT(hero->progressLimit().value_or(0) > 0, 10000);
        const qreal limit = *hero->progressLimit();
        QVERIFY2(limit < 0.5, qPrintable(QString::number(limit)));
        // The simulated progress catches up with the upload and waits there.
        QTRY_VERIFY(hero->button()->progress() > 0);
        // The limit is read anew at each poll, as it may still rise while the buffers fill.
        // Floating-point QCOMPARE accepts tiny differences, so the next line checks separately
        // that the progress doesn't exceed the limit.
        QTRY_COMPARE(hero->button()->progress(), *hero->progressLimit());
        QVERIFY(hero->button()->progress() <= *hero->progressLimit());

        // Deleting the sockets drops the connection, which the client sees as a failed upload.
        // Closing the server as well keeps a new attempt from being taken up and left hanging.
        qDeleteAll(held);
        stalled.close();
        QTRY_VERIFY_WITH_TIMEOUT(!hero->isConverting(), 10000);
        QCOMPARE(hero->errorMessage(), std::optional<QString>(ConversionHeroSection::failureMessage));
        // No limit may be left over, or the next conversion would start out bound by this one's
        // upload.
        QVERIFY(!hero->progressLimit());
    }

    // The widths sit on both sides of two thresholds: the sidebar goes from two to three columns
    // at 640 and moves beside the panel at 980. 639 and 979 would catch a comparison that is off
    // by one.
    void sidebarBesideFrom980_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("beside");
        QTest::addColumn<int>("columns");
        QTest::newRow("639") << 639 << false << 2;
        QTest::newRow("640") << 640 << false << 3;
        QTest::newRow("979") << 979 << false << 3;
        QTest::newRow("980") << 980 << true << 3;
        QTest::newRow("1400") << 1400 << true << 3;
    }

    void sidebarBesideFrom980()
    {
        QFETCH(int, width);
        QFETCH(bool, beside);
        QFETCH(int, columns);
        auto page = openPage(QStringLiteral("pdf-to-word"), width);
        ConversionHeroSection *hero = page->hero();
        QTRY_COMPARE(hero->sidebar()->crossAxisCount(), columns);
        // The geometry below is meaningful once the layout has settled. A height equal to
        // heightForWidth() of the present width shows that it has.
        QTRY_COMPARE(hero->height(), hero->heightForWidth(hero->width()));
        const QRect sidebar = hero->sidebar()->geometry();
        const QRect panel = hero->panel()->geometry();
        // An empty rectangle could satisfy the position checks below by accident, so both widgets
        // must take up space first.
        QVERIFY(!sidebar.isEmpty() && !panel.isEmpty());
        if (beside) {
            QVERIFY(sidebar.right() < panel.left());
            // Side by side also means sharing some height. Without this line, a sidebar lying to
            // the left but wholly above or below the panel would pass.
            QVERIFY(sidebar.top() < panel.bottom() && panel.top() < sidebar.bottom());
        } else {
            // QRect::bottom() is the last row inside the rectangle, so the strict comparison still
            // accepts two widgets that touch without overlapping.
            QVERIFY(sidebar.bottom() < panel.top());
        }
        QVERIFY(panel.width() <= 620);
        // A narrower panel may shrink in proportion to 620 by 398 but no further: at a width of
        // 500 it must be at least 320 high, from 500 * 398 / 620 = 320.97 cut to a whole number.
        // It may be taller.
        QVERIFY(panel.height() >= qMin(398, int(panel.width() * 398.0 / 620.0)));
        QVERIFY(hero->rect().contains(panel));
        QVERIFY(hero->rect().contains(sidebar));
        // Nothing inside the panel is cut off.
        const SelectFileButton *button = hero->button();
        // The face is given in the button's coordinates. mapTo() finds where the button's origin
        // lies in the panel, which requires the panel to be an ancestor of the button, and the
        // rectangle is shifted by that much.
        const QRect face = button->faceRect().toRect().translated(button->mapTo(hero->panel(), QPoint()));
        QVERIFY(hero->panel()->rect().contains(face));
    }
};

// Supplies main() with a QApplication, which the widgets need. The .moc include has to follow
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestConversionPages)
#include "tst_conversion_pages.moc"
