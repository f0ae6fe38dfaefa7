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

// Steps of the pages that make a PDF: `kind` names the source ("Excel"),
// `thing` what the user drops ("Excel spreadsheet").
Steps toPdfSteps(const QString &kind, const QString &thing)
{
    return {
        {QStringLiteral("Upload Your Document"), QStringLiteral("Click Upload a file or simply drag-and-drop your ")
                                                     + thing + QStringLiteral(" into the conversion area to begin.")},
        {QStringLiteral("Select ") + kind + QStringLiteral(" to PDF"),
         QStringLiteral("Ensure that ") + kind
             + QStringLiteral(" to PDF is selected in the dropdown menu. (Don't worry\u2014this is usually the default "
                              "setting!)")},
        {QStringLiteral("Convert your file"),
         QStringLiteral(
             "Click the orange Convert Now button. Paperlane powerful engine will instantly begin processing "
             "your file.")},
        {QStringLiteral("Download & Share"),
         QStringLiteral("Once the conversion is finished, your new PDF will be ready for a secure download.")},
    };
}

struct FromPdfWords {
    QString firstTitle;
    QString firstDescription;
    QString selectLead; // "Make sure " or "Ensure that "
    QString label;      // "PDF to Word"
    QString lastTitle;
    QString result; // "professionally formatted DOC"
};

Steps otherSteps(const FromPdfWords &w)
{
    return {
        {w.firstTitle, w.firstDescription},
        {QStringLiteral("Select ") + w.label,
         w.selectLead + w.label
             + QStringLiteral(" is selected in the dropdown menu (this is the default setting and should already be "
                              "selected).")},
        {QStringLiteral("Convert your file"),
         QStringLiteral(
             "Click the orange Convert Now button. Paperlane will automatically start processing your file.")},
        {w.lastTitle, QStringLiteral("Once the conversion is complete, your ") + w.result
                          + QStringLiteral(" will be ready for a fast and secure download.")},
    };
}

// Pages that read a PDF or an image: "Choose your PDF" / "Choose your image".
Steps choosingSteps(const QString &firstTitle, const QString &source, const QString &target, const QString &label,
                    const QString &lastTitle, const QString &result)
{
    return otherSteps({firstTitle,
                       QStringLiteral("Click Upload a file or drag-and-drop to choose the ") + source
                           + QStringLiteral(" you want to convert to ") + target + u'.',
                       QStringLiteral("Make sure "), label, lastTitle, result});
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
    return otherSteps(
        {QStringLiteral("Upload your document"),
         QStringLiteral("Click Upload a file or drag-and-drop your Word document into the conversion area "
                        "to begin."),
         QStringLiteral("Ensure that "), label, QStringLiteral("Download your images"), result});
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
         QStringLiteral("Convert JPG to PDF instantly. Customize orientation and margins with ease"),
         QStringLiteral("Select JPG File"), T::image, QStringList{QStringLiteral("jpg"), QStringLiteral("jpeg")},
         C::imageToPdf, yes, downloadFile, QStringLiteral("assets/images/jpg_to_pdf_banner.png"),
         toPdfSteps(QStringLiteral("JPG"), QStringLiteral("JPG image"))},
        {QStringLiteral("PngToPdf"), QStringLiteral("png-to-pdf"), QStringLiteral("png_to_pdf"),
         QStringLiteral("PNG To PDF"), QStringLiteral("assets/icons/pngtopdf_icon.png"),
         QStringLiteral("Convert PNG to PDF instantly. Customize orientation and margins with ease"),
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
         QStringLiteral("Convert PPT to PDF instantly. Customize orientation and margins with ease"),
         QStringLiteral("Select PPT File"), T::pptx, any, C::powerpointToPdf, yes, downloadFile,
         QStringLiteral("assets/images/ppt_to_pdf_banner.png"),
         toPdfSteps(QStringLiteral("PPT"), QStringLiteral("PowerPoint presentation"))},
        {QStringLiteral("TextToPdf"), QStringLiteral("text-to-pdf"), QStringLiteral("text_to_pdf"),
         QStringLiteral("Text To PDF"), QStringLiteral("assets/icons/txttopdf_icon.png"),
         QStringLiteral("Convert Text to PDF instantly. Customize orientation and margins with ease"),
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
         QStringLiteral("Convert each PDF page into a JPG or extract all images contained in a PDF."), selectPdf,
         T::pdf, any, C::documentToPng, yes, downloadImages, QStringLiteral("assets/images/pdf_to_img_banner.png"),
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
        {QStringLiteral("OcrPdf"), QStringLiteral("ocr-pdf"), QStringLiteral("ocr_pdf"), QStringLiteral("OCR PDF"),
         QStringLiteral("assets/icons/ocrpdf_icon.png"),
         QStringLiteral("Make scanned PDFs and photos of pages searchable: their text can be selected and copied."),
         QStringLiteral("Select PDF or Image"), T::pdf,
         QStringList{QStringLiteral("pdf"), QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                     QStringLiteral("tif"), QStringLiteral("tiff"), QStringLiteral("bmp"), QStringLiteral("webp")},
         C::ocrPdf, yes, downloadFile, QStringLiteral("assets/images/ocr_pdf_banner.png"),
         choosingSteps(QStringLiteral("Choose your scan"), QStringLiteral("scanned PDF or photo"),
                       QStringLiteral("a searchable PDF"), QStringLiteral("OCR PDF"),
                       QStringLiteral("Download your searchable PDF"), QStringLiteral("searchable PDF"))},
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
