#include "data/tool_catalogue.h"

#include <algorithm>

namespace {

// The twenty-five tools, one row each, in menu order (group by group, each
// group as its menu lists it). A row carries, in this order:
//   id           the tool id other code passes around ("img_to_pdf")
//   group        the menu group, search category and top-bar section it belongs to
//   card rank    its place among its group's cards and search entries (the
//                editing tools list crop before sign there, unlike their menu)
//   stem         names its artwork: "assets/icons/<stem>_icon.png" and, for a
//                conversion, the card picture "assets/images/<stem>.png"; the
//                artwork generator must draw both (the asset test checks it)
//   route        the name of the route its page lives at, "/<route>"
//   menu label   in menus; card label: on cards and in the converter sidebar
//   search title its search entry's title; keywords: the entry's lower-case
//                extra words, comma-separated
//   banner       a conversion's words and subtitles for its page's
//                "How To Convert From ..." and "Benefits of ... Converter"
//                banners; the editing tools have none
// Adding a tool is adding a row here (and its artwork to the generator).
constexpr ToolRow tools[] = {
    {"img_to_pdf",
     ToolGroup::ConvertToPdf,
     0,
     "imgtopdf",
     "image-to-pdf",
     "IMG to PDF",
     "IMG To PDF",
     "Image to PDF",
     "image,img,photo,picture,convert,pdf",
     {"Image To PDF", "IMG To PDF",
      "Convert your PDF files into editable formats in seconds. You can convert PDF to Image, DOC, TXT, XLS, "
      "and PPT. Our fast and secure PDF conversion tools help you work smarter and save time.",
      "Turn your images into professional PDFs in seconds. Fast, secure, and free to use online."}},
    {"word_to_pdf",
     ToolGroup::ConvertToPdf,
     1,
     "wordtopdf",
     "word-to-pdf",
     "Word to PDF",
     "Word To PDF",
     "Word to PDF",
     "word,doc,docx,document,convert,pdf",
     {"Word To PDF", "Word To PDF",
      "Convert Word documents into PDF files in seconds. Keep formatting intact and create professional PDFs ready "
      "to share or print.",
      "Create polished PDFs from Word documents while keeping formatting intact\u2014ready to share or print."}},
    {"excel_to_pdf",
     ToolGroup::ConvertToPdf,
     2,
     "exceltopdf",
     "excel-to-pdf",
     "Excel to PDF",
     "Excel To PDF",
     "Excel to PDF",
     "excel,xls,xlsx,spreadsheet,convert,pdf",
     {"Excel To PDF", "Excel To PDF",
      "Convert Excel spreadsheets into PDF files instantly. Preserve tables, charts, and layout in a "
      "polished PDF document.",
      "Convert spreadsheets into clean PDFs that preserve tables, charts, and layout for easy sharing."}},
    {"jpg_to_pdf",
     ToolGroup::ConvertToPdf,
     3,
     "jpgtopdf",
     "jpg-to-pdf",
     "JPG to PDF",
     "JPG To PDF",
     "JPG to PDF",
     "jpg,jpeg,image,photo,convert,pdf",
     {"JPG To PDF", "JPG To PDF",
      "Convert JPG images into PDF files quickly. Combine one or more JPG files into a single PDF with "
      "custom margins and orientation.",
      "Combine JPG images into a single, organized PDF with custom margins and orientation in moments."}},
    {"png_to_pdf",
     ToolGroup::ConvertToPdf,
     4,
     "pngtopdf",
     "png-to-pdf",
     "PNG to PDF",
     "PNG To PDF",
     "PNG to PDF",
     "png,image,transparent,convert,pdf",
     {"PNG To PDF", "PNG To PDF",
      "Convert PNG images into PDF files in seconds. Merge multiple PNG files into one high-quality PDF document.",
      "Merge PNG files into one high-quality PDF document\u2014ideal for archiving and professional sharing."}},
    {"text_to_pdf",
     ToolGroup::ConvertToPdf,
     5,
     "txttopdf",
     "text-to-pdf",
     "Text to PDF",
     "Text To PDF",
     "Text to PDF",
     "text,txt,plain text,convert,pdf",
     {"Text To PDF", "Text To PDF",
      "Convert plain text files into PDF documents instantly. Create clean, readable PDFs from your text content.",
      "Turn plain text files into readable, printable PDF documents without installing any software."}},
    {"ppt_to_pdf",
     ToolGroup::ConvertToPdf,
     6,
     "ppttopdf",
     "ppt-to-pdf",
     "PPT to PDF",
     "PPT To PDF",
     "PPT to PDF",
     "ppt,pptx,powerpoint,presentation,slides,convert,pdf",
     {"PPT To PDF", "PPT To PDF",
      "Convert PowerPoint presentations into PDF files in seconds. Share slides as a fixed-layout PDF with ease.",
      "Share presentations as fixed-layout PDFs that look the same on every device and screen."}},
    {"pdf_to_img",
     ToolGroup::ConvertFromPdf,
     0,
     "pdftoimg",
     "pdf-to-image",
     "PDF to Image",
     "PDF To IMG",
     "PDF to Image",
     "pdf,image,img,photo,extract,convert",
     {"PDF To Image", "PDF To IMG",
      "Convert PDF pages into image files in seconds. Export each page as JPG, PNG, or other image formats with "
      "high quality.",
      "Export PDF pages as crisp image files in seconds\u2014perfect for slides, social posts, and archives."}},
    {"pdf_to_word",
     ToolGroup::ConvertFromPdf,
     1,
     "pdftoword",
     "pdf-to-word",
     "PDF to Word",
     "PDF To Word",
     "PDF to Word",
     "pdf,word,doc,docx,editable,convert",
     {"PDF To Word", "PDF To Word",
      "Convert PDF files into editable Word documents in seconds. Our fast and secure PDF conversion tools "
      "help you work smarter and save time.",
      "Get editable Word documents from PDFs quickly, so you can update content without retyping."}},
    {"pdf_to_excel",
     ToolGroup::ConvertFromPdf,
     2,
     "pdftoexcel",
     "pdf-to-excel",
     "PDF to Excel",
     "PDF To Excel",
     "PDF to Excel",
     "pdf,excel,xls,xlsx,spreadsheet,table,convert",
     {"PDF To Excel", "PDF To Excel",
      "Convert PDF tables and data into editable Excel spreadsheets in seconds. Extract information without "
      "retyping.",
      "Pull tables and data from PDFs into Excel spreadsheets and skip manual data entry."}},
    {"pdf_to_jpg",
     ToolGroup::ConvertFromPdf,
     3,
     "pdftojpg",
     "pdf-to-jpg",
     "PDF to JPG",
     "PDF To JPG",
     "PDF to JPG",
     "pdf,jpg,jpeg,image,convert",
     {"PDF To JPG", "PDF To JPG",
      "Convert PDF pages into JPG images in seconds. Download crisp images from any PDF document.",
      "Download sharp JPG images from any PDF page\u2014great for previews, email, and web use."}},
    {"pdf_to_png",
     ToolGroup::ConvertFromPdf,
     4,
     "pdftopng",
     "pdf-to-png",
     "PDF to PNG",
     "PDF To PNG",
     "PDF to PNG",
     "pdf,png,image,transparent,convert",
     {"PDF To PNG", "PDF To PNG",
      "Convert PDF pages into PNG images in seconds. Export each page with transparent backgrounds when needed.",
      "Convert PDF pages to PNG images with high clarity, including support for transparent backgrounds."}},
    {"pdf_to_text",
     ToolGroup::ConvertFromPdf,
     5,
     "pdftotxt",
     "pdf-to-text",
     "PDF to Text",
     "PDF To Text",
     "PDF to Text",
     "pdf,text,txt,extract,ocr,convert",
     {"PDF To Text", "PDF To Text",
      "Extract text from PDF documents and save as plain text files in seconds. Use OCR for scanned PDFs.",
      "Extract text from PDFs and save editable plain-text files, with OCR for scanned documents."}},
    {"pdf_to_ppt",
     ToolGroup::ConvertFromPdf,
     6,
     "pdftoppt",
     "pdf-to-ppt",
     "PDF to PPT",
     "PDF To PPT",
     "PDF to PPT",
     "pdf,ppt,pptx,powerpoint,presentation,slides,convert",
     {"PDF To PPT", "PDF To PPT",
      "Convert PDF slides into editable PowerPoint presentations in seconds. Turn static PDFs into working "
      "slide decks.",
      "Turn static PDF slides into editable PowerPoint decks you can refine and present."}},
    {"word_to_jpg",
     ToolGroup::OthersConvert,
     0,
     "wordtojpg",
     "word-to-jpg",
     "Word To JPG",
     "Word To JPG",
     "Word to JPG",
     "word,jpg,jpeg,image,convert",
     {"Word To JPG", "Word To JPG",
      "Convert Word documents into JPG images in seconds. Perfect for sharing pages on the web or social media.",
      "Convert Word pages into JPG images for easy sharing on the web, email, and social media."}},
    {"word_to_png",
     ToolGroup::OthersConvert,
     1,
     "wordtopng",
     "word-to-png",
     "Word To PNG",
     "Word To PNG",
     "Word to PNG",
     "word,png,image,convert",
     {"Word To PNG", "Word To PNG",
      "Convert Word documents into PNG images in seconds. Create high-quality images from your Word files.",
      "Create high-quality PNG images from Word files\u2014ideal for graphics, thumbnails, and uploads."}},
    {"img_to_word",
     ToolGroup::OthersConvert,
     2,
     "imgtoword",
     "img-to-word",
     "IMG To Word",
     "IMG To WORD",
     "Image to Word",
     "image,img,word,doc,ocr,convert",
     {"Image To Word", "IMG To Word",
      "Convert images into editable Word documents in seconds. Extract text and layout using OCR technology.",
      "Digitize images into editable Word documents using fast, accurate OCR technology."}},
    {"img_to_ppt",
     ToolGroup::OthersConvert,
     3,
     "imgtoppt",
     "img-to-ppt",
     "IMG To PPT",
     "IMG To PPT",
     "Image to PPT",
     "image,img,ppt,powerpoint,slides,convert",
     {"Image To PPT", "IMG To PPT",
      "Convert images into PowerPoint presentations in seconds. Turn photos into editable slides with one click.",
      "Turn photos and scans into PowerPoint slides you can edit, rearrange, and present."}},
    {"img_to_excel",
     ToolGroup::OthersConvert,
     4,
     "imgtoexcel",
     "img-to-excel",
     "IMG To Excel",
     "IMG To Excel",
     "Image to Excel",
     "image,img,excel,spreadsheet,table,convert",
     {"Image To Excel", "IMG To Excel",
      "Convert image data and tables into Excel spreadsheets in seconds. Extract structured data from images.",
      "Extract tables and structured data from images straight into Excel spreadsheets."}},
    {"img_to_text",
     ToolGroup::OthersConvert,
     5,
     "imgtotxt",
     "img-to-text",
     "IMG To Text",
     "IMG To Text",
     "Image to Text",
     "image,img,text,ocr,extract,convert",
     {"Image To Text", "IMG To Text",
      "Extract text from images and save as plain text files in seconds. Use OCR to digitize scanned documents.",
      "Pull text from images and save it as plain files\u2014fast OCR for scans, photos, and screenshots."}},
    {"ocr_pdf",
     ToolGroup::OthersConvert,
     6,
     "ocrpdf",
     "ocr-pdf",
     "OCR PDF",
     "OCR PDF",
     "OCR PDF",
     "ocr,scan,scanned,searchable,text recognition,recognise,recognize,photo,image,pdf",
     {"Scan To Searchable PDF", "OCR PDF",
      "Turn scanned PDFs and photos of pages into searchable PDFs. The pages look exactly as before, and their "
      "text can be selected, searched and copied.",
      "Keep scans as they are and make every word on them searchable, selectable and ready to copy."}},
    {"edit_pdf", ToolGroup::EditSign, 0, "edit", "pdf-edit", "Edit PDF", "Edit PDF", "Edit PDF",
     "edit,modify,annotate,text,pdf"},
    {"sign_pdf", ToolGroup::EditSign, 2, "sign", "pdf-sign", "Sign PDF", "Sign PDF", "Sign PDF",
     "sign,signature,digital signature,e-sign,pdf"},
    {"crop_pdf", ToolGroup::EditSign, 1, "crop", "pdf-crop", "Crop PDF", "Crop PDF", "Crop PDF",
     "crop,trim,cut,resize,pdf"},
    {"rotate_pdf", ToolGroup::EditSign, 3, "rotate", "pdf-rotate", "Rotate PDF", "Rotate PDF", "Rotate PDF",
     "rotate,turn,orientation,landscape,portrait,pdf"},
};

} // namespace

QString ToolRow::iconAsset() const
{
    return QStringLiteral("assets/icons/%1_icon.png").arg(QLatin1String(stem));
}

QString ToolRow::pictureAsset() const
{
    return group == ToolGroup::EditSign ? iconAsset() : QStringLiteral("assets/images/%1.png").arg(QLatin1String(stem));
}

namespace ToolCatalogue {

std::span<const ToolRow> tools()
{
    return ::tools;
}

const ToolRow *find(const QString &id)
{
    const auto it = std::find_if(std::begin(::tools), std::end(::tools),
                                 [&](const ToolRow &row) { return id == QLatin1String(row.id); });
    return it == std::end(::tools) ? nullptr : it;
}

QString groupLabel(ToolGroup group)
{
    static constexpr const char *labels[] = {"Convert To PDF", "Convert From PDF", "Others Convert", "Edit & Sign"};
    return QLatin1String(labels[int(group)]);
}

QList<const ToolRow *> inMenuOrder(ToolGroup group)
{
    QList<const ToolRow *> list;
    for (const ToolRow &row : ::tools) {
        if (row.group == group)
            list.append(&row);
    }
    return list;
}

QList<const ToolRow *> inCardOrder(ToolGroup group)
{
    QList<const ToolRow *> list = inMenuOrder(group);
    std::stable_sort(list.begin(), list.end(),
                     [](const ToolRow *a, const ToolRow *b) { return a->cardRank < b->cardRank; });
    return list;
}

} // namespace ToolCatalogue
