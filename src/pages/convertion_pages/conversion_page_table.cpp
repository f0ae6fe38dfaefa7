/*
 * Supplies the rows from which the conversion pages are built, joining the texts written here with
 * the route, icon, operation and picture held in the tool catalogue. pageWords lists the texts of
 * each page, and small builders assemble its steps: toPdfSteps for documents and images turned
 * into a PDF, and otherSteps, reached through thin wrappers, for the rest. buildRows looks up each
 * tool by its id and merges the two halves. conversionPageRows does this once and keeps the list,
 * which conversionPageRowForRoute then searches.
 */
#include "pages/convertion_pages/conversion_page_table.h"

#include "data/tool_catalogue.h"

namespace {

using Steps = QList<HowItWorksStep>;

// Each of these labels is shared by two or more pages, so a change of wording here shows on all of
// them. A label used by a single kind of page is written out in its row instead.
const QString downloadFile = QStringLiteral("Download File");
const QString downloadImages = QStringLiteral("Download Images");
const QString downloadWord = QStringLiteral("Download Word File");
const QString downloadExcel = QStringLiteral("Download Excel File");
const QString downloadText = QStringLiteral("Download Text File");
const QString downloadPowerPoint = QStringLiteral("Download PowerPoint File");
const QString selectPdf = QStringLiteral("Select PDF File");
const QString selectImage = QStringLiteral("Select Image File");

// What a page lets the user choose before the file goes in, which its
// second step names: the conversion itself starts with the file.
enum class Choices { none, pageLayout, pageLayoutAndSeveralFiles, pdfImages };

// The two middle steps every conversion page shares.
HowItWorksStep startsStep(const QString &label, Choices choices = Choices::none)
{
    // Holds the sentence without its end, because the branches finish it differently: with a full
    // stop, a semicolon or a colon. The label "JPG to PDF" gives "JPG to PDF starts as soon as the
    // file is in".
    const QString starts = label + QStringLiteral(" starts as soon as the file is in");
    // There is no default branch, so a compiler that checks enum switches can point out a new
    // Choices value that has no text yet. Such a value would otherwise fall through to the wording
    // for pages without choices.
    switch (choices) {
    // Leaves the switch for the plain wording at the end of the function.
    case Choices::none:
        break;
    case Choices::pageLayout:
        return {QStringLiteral("The conversion starts"),
                QStringLiteral("Pick the page size, orientation and margin first if the defaults do not suit. ")
                    + starts + QLatin1Char('.')};
    // Repeats the page layout advice, then adds the exception for several files. The shared
    // sentence has to come directly before the semicolon: "JPG to PDF starts as soon as the file
    // is in; several files are listed first".
    case Choices::pageLayoutAndSeveralFiles:
        return {QStringLiteral("The conversion starts"),
                QStringLiteral("Pick the page size, orientation and margin first if the defaults do not suit. ")
                    + starts
                    + QStringLiteral("; several files are listed first, in the order they will be combined, and "
                                     "start when you press Convert.")};
    // Unlike the layout branches, this names three kinds of output to pick from, so it suits only
    // a page whose hero offers that choice.
    case Choices::pdfImages:
        return {QStringLiteral("The conversion starts"),
                QStringLiteral("Pick pages as PNG, pages as JPG or the pictures the PDF contains first. ") + starts
                    + QLatin1Char('.')};
    }
    // With "Excel to PDF" this reads "Excel to PDF starts as soon as the file is in: there is
    // nothing else to select or press." A page that gains an option before the upload must pass
    // another Choices value, or this text becomes untrue.
    return {QStringLiteral("The conversion starts"),
            starts + QStringLiteral(": there is nothing else to select or press.")};
}

// Takes no arguments because the text names neither the source nor the target; both step builders
// place it third.
HowItWorksStep progressStep()
{
    return {QStringLiteral("Follow the progress"),
            QStringLiteral("The button shows how far the conversion is; if something goes wrong, the reason is shown "
                           "right under it.")};
}

// Steps of the pages that make a PDF: `kind` names the source ("Excel"),
// `thing` what the user drops ("Excel spreadsheet").
Steps toPdfSteps(const QString &kind, const QString &thing, Choices choices = Choices::none)
{
    // The two words land in different sentences. With "Excel" and "Excel spreadsheet", the first
    // step asks to "choose your Excel spreadsheet" and the second begins "Excel to PDF starts".
    // The last step has fixed text, as the result is a PDF whatever the source.
    return {
        {QStringLiteral("Choose Your Document"),
         QStringLiteral("Click the red button to choose your ") + thing
             + QStringLiteral(", or drag-and-drop it onto the conversion area.")},
        startsStep(kind + QStringLiteral(" to PDF"), choices),
        progressStep(),
        {QStringLiteral("Save Your PDF"),
         QStringLiteral("Once the conversion is finished, press the download button and choose where to save your "
                        "new PDF on your computer.")},
    };
}

// The wording that varies between pages built by otherSteps, which include image and Word sources
// as well as PDF. Callers fill it by position and the first five fields are all strings, so two
// swapped values still compile and only show up as wrong text on the page.
struct FromPdfWords {
    QString firstTitle;
    QString firstDescription;
    QString label; // "PDF to Word"
    QString lastTitle;
    // Goes into the middle of a sentence, after "save your" and before "on your computer", so it
    // needs neither an article nor a full stop.
    QString result; // "professionally formatted DOC"
    // Comes last with a default so that callers without options, such as fromWordSteps, can leave
    // it out.
    Choices choices = Choices::none;
};

Steps otherSteps(const FromPdfWords &w)
{
    // Uses the same four-step frame as toPdfSteps, but the first and last titles and the first
    // description come from the caller. Only the two middle steps are shared text.
    return {
        {w.firstTitle, w.firstDescription},
        startsStep(w.label, w.choices),
        progressStep(),
        {w.lastTitle, QStringLiteral("Once the conversion is complete, press the download button and choose where to "
                                     "save your ")
                          + w.result + QStringLiteral(" on your computer.")},
    };
}

// Pages that read a PDF or an image: "Choose your PDF" / "Choose your image".
Steps choosingSteps(const QString &firstTitle, const QString &source, const QString &target, const QString &label,
                    const QString &lastTitle, const QString &result, Choices choices = Choices::none)
{
    // Source and target complete one sentence: "document" and "images" give "choose the document
    // you want to convert to images". The label is passed separately because it may differ from
    // the target, as in "PDF to IMG".
    return otherSteps({firstTitle,
                       QStringLiteral("Click the red button to choose the ") + source
                           + QStringLiteral(" you want to convert to ") + target
                           + QStringLiteral(", or drag-and-drop it onto the conversion area."),
                       label, lastTitle, result, choices});
}

Steps fromPdfSteps(const QString &target, const QString &label, const QString &lastTitle, const QString &result,
                   Choices choices = Choices::none)
{
    // Fixes the title and the source word for PDF pages and passes the choices on, which the PDF
    // to image page needs to describe its output options.
    return choosingSteps(QStringLiteral("Choose your PDF"), QStringLiteral("document"), target, label, lastTitle,
                         result, choices);
}

Steps fromImageSteps(const QString &target, const QString &label, const QString &lastTitle, const QString &result)
{
    // Passes no choices, so pages that read an image and use this helper get the plain second
    // step.
    return choosingSteps(QStringLiteral("Choose your image"), QStringLiteral("image"), target, label, lastTitle,
                         result);
}

Steps fromWordSteps(const QString &label, const QString &result)
{
    // Goes to otherSteps directly because its first sentence names no target format. The last
    // title is fixed to "Save your images", so the helper fits only Word conversions that produce
    // pictures.
    return otherSteps({QStringLiteral("Choose your document"),
                       QStringLiteral("Click the red button to choose your Word document, or drag-and-drop it onto "
                                      "the conversion area."),
                       label, QStringLiteral("Save your images"), result});
}

// What each conversion page says; its route, icon, operation and picture
// come from the tool's row.
struct PageWords {
    // The stem of the page's object name: ConversionPage appends "Page", so "JpgToPdf" becomes
    // "JpgToPdfPage".
    QString pageName;
    // The key that joins these words to the catalogue; buildRows finds the tool by it, so it must
    // match a catalogue id exactly.
    QString toolId;
    QString titleWords;
    QString subtitle;
    QString selectLabel;
    PickableFileType fileType;
    // Narrows or widens what the file type alone says: the JPG page lists only jpg and jpeg, while
    // the OCR page has the PDF type yet also lists image extensions. Empty means the page gives no
    // list of its own.
    std::optional<QStringList> allowedExtensions;
    // With whenServiceAccepts the hero also gets a check that asks the conversion service; other
    // values add no such check.
    ConversionAvailability availability;
    QString downloadLabel;
    QList<HowItWorksStep> steps;
};

// Returns a new list on each call, which lets buildRows move parts out of it. The order of the
// entries becomes the order of conversionPageRows.
QList<PageWords> pageWords()
{
    using T = PickableFileType;
    const auto yes = ConversionAvailability::available;
    // An empty optional: rows that use it carry no extension list.
    const std::optional<QStringList> any;
    // Entries are matched to the fields of PageWords by position, and the first five are all
    // strings, so a swap there goes unnoticed by the compiler. The Choices given to a step builder
    // only change the text; the matching controls are switched on in heroConfig by tool type or
    // route, so change both together. Text To PDF is the one entry whose availability depends on
    // the service.
    return {
        {QStringLiteral("ImageToPdf"), QStringLiteral("img_to_pdf"), QStringLiteral("IMG To PDF"),
         QStringLiteral("Convert Image To PDF Instantly With Custom Margins."), QStringLiteral("Select IMG File"),
         T::image, any, yes, downloadFile,
         toPdfSteps(QStringLiteral("Image"), QStringLiteral("image"), Choices::pageLayoutAndSeveralFiles)},
        {QStringLiteral("JpgToPdf"), QStringLiteral("jpg_to_pdf"), QStringLiteral("JPG To PDF"),
         QStringLiteral("Convert JPG to PDF instantly. Choose the page size, orientation and margins"),
         QStringLiteral("Select JPG File"), T::image, QStringList{QStringLiteral("jpg"), QStringLiteral("jpeg")}, yes,
         downloadFile,
         toPdfSteps(QStringLiteral("JPG"), QStringLiteral("JPG image"), Choices::pageLayoutAndSeveralFiles)},
        {QStringLiteral("PngToPdf"), QStringLiteral("png_to_pdf"), QStringLiteral("PNG To PDF"),
         QStringLiteral("Convert PNG to PDF instantly. Choose the page size, orientation and margins"),
         QStringLiteral("Select PNG File"), T::image, QStringList{QStringLiteral("png")}, yes, downloadFile,
         toPdfSteps(QStringLiteral("PNG"), QStringLiteral("PNG image"), Choices::pageLayoutAndSeveralFiles)},
        {QStringLiteral("ExcelToPdf"), QStringLiteral("excel_to_pdf"), QStringLiteral("Excel To PDF"),
         QStringLiteral("Make EXCEL spreadsheets easy to read by converting them to PDF."),
         QStringLiteral("Select Excel File"), T::excel, any, yes, downloadFile,
         toPdfSteps(QStringLiteral("Excel"), QStringLiteral("Excel spreadsheet"))},
        {QStringLiteral("PptToPdf"), QStringLiteral("ppt_to_pdf"), QStringLiteral("PPT To PDF"),
         QStringLiteral("Convert PPT to PDF instantly, one page for every slide."), QStringLiteral("Select PPT File"),
         T::pptx, any, yes, downloadFile, toPdfSteps(QStringLiteral("PPT"), QStringLiteral("PowerPoint presentation"))},
        {QStringLiteral("TextToPdf"), QStringLiteral("text_to_pdf"), QStringLiteral("Text To PDF"),
         QStringLiteral("Convert Text to PDF instantly. Choose the page size, orientation and margins"),
         QStringLiteral("Select Text File"), T::text, any, ConversionAvailability::whenServiceAccepts, downloadFile,
         toPdfSteps(QStringLiteral("Text"), QStringLiteral("text file"), Choices::pageLayout)},
        {QStringLiteral("WordToPdf"), QStringLiteral("word_to_pdf"), QStringLiteral("DOC To PDF"),
         QStringLiteral(" Make DOC and DOCX files easy to read by converting them to PDF."),
         QStringLiteral("Select Doc File"), T::word, any, yes, downloadFile,
         toPdfSteps(QStringLiteral("Word"), QStringLiteral("Word document"))},
        {QStringLiteral("PdfToImage"), QStringLiteral("pdf_to_img"), QStringLiteral("PDF to IMG"),
         QStringLiteral("Save each PDF page as a PNG or JPG picture, or the pictures the PDF contains as they are."),
         selectPdf, T::pdf, any, yes, downloadImages,
         fromPdfSteps(QStringLiteral("images"), QStringLiteral("PDF to IMG"), QStringLiteral("Download your images"),
                      QStringLiteral("page images"), Choices::pdfImages)},
        {QStringLiteral("PdfToWord"), QStringLiteral("pdf_to_word"), QStringLiteral("PDF to Word"),
         QStringLiteral("Convert PDF files into editable Word documents while preserving layout and formatting."),
         selectPdf, T::pdf, any, yes, downloadWord,
         fromPdfSteps(QStringLiteral("Word"), QStringLiteral("PDF to Word"), QStringLiteral("Download your DOC"),
                      QStringLiteral("professionally formatted DOC"))},
        {QStringLiteral("PdfToExcel"), QStringLiteral("pdf_to_excel"), QStringLiteral("PDF to Excel"),
         QStringLiteral("Extract tables and data from PDF files into editable Excel spreadsheets."), selectPdf, T::pdf,
         any, yes, downloadExcel,
         fromPdfSteps(QStringLiteral("Excel"), QStringLiteral("PDF to Excel"),
                      QStringLiteral("Download your spreadsheet"), QStringLiteral("XLSX file"))},
        {QStringLiteral("PdfToJpg"), QStringLiteral("pdf_to_jpg"), QStringLiteral("PDF to JPG"),
         QStringLiteral("Convert each PDF page into high-quality JPG images you can share anywhere."), selectPdf,
         T::pdf, any, yes, downloadImages,
         fromPdfSteps(QStringLiteral("JPG"), QStringLiteral("PDF to JPG"), QStringLiteral("Download your images"),
                      QStringLiteral("JPG images"))},
        {QStringLiteral("PdfToPng"), QStringLiteral("pdf_to_png"), QStringLiteral("PDF to PNG"),
         QStringLiteral("Convert each PDF page into crisp PNG images with transparent backgrounds."), selectPdf, T::pdf,
         any, yes, downloadImages,
         fromPdfSteps(QStringLiteral("PNG"), QStringLiteral("PDF to PNG"), QStringLiteral("Download your images"),
                      QStringLiteral("PNG images"))},
        {QStringLiteral("PdfToText"), QStringLiteral("pdf_to_text"), QStringLiteral("PDF to Text"),
         QStringLiteral("Extract text from PDF documents using OCR and save as a plain text file."), selectPdf, T::pdf,
         any, yes, downloadText,
         fromPdfSteps(QStringLiteral("text"), QStringLiteral("PDF to Text"), QStringLiteral("Download your text file"),
                      QStringLiteral("TXT file"))},
        {QStringLiteral("PdfToPpt"), QStringLiteral("pdf_to_ppt"), QStringLiteral("PDF to PPT"),
         QStringLiteral("Turn PDF slides and pages into an editable PowerPoint presentation."), selectPdf, T::pdf, any,
         yes, downloadPowerPoint,
         fromPdfSteps(QStringLiteral("PowerPoint"), QStringLiteral("PDF to PPT"),
                      QStringLiteral("Download your presentation"), QStringLiteral("PPTX file"))},
        {QStringLiteral("WordToJpg"), QStringLiteral("word_to_jpg"), QStringLiteral("Word to JPG"),
         QStringLiteral("Convert Word documents into high-quality JPG images for easy sharing and viewing."),
         QStringLiteral("Select Word File"), T::word, any, yes, downloadImages,
         fromWordSteps(QStringLiteral("Word to JPG"), QStringLiteral("JPG images"))},
        {QStringLiteral("WordToPng"), QStringLiteral("word_to_png"), QStringLiteral("Word to PNG"),
         QStringLiteral("Convert Word documents into PNG images for presentations and the web."),
         QStringLiteral("Select Word File"), T::word, any, yes, downloadImages,
         fromWordSteps(QStringLiteral("Word to PNG"), QStringLiteral("PNG images"))},
        {QStringLiteral("ImgToWord"), QStringLiteral("img_to_word"), QStringLiteral("IMG to Word"),
         QStringLiteral("Extract text from images and convert them into editable Word documents."), selectImage,
         T::image, any, yes, downloadWord,
         fromImageSteps(QStringLiteral("Word"), QStringLiteral("IMG to Word"), QStringLiteral("Download your DOC"),
                        QStringLiteral("editable Word document"))},
        {QStringLiteral("ImgToPpt"), QStringLiteral("img_to_ppt"), QStringLiteral("IMG to PPT"),
         QStringLiteral("Turn images into a PowerPoint presentation with one click."), selectImage, T::image, any, yes,
         downloadPowerPoint,
         fromImageSteps(QStringLiteral("PowerPoint"), QStringLiteral("IMG to PPT"),
                        QStringLiteral("Download your presentation"), QStringLiteral("PPTX file"))},
        {QStringLiteral("ImgToExcel"), QStringLiteral("img_to_excel"), QStringLiteral("IMG to Excel"),
         QStringLiteral("Convert image data and tables into editable Excel spreadsheets in seconds."), selectImage,
         T::image, any, yes, downloadExcel,
         fromImageSteps(QStringLiteral("Excel"), QStringLiteral("IMG to Excel"),
                        QStringLiteral("Download your spreadsheet"), QStringLiteral("XLSX file"))},
        {QStringLiteral("ImgToText"), QStringLiteral("img_to_text"), QStringLiteral("IMG to Text"),
         QStringLiteral("Use OCR to pull text from images and save it as a plain text file you can edit."), selectImage,
         T::image, any, yes, downloadText,
         fromImageSteps(QStringLiteral("text"), QStringLiteral("IMG to Text"),
                        QStringLiteral("Download your text file"), QStringLiteral("TXT file"))},
        {QStringLiteral("OcrPdf"), QStringLiteral("ocr_pdf"), QStringLiteral("OCR PDF"),
         QStringLiteral("Make scanned PDFs and photos of pages searchable: their text can be selected and copied."),
         QStringLiteral("Select PDF or Image"), T::pdf,
         QStringList{QStringLiteral("pdf"), QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                     QStringLiteral("tif"), QStringLiteral("tiff"), QStringLiteral("bmp"), QStringLiteral("webp")},
         yes, downloadFile,
         choosingSteps(QStringLiteral("Choose your scan"), QStringLiteral("scanned PDF or photo"),
                       QStringLiteral("a searchable PDF"), QStringLiteral("OCR PDF"),
                       QStringLiteral("Save your searchable PDF"), QStringLiteral("searchable PDF"))},
    };
}

QList<ConversionPageRow> buildRows()
{
    QList<ConversionPageRow> rows;
    // The reference is not const so that the steps can be moved out below. The temporary list
    // lives until the loop ends.
    for (PageWords &words : pageWords()) {
        const ToolRow *tool = ToolCatalogue::find(words.toolId);
        // Every id in pageWords must have a catalogue row of the conversion kind, because the
        // pointer is dereferenced just below. A new page therefore needs its catalogue entry as
        // well as its words.
        Q_ASSERT(tool && tool->page == ToolPageKind::conversion);
        // Filled by position, so the order must follow the fields of ConversionPageRow. The steps
        // are moved rather than copied, and nothing reads them from the words afterwards.
        rows.append({words.pageName, tool->routeName(), words.toolId, words.titleWords, tool->iconAsset(),
                     words.subtitle, words.selectLabel, words.fileType, words.allowedExtensions, tool->operation,
                     words.availability, words.downloadLabel, tool->howItWorksAsset(), std::move(words.steps)});
    }
    return rows;
}

} // namespace

const QList<ConversionPageRow> &conversionPageRows()
{
    // Built on the first call and kept until the program ends, so later calls cost nothing and
    // references or pointers to its rows stay valid. The language makes this first build happen
    // once even if several threads arrive together.
    static const QList<ConversionPageRow> rows = buildRows();
    return rows;
}

const ConversionPageRow *conversionPageRowForRoute(const QString &routeName)
{
    // Compares the whole name, case included, so "text-to-pdf" matches but "Text-To-Pdf" does not.
    // Should two rows share a route, the earlier one is returned.
    for (const ConversionPageRow &row : conversionPageRows()) {
        // Points into the kept list, not at a copy, so the caller must not delete it.
        if (row.routeName == routeName)
            return &row;
    }
    // An unknown or empty route that no row carries ends here, so callers have to test the result
    // before using it.
    return nullptr;
}
