#include "pages/convertion_pages/conversion_page_table.h"

namespace {

using Steps = QList<HowItWorksStep>;

const QString downloadFile = QStringLiteral("Download File");
const QString downloadImages = QStringLiteral("Download Images");
const QString downloadWord = QStringLiteral("Download Word File");
const QString downloadExcel = QStringLiteral("Download Excel File");
const QString downloadText = QStringLiteral("Download Text File");
const QString downloadPowerPoint = QStringLiteral("Download PowerPoint File");
const QString selectPdf = QStringLiteral("Select PDF File");
const QString selectImage = QStringLiteral("Select Image File");

// The two middle steps every conversion page shares: the page has nothing to
// select, the conversion starts with the file.
HowItWorksStep startsStep(const QString &label)
{
    return {QStringLiteral("The conversion starts"),
            label + QStringLiteral(" starts as soon as the file is in: there is nothing else to select or press.")};
}

HowItWorksStep progressStep()
{
    return {QStringLiteral("Follow the progress"),
            QStringLiteral("The button shows how far the conversion is; if something goes wrong, the reason is shown "
                           "right under it.")};
}

// Steps of the pages that make a PDF: `kind` names the source ("Excel"),
// `thing` what the user drops ("Excel spreadsheet").
Steps toPdfSteps(const QString &kind, const QString &thing)
{
    return {
        {QStringLiteral("Choose Your Document"),
         QStringLiteral("Click the red button to choose your ") + thing
             + QStringLiteral(", or drag-and-drop it onto the conversion area.")},
        startsStep(kind + QStringLiteral(" to PDF")),
        progressStep(),
        {QStringLiteral("Save Your PDF"),
         QStringLiteral("Once the conversion is finished, press the download button and choose where to save your "
                        "new PDF on your computer.")},
    };
}

struct FromPdfWords {
    QString firstTitle;
    QString firstDescription;
    QString label; // "PDF to Word"
    QString lastTitle;
    QString result; // "professionally formatted DOC"
};

Steps otherSteps(const FromPdfWords &w)
{
    return {
        {w.firstTitle, w.firstDescription},
        startsStep(w.label),
        progressStep(),
        {w.lastTitle, QStringLiteral("Once the conversion is complete, press the download button and choose where to "
                                     "save your ")
                          + w.result + QStringLiteral(" on your computer.")},
    };
}

// Pages that read a PDF or an image: "Choose your PDF" / "Choose your image".
Steps choosingSteps(const QString &firstTitle, const QString &source, const QString &target, const QString &label,
                    const QString &lastTitle, const QString &result)
{
    return otherSteps({firstTitle,
                       QStringLiteral("Click the red button to choose the ") + source
                           + QStringLiteral(" you want to convert to ") + target
                           + QStringLiteral(", or drag-and-drop it onto the conversion area."),
                       label, lastTitle, result});
}

Steps fromPdfSteps(const QString &target, const QString &label, const QString &lastTitle, const QString &result)
{
    return choosingSteps(QStringLiteral("Choose your PDF"), QStringLiteral("document"), target, label, lastTitle,
                         result);
}

Steps fromImageSteps(const QString &target, const QString &label, const QString &lastTitle, const QString &result)
{
    return choosingSteps(QStringLiteral("Choose your image"), QStringLiteral("image"), target, label, lastTitle,
                         result);
}

Steps fromWordSteps(const QString &label, const QString &result)
{
    return otherSteps({QStringLiteral("Choose your document"),
                       QStringLiteral("Click the red button to choose your Word document, or drag-and-drop it onto "
                                      "the conversion area."),
                       label, QStringLiteral("Save your images"), result});
}

QList<ConversionPageRow> buildRows()
{
    using T = PickableFileType;
    using C = ConversionToolType;
    const auto yes = ConversionAvailability::available;
    const std::optional<QStringList> any;
    return {
        {QStringLiteral("ImageToPdf"), QStringLiteral("image-to-pdf"), QStringLiteral("img_to_pdf"),
         QStringLiteral("IMG To PDF"), QStringLiteral("assets/icons/imgtopdf_icon.png"),
         QStringLiteral("Convert Image To PDF Instantly With Custom Margins."), QStringLiteral("Select IMG File"),
         T::image, any, C::imageToPdf, yes, downloadFile, QStringLiteral("assets/images/img_to_pdf_banner.png"),
         toPdfSteps(QStringLiteral("Image"), QStringLiteral("image"))},
        {QStringLiteral("JpgToPdf"), QStringLiteral("jpg-to-pdf"), QStringLiteral("jpg_to_pdf"),
         QStringLiteral("JPG To PDF"), QStringLiteral("assets/icons/jpgtopdf_icon.png"),
         QStringLiteral("Convert JPG to PDF instantly. Choose the page size, orientation and margins"),
         QStringLiteral("Select JPG File"), T::image, QStringList{QStringLiteral("jpg"), QStringLiteral("jpeg")},
         C::imageToPdf, yes, downloadFile, QStringLiteral("assets/images/jpg_to_pdf_banner.png"),
         toPdfSteps(QStringLiteral("JPG"), QStringLiteral("JPG image"))},
        {QStringLiteral("PngToPdf"), QStringLiteral("png-to-pdf"), QStringLiteral("png_to_pdf"),
         QStringLiteral("PNG To PDF"), QStringLiteral("assets/icons/pngtopdf_icon.png"),
         QStringLiteral("Convert PNG to PDF instantly. Choose the page size, orientation and margins"),
         QStringLiteral("Select PNG File"), T::image, QStringList{QStringLiteral("png")}, C::imageToPdf, yes,
         downloadFile, QStringLiteral("assets/images/png_to_pdf_banner.png"),
         toPdfSteps(QStringLiteral("PNG"), QStringLiteral("PNG image"))},
        {QStringLiteral("ExcelToPdf"), QStringLiteral("excel-to-pdf"), QStringLiteral("excel_to_pdf"),
         QStringLiteral("Excel To PDF"), QStringLiteral("assets/icons/exceltopdf_icon.png"),
         QStringLiteral("Make EXCEL spreadsheets easy to read by converting them to PDF."),
         QStringLiteral("Select Excel File"), T::excel, any, C::excelToPdf, yes, downloadFile,
         QStringLiteral("assets/images/excel_to_pdf_banner.png"),
         toPdfSteps(QStringLiteral("Excel"), QStringLiteral("Excel spreadsheet"))},
        {QStringLiteral("PptToPdf"), QStringLiteral("ppt-to-pdf"), QStringLiteral("ppt_to_pdf"),
         QStringLiteral("PPT To PDF"), QStringLiteral("assets/icons/ppttopdf_icon.png"),
         QStringLiteral("Convert PPT to PDF instantly, one page for every slide."), QStringLiteral("Select PPT File"),
         T::pptx, any, C::powerpointToPdf, yes, downloadFile, QStringLiteral("assets/images/ppt_to_pdf_banner.png"),
         toPdfSteps(QStringLiteral("PPT"), QStringLiteral("PowerPoint presentation"))},
        {QStringLiteral("TextToPdf"), QStringLiteral("text-to-pdf"), QStringLiteral("text_to_pdf"),
         QStringLiteral("Text To PDF"), QStringLiteral("assets/icons/txttopdf_icon.png"),
         QStringLiteral("Convert Text to PDF instantly. Choose the page size, orientation and margins"),
         QStringLiteral("Select Text File"), T::text, any, C::docxToPdf, ConversionAvailability::whenServiceAccepts,
         downloadFile, QStringLiteral("assets/images/text_to_pdf_banner.png"),
         toPdfSteps(QStringLiteral("Text"), QStringLiteral("text file"))},
        {QStringLiteral("WordToPdf"), QStringLiteral("word-to-pdf"), QStringLiteral("word_to_pdf"),
         QStringLiteral("DOC To PDF"), QStringLiteral("assets/icons/wordtopdf_icon.png"),
         QStringLiteral(" Make DOC and DOCX files easy to read by converting them to PDF."),
         QStringLiteral("Select Doc File"), T::word, any, C::docxToPdf, yes, downloadFile,
         QStringLiteral("assets/images/doc_to_pdf_banner.png"),
         toPdfSteps(QStringLiteral("Word"), QStringLiteral("Word document"))},
        {QStringLiteral("PdfToImage"), QStringLiteral("pdf-to-image"), QStringLiteral("pdf_to_img"),
         QStringLiteral("PDF to IMG"), QStringLiteral("assets/icons/pdftoimg_icon.png"),
         QStringLiteral("Save each PDF page as a PNG or JPG picture, or the pictures the PDF contains as they are."),
         selectPdf, T::pdf, any, C::documentToPng, yes, downloadImages,
         QStringLiteral("assets/images/pdf_to_img_banner.png"),
         fromPdfSteps(QStringLiteral("images"), QStringLiteral("PDF to IMG"), QStringLiteral("Download your images"),
                      QStringLiteral("page images"))},
        {QStringLiteral("PdfToWord"), QStringLiteral("pdf-to-word"), QStringLiteral("pdf_to_word"),
         QStringLiteral("PDF to Word"), QStringLiteral("assets/icons/pdftoword_icon.png"),
         QStringLiteral("Convert PDF files into editable Word documents while preserving layout and formatting."),
         selectPdf, T::pdf, any, C::pdfToWord, yes, downloadWord, QStringLiteral("assets/images/pdf_to_doc.png"),
         fromPdfSteps(QStringLiteral("Word"), QStringLiteral("PDF to Word"), QStringLiteral("Download your DOC"),
                      QStringLiteral("professionally formatted DOC"))},
        {QStringLiteral("PdfToExcel"), QStringLiteral("pdf-to-excel"), QStringLiteral("pdf_to_excel"),
         QStringLiteral("PDF to Excel"), QStringLiteral("assets/icons/pdftoexcel_icon.png"),
         QStringLiteral("Extract tables and data from PDF files into editable Excel spreadsheets."), selectPdf, T::pdf,
         any, C::pdfToExcel, yes, downloadExcel, QStringLiteral("assets/images/pdf_to_excel.png"),
         fromPdfSteps(QStringLiteral("Excel"), QStringLiteral("PDF to Excel"),
                      QStringLiteral("Download your spreadsheet"), QStringLiteral("XLSX file"))},
        {QStringLiteral("PdfToJpg"), QStringLiteral("pdf-to-jpg"), QStringLiteral("pdf_to_jpg"),
         QStringLiteral("PDF to JPG"), QStringLiteral("assets/icons/pdftojpg_icon.png"),
         QStringLiteral("Convert each PDF page into high-quality JPG images you can share anywhere."), selectPdf,
         T::pdf, any, C::documentToJpg, yes, downloadImages, QStringLiteral("assets/images/pdf_to_jpg.png"),
         fromPdfSteps(QStringLiteral("JPG"), QStringLiteral("PDF to JPG"), QStringLiteral("Download your images"),
                      QStringLiteral("JPG images"))},
        {QStringLiteral("PdfToPng"), QStringLiteral("pdf-to-png"), QStringLiteral("pdf_to_png"),
         QStringLiteral("PDF to PNG"), QStringLiteral("assets/icons/pdftopng_icon.png"),
         QStringLiteral("Convert each PDF page into crisp PNG images with transparent backgrounds."), selectPdf, T::pdf,
         any, C::documentToPng, yes, downloadImages, QStringLiteral("assets/images/pdf_to_png.png"),
         fromPdfSteps(QStringLiteral("PNG"), QStringLiteral("PDF to PNG"), QStringLiteral("Download your images"),
                      QStringLiteral("PNG images"))},
        {QStringLiteral("PdfToText"), QStringLiteral("pdf-to-text"), QStringLiteral("pdf_to_text"),
         QStringLiteral("PDF to Text"), QStringLiteral("assets/icons/pdftotxt_icon.png"),
         QStringLiteral("Extract text from PDF documents using OCR and save as a plain text file."), selectPdf, T::pdf,
         any, C::pdfToText, yes, downloadText, QStringLiteral("assets/images/pdf_to_text.png"),
         fromPdfSteps(QStringLiteral("text"), QStringLiteral("PDF to Text"), QStringLiteral("Download your text file"),
                      QStringLiteral("TXT file"))},
        {QStringLiteral("PdfToPpt"), QStringLiteral("pdf-to-ppt"), QStringLiteral("pdf_to_ppt"),
         QStringLiteral("PDF to PPT"), QStringLiteral("assets/icons/pdftoppt_icon.png"),
         QStringLiteral("Turn PDF slides and pages into an editable PowerPoint presentation."), selectPdf, T::pdf, any,
         C::pdfToPowerpoint, yes, downloadPowerPoint, QStringLiteral("assets/images/pdf_to_ppt.png"),
         fromPdfSteps(QStringLiteral("PowerPoint"), QStringLiteral("PDF to PPT"),
                      QStringLiteral("Download your presentation"), QStringLiteral("PPTX file"))},
        {QStringLiteral("WordToJpg"), QStringLiteral("word-to-jpg"), QStringLiteral("word_to_jpg"),
         QStringLiteral("Word to JPG"), QStringLiteral("assets/icons/wordtojpg_icon.png"),
         QStringLiteral("Convert Word documents into high-quality JPG images for easy sharing and viewing."),
         QStringLiteral("Select Word File"), T::word, any, C::documentToJpg, yes, downloadImages,
         QStringLiteral("assets/images/doc_to_jpg_banner.png"),
         fromWordSteps(QStringLiteral("Word to JPG"), QStringLiteral("JPG images"))},
        {QStringLiteral("WordToPng"), QStringLiteral("word-to-png"), QStringLiteral("word_to_png"),
         QStringLiteral("Word to PNG"), QStringLiteral("assets/icons/wordtopng_icon.png"),
         QStringLiteral("Convert Word documents into PNG images for presentations and the web."),
         QStringLiteral("Select Word File"), T::word, any, C::documentToPng, yes, downloadImages,
         QStringLiteral("assets/images/doc_to_png_banner.png"),
         fromWordSteps(QStringLiteral("Word to PNG"), QStringLiteral("PNG images"))},
        {QStringLiteral("ImgToWord"), QStringLiteral("img-to-word"), QStringLiteral("img_to_word"),
         QStringLiteral("IMG to Word"), QStringLiteral("assets/icons/imgtoword_icon.png"),
         QStringLiteral("Extract text from images and convert them into editable Word documents."), selectImage,
         T::image, any, C::imageToWord, yes, downloadWord, QStringLiteral("assets/images/img_to_doc_banner.png"),
         fromImageSteps(QStringLiteral("Word"), QStringLiteral("IMG to Word"), QStringLiteral("Download your DOC"),
                        QStringLiteral("editable Word document"))},
        {QStringLiteral("ImgToPpt"), QStringLiteral("img-to-ppt"), QStringLiteral("img_to_ppt"),
         QStringLiteral("IMG to PPT"), QStringLiteral("assets/icons/imgtoppt_icon.png"),
         QStringLiteral("Turn images into a PowerPoint presentation with one click."), selectImage, T::image, any,
         C::imageToPowerpoint, yes, downloadPowerPoint, QStringLiteral("assets/images/img_to_ppt_banner.png"),
         fromImageSteps(QStringLiteral("PowerPoint"), QStringLiteral("IMG to PPT"),
                        QStringLiteral("Download your presentation"), QStringLiteral("PPTX file"))},
        {QStringLiteral("ImgToExcel"), QStringLiteral("img-to-excel"), QStringLiteral("img_to_excel"),
         QStringLiteral("IMG to Excel"), QStringLiteral("assets/icons/imgtoexcel_icon.png"),
         QStringLiteral("Convert image data and tables into editable Excel spreadsheets in seconds."), selectImage,
         T::image, any, C::imageToExcel, yes, downloadExcel, QStringLiteral("assets/images/img_to_excel_banner.png"),
         fromImageSteps(QStringLiteral("Excel"), QStringLiteral("IMG to Excel"),
                        QStringLiteral("Download your spreadsheet"), QStringLiteral("XLSX file"))},
        {QStringLiteral("ImgToText"), QStringLiteral("img-to-text"), QStringLiteral("img_to_text"),
         QStringLiteral("IMG to Text"), QStringLiteral("assets/icons/imgtotxt_icon.png"),
         QStringLiteral("Use OCR to pull text from images and save it as a plain text file you can edit."), selectImage,
         T::image, any, C::imageToText, yes, downloadText, QStringLiteral("assets/images/img_to_text_banner.png"),
         fromImageSteps(QStringLiteral("text"), QStringLiteral("IMG to Text"),
                        QStringLiteral("Download your text file"), QStringLiteral("TXT file"))},
    };
}

} // namespace

const QList<ConversionPageRow> &conversionPageRows()
{
    static const QList<ConversionPageRow> rows = buildRows();
    return rows;
}

const ConversionPageRow *conversionPageRowForRoute(const QString &routeName)
{
    for (const ConversionPageRow &row : conversionPageRows()) {
        if (row.routeName == routeName)
            return &row;
    }
    return nullptr;
}
