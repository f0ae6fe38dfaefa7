/*
 * Holds the table of all tools and answers questions about it: the asset paths of a row, a row by
 * its id, the label of a group, and a group's rows in menu or card order. The table is a
 * compile-time constant, so the spans and row pointers handed out refer to storage that lasts as
 * long as the program, and callers own nothing. Card order is derived from menu order by sorting
 * on the card rank. The search list and the site's routes are built from these functions, so
 * changing a row or its position changes them too.
 */
#include "data/tool_catalogue.h"

#include <algorithm>

namespace {

// Every tool, one row each, in menu order (group by group, each group as its
// menu lists it). A row carries:
//   id           the tool id other code passes around ("img_to_pdf")
//   group        the menu group, search category and top-bar section it belongs to
//   page         what kind of page the tool has: a conversion page running
//                `operation` on the service, the editor in one of its modes,
//                or a PDF tool that works on this computer
//   card rank    its place among its group's cards and search entries (the
//                editing tools list crop before sign there, unlike their menu)
//   stem         names its artwork: "assets/icons/<stem>_icon.png"; a
//                conversion's card picture "assets/images/<stem>.png"; the
//                landing-page icon of the other tools "assets/icons/pdf_<stem>_icon.png"
//   art          the picture beside its page's how-it-works steps,
//                "assets/images/<art>.png"
//   route        the name of the route its page lives at, "/<route>"
//   menu label   in menus; card label: on cards and in the converter sidebar
//   search title its search entry's title; keywords: the entry's lower-case
//                extra words, comma-separated
//   banner       a conversion's words and subtitles for its page's
//                "How To Convert From ..." and "Benefits of ... Converter"
//                banners; the other tools have none
// Every other list of tools (menus, cards, search, routes, the page tables,
// the asset list and the artwork generator, which reads the stems, arts and
// page kinds from this file) is a view of this table: adding a tool is adding
// a row here, its drawing in the generator and, for a new kind of page, its page.
constexpr ToolRow tools[] = {
    {.id = "img_to_pdf",
     .group = ToolGroup::ConvertToPdf,
     .page = ToolPageKind::conversion,
     .operation = ConversionToolType::imageToPdf,
     .cardRank = 0,
     .stem = "imgtopdf",
     .art = "img_to_pdf_banner",
     .route = "image-to-pdf",
     .menuLabel = "IMG to PDF",
     .cardLabel = "IMG To PDF",
     .searchTitle = "Image to PDF",
     .keywords = "image,img,photo,picture,convert,pdf",
     .banner = {"Image To PDF", "IMG To PDF",
                "Convert your PDF files into editable formats in seconds. You can convert PDF to Image, DOC, TXT, XLS, "
                "and PPT. Our fast and secure PDF conversion tools help you work smarter and save time.",
                "Turn your images into professional PDFs in seconds. Fast, secure, and free to use."}},
    {.id = "word_to_pdf",
     .group = ToolGroup::ConvertToPdf,
     .page = ToolPageKind::conversion,
     .operation = ConversionToolType::docxToPdf,
     .cardRank = 1,
     .stem = "wordtopdf",
     .art = "doc_to_pdf_banner",
     .route = "word-to-pdf",
     .menuLabel = "Word to PDF",
     .cardLabel = "Word To PDF",
     .searchTitle = "Word to PDF",
     .keywords = "word,doc,docx,document,convert,pdf",
     .banner =
         {"Word To PDF", "Word To PDF",
          "Convert Word documents into PDF files in seconds. Keep formatting intact and create professional PDFs ready "
          "to share or print.",
          "Create polished PDFs from Word documents while keeping formatting intact\u2014ready to share or print."}},
    {.id = "excel_to_pdf",
     .group = ToolGroup::ConvertToPdf,
     .page = ToolPageKind::conversion,
     .operation = ConversionToolType::excelToPdf,
     .cardRank = 2,
     .stem = "exceltopdf",
     .art = "excel_to_pdf_banner",
     .route = "excel-to-pdf",
     .menuLabel = "Excel to PDF",
     .cardLabel = "Excel To PDF",
     .searchTitle = "Excel to PDF",
     .keywords = "excel,xls,xlsx,spreadsheet,convert,pdf",
     .banner = {"Excel To PDF", "Excel To PDF",
                "Convert Excel spreadsheets into PDF files instantly. Preserve tables, charts, and layout in a "
                "polished PDF document.",
                "Convert spreadsheets into clean PDFs that preserve tables, charts, and layout for easy sharing."}},
    {.id = "jpg_to_pdf",
     .group = ToolGroup::ConvertToPdf,
     .page = ToolPageKind::conversion,
     .operation = ConversionToolType::imageToPdf,
     .cardRank = 3,
     .stem = "jpgtopdf",
     .art = "jpg_to_pdf_banner",
     .route = "jpg-to-pdf",
     .menuLabel = "JPG to PDF",
     .cardLabel = "JPG To PDF",
     .searchTitle = "JPG to PDF",
     .keywords = "jpg,jpeg,image,photo,convert,pdf",
     .banner = {"JPG To PDF", "JPG To PDF",
                "Convert JPG images into PDF files quickly. Combine one or more JPG files into a single PDF with "
                "custom margins and orientation.",
                "Combine JPG images into a single, organized PDF with custom margins and orientation in moments."}},
    {.id = "png_to_pdf",
     .group = ToolGroup::ConvertToPdf,
     .page = ToolPageKind::conversion,
     .operation = ConversionToolType::imageToPdf,
     .cardRank = 4,
     .stem = "pngtopdf",
     .art = "png_to_pdf_banner",
     .route = "png-to-pdf",
     .menuLabel = "PNG to PDF",
     .cardLabel = "PNG To PDF",
     .searchTitle = "PNG to PDF",
     .keywords = "png,image,transparent,convert,pdf",
     .banner =
         {"PNG To PDF", "PNG To PDF",
          "Convert PNG images into PDF files in seconds. Merge multiple PNG files into one high-quality PDF document.",
          "Merge PNG files into one high-quality PDF document\u2014ideal for archiving and professional sharing."}},
    {.id = "text_to_pdf",
     .group = ToolGroup::ConvertToPdf,
     .page = ToolPageKind::conversion,
     .operation = ConversionToolType::docxToPdf,
     .cardRank = 5,
     .stem = "txttopdf",
     .art = "text_to_pdf_banner",
     .route = "text-to-pdf",
     .menuLabel = "Text to PDF",
     .cardLabel = "Text To PDF",
     .searchTitle = "Text to PDF",
     .keywords = "text,txt,plain text,convert,pdf",
     .banner =
         {"Text To PDF", "Text To PDF",
          "Convert plain text files into PDF documents instantly. Create clean, readable PDFs from your text content.",
          "Turn plain text files into readable, printable PDF documents without installing any software."}},
    {.id = "ppt_to_pdf",
     .group = ToolGroup::ConvertToPdf,
     .page = ToolPageKind::conversion,
     .operation = ConversionToolType::powerpointToPdf,
     .cardRank = 6,
     .stem = "ppttopdf",
     .art = "ppt_to_pdf_banner",
     .route = "ppt-to-pdf",
     .menuLabel = "PPT to PDF",
     .cardLabel = "PPT To PDF",
     .searchTitle = "PPT to PDF",
     .keywords = "ppt,pptx,powerpoint,presentation,slides,convert,pdf",
     .banner =
         {"PPT To PDF", "PPT To PDF",
          "Convert PowerPoint presentations into PDF files in seconds. Share slides as a fixed-layout PDF with ease.",
          "Share presentations as fixed-layout PDFs that look the same on every device and screen."}},
    {.id = "pdf_to_img",
     .group = ToolGroup::ConvertFromPdf,
     .page = ToolPageKind::conversion,
     .operation = ConversionToolType::documentToPng,
     .cardRank = 0,
     .stem = "pdftoimg",
     .art = "pdf_to_img_banner",
     .route = "pdf-to-image",
     .menuLabel = "PDF to Image",
     .cardLabel = "PDF To IMG",
     .searchTitle = "PDF to Image",
     .keywords = "pdf,image,img,photo,extract,convert",
     .banner =
         {"PDF To Image", "PDF To IMG",
          "Convert PDF pages into image files in seconds. Export each page as JPG or PNG, or save the pictures the "
          "PDF contains as they are.",
          "Export PDF pages as crisp image files in seconds\u2014perfect for slides, social posts, and archives."}},
    {.id = "pdf_to_word",
     .group = ToolGroup::ConvertFromPdf,
     .page = ToolPageKind::conversion,
     .operation = ConversionToolType::pdfToWord,
     .cardRank = 1,
     .stem = "pdftoword",
     .art = "pdf_to_doc",
     .route = "pdf-to-word",
     .menuLabel = "PDF to Word",
     .cardLabel = "PDF To Word",
     .searchTitle = "PDF to Word",
     .keywords = "pdf,word,doc,docx,editable,convert",
     .banner = {"PDF To Word", "PDF To Word",
                "Convert PDF files into editable Word documents in seconds. Our fast and secure PDF conversion tools "
                "help you work smarter and save time.",
                "Get editable Word documents from PDFs quickly, so you can update content without retyping."}},
    {.id = "pdf_to_excel",
     .group = ToolGroup::ConvertFromPdf,
     .page = ToolPageKind::conversion,
     .operation = ConversionToolType::pdfToExcel,
     .cardRank = 2,
     .stem = "pdftoexcel",
     .art = "pdf_to_excel",
     .route = "pdf-to-excel",
     .menuLabel = "PDF to Excel",
     .cardLabel = "PDF To Excel",
     .searchTitle = "PDF to Excel",
     .keywords = "pdf,excel,xls,xlsx,spreadsheet,table,convert",
     .banner = {"PDF To Excel", "PDF To Excel",
                "Convert PDF tables and data into editable Excel spreadsheets in seconds. Extract information without "
                "retyping.",
                "Pull tables and data from PDFs into Excel spreadsheets and skip manual data entry."}},
    {.id = "pdf_to_jpg",
     .group = ToolGroup::ConvertFromPdf,
     .page = ToolPageKind::conversion,
     .operation = ConversionToolType::documentToJpg,
     .cardRank = 3,
     .stem = "pdftojpg",
     .art = "pdf_to_jpg",
     .route = "pdf-to-jpg",
     .menuLabel = "PDF to JPG",
     .cardLabel = "PDF To JPG",
     .searchTitle = "PDF to JPG",
     .keywords = "pdf,jpg,jpeg,image,convert",
     .banner = {"PDF To JPG", "PDF To JPG",
                "Convert PDF pages into JPG images in seconds. Download crisp images from any PDF document.",
                "Download sharp JPG images from any PDF page\u2014great for previews, sharing, and web use."}},
    {.id = "pdf_to_png",
     .group = ToolGroup::ConvertFromPdf,
     .page = ToolPageKind::conversion,
     .operation = ConversionToolType::documentToPng,
     .cardRank = 4,
     .stem = "pdftopng",
     .art = "pdf_to_png",
     .route = "pdf-to-png",
     .menuLabel = "PDF to PNG",
     .cardLabel = "PDF To PNG",
     .searchTitle = "PDF to PNG",
     .keywords = "pdf,png,image,transparent,convert",
     .banner =
         {"PDF To PNG", "PDF To PNG",
          "Convert PDF pages into PNG images in seconds. Export each page with transparent backgrounds when needed.",
          "Convert PDF pages to PNG images with high clarity, including support for transparent backgrounds."}},
    {.id = "pdf_to_text",
     .group = ToolGroup::ConvertFromPdf,
     .page = ToolPageKind::conversion,
     .operation = ConversionToolType::pdfToText,
     .cardRank = 5,
     .stem = "pdftotxt",
     .art = "pdf_to_text",
     .route = "pdf-to-text",
     .menuLabel = "PDF to Text",
     .cardLabel = "PDF To Text",
     .searchTitle = "PDF to Text",
     .keywords = "pdf,text,txt,extract,ocr,convert",
     .banner = {"PDF To Text", "PDF To Text",
                "Extract text from PDF documents and save as plain text files in seconds. Use OCR for scanned PDFs.",
                "Extract text from PDFs and save editable plain-text files, with OCR for scanned documents."}},
    {.id = "pdf_to_ppt",
     .group = ToolGroup::ConvertFromPdf,
     .page = ToolPageKind::conversion,
     .operation = ConversionToolType::pdfToPowerpoint,
     .cardRank = 6,
     .stem = "pdftoppt",
     .art = "pdf_to_ppt",
     .route = "pdf-to-ppt",
     .menuLabel = "PDF to PPT",
     .cardLabel = "PDF To PPT",
     .searchTitle = "PDF to PPT",
     .keywords = "pdf,ppt,pptx,powerpoint,presentation,slides,convert",
     .banner = {"PDF To PPT", "PDF To PPT",
                "Convert PDF slides into editable PowerPoint presentations in seconds. Turn static PDFs into working "
                "slide decks.",
                "Turn static PDF slides into editable PowerPoint decks you can refine and present."}},
    {.id = "word_to_jpg",
     .group = ToolGroup::OthersConvert,
     .page = ToolPageKind::conversion,
     .operation = ConversionToolType::documentToJpg,
     .cardRank = 0,
     .stem = "wordtojpg",
     .art = "doc_to_jpg_banner",
     .route = "word-to-jpg",
     .menuLabel = "Word to JPG",
     .cardLabel = "Word To JPG",
     .searchTitle = "Word to JPG",
     .keywords = "word,jpg,jpeg,image,convert",
     .banner =
         {"Word To JPG", "Word To JPG",
          "Convert Word documents into JPG images in seconds. Perfect for sharing pages on the web or social media.",
          "Convert Word pages into JPG images for easy sharing on the web and social media."}},
    {.id = "word_to_png",
     .group = ToolGroup::OthersConvert,
     .page = ToolPageKind::conversion,
     .operation = ConversionToolType::documentToPng,
     .cardRank = 1,
     .stem = "wordtopng",
     .art = "doc_to_png_banner",
     .route = "word-to-png",
     .menuLabel = "Word to PNG",
     .cardLabel = "Word To PNG",
     .searchTitle = "Word to PNG",
     .keywords = "word,png,image,convert",
     .banner = {"Word To PNG", "Word To PNG",
                "Convert Word documents into PNG images in seconds. Create high-quality images from your Word files.",
                "Create high-quality PNG images from Word files\u2014ideal for graphics, thumbnails, and uploads."}},
    {.id = "img_to_word",
     .group = ToolGroup::OthersConvert,
     .page = ToolPageKind::conversion,
     .operation = ConversionToolType::imageToWord,
     .cardRank = 2,
     .stem = "imgtoword",
     .art = "img_to_doc_banner",
     .route = "img-to-word",
     .menuLabel = "IMG to Word",
     .cardLabel = "IMG To WORD",
     .searchTitle = "Image to Word",
     .keywords = "image,img,word,doc,ocr,convert",
     .banner = {"Image To Word", "IMG To Word",
                "Convert images into editable Word documents in seconds. Extract text and layout using OCR technology.",
                "Digitize images into editable Word documents using fast, accurate OCR technology."}},
    {.id = "img_to_ppt",
     .group = ToolGroup::OthersConvert,
     .page = ToolPageKind::conversion,
     .operation = ConversionToolType::imageToPowerpoint,
     .cardRank = 3,
     .stem = "imgtoppt",
     .art = "img_to_ppt_banner",
     .route = "img-to-ppt",
     .menuLabel = "IMG to PPT",
     .cardLabel = "IMG To PPT",
     .searchTitle = "Image to PPT",
     .keywords = "image,img,ppt,powerpoint,slides,convert",
     .banner =
         {"Image To PPT", "IMG To PPT",
          "Convert images into PowerPoint presentations in seconds. Turn photos into editable slides with one click.",
          "Turn photos and scans into PowerPoint slides you can edit, rearrange, and present."}},
    {.id = "img_to_excel",
     .group = ToolGroup::OthersConvert,
     .page = ToolPageKind::conversion,
     .operation = ConversionToolType::imageToExcel,
     .cardRank = 4,
     .stem = "imgtoexcel",
     .art = "img_to_excel_banner",
     .route = "img-to-excel",
     .menuLabel = "IMG to Excel",
     .cardLabel = "IMG To Excel",
     .searchTitle = "Image to Excel",
     .keywords = "image,img,excel,spreadsheet,table,convert",
     .banner =
         {"Image To Excel", "IMG To Excel",
          "Convert image data and tables into Excel spreadsheets in seconds. Extract structured data from images.",
          "Extract tables and structured data from images straight into Excel spreadsheets."}},
    {.id = "img_to_text",
     .group = ToolGroup::OthersConvert,
     .page = ToolPageKind::conversion,
     .operation = ConversionToolType::imageToText,
     .cardRank = 5,
     .stem = "imgtotxt",
     .art = "img_to_text_banner",
     .route = "img-to-text",
     .menuLabel = "IMG to Text",
     .cardLabel = "IMG To Text",
     .searchTitle = "Image to Text",
     .keywords = "image,img,text,ocr,extract,convert",
     .banner =
         {"Image To Text", "IMG To Text",
          "Extract text from images and save as plain text files in seconds. Use OCR to digitize scanned documents.",
          "Pull text from images and save it as plain files\u2014fast OCR for scans, photos, and screenshots."}},
    {.id = "ocr_pdf",
     .group = ToolGroup::OthersConvert,
     .page = ToolPageKind::conversion,
     .operation = ConversionToolType::ocrPdf,
     .cardRank = 6,
     .stem = "scantopdf",
     .art = "ocr_pdf_banner",
     .route = "ocr-pdf",
     .menuLabel = "OCR PDF",
     .cardLabel = "OCR PDF",
     .searchTitle = "OCR PDF",
     .keywords = "ocr,scan,scanned,searchable,text recognition,recognise,recognize,photo,image,pdf",
     .banner = {"Scan To Searchable PDF", "OCR PDF",
                "Turn scanned PDFs and photos of pages into searchable PDFs. The pages look exactly as before, and "
                "their text can be selected, searched and copied.",
                "Keep scans as they are and make every word on them searchable, selectable and ready to copy."}},
    {.id = "edit_pdf",
     .group = ToolGroup::EditSign,
     .page = ToolPageKind::editorMode,
     .cardRank = 0,
     .stem = "edit",
     .art = "pdf_editor_banner",
     .route = "pdf-edit",
     .menuLabel = "Edit PDF",
     .cardLabel = "Edit PDF",
     .searchTitle = "Edit PDF",
     .keywords = "edit,modify,annotate,text,pdf"},
    {.id = "sign_pdf",
     .group = ToolGroup::EditSign,
     .page = ToolPageKind::editorMode,
     .cardRank = 2,
     .stem = "sign",
     .art = "pdf_sign_banner",
     .route = "pdf-sign",
     .menuLabel = "Sign PDF",
     .cardLabel = "Sign PDF",
     .searchTitle = "Sign PDF",
     .keywords = "sign,signature,digital signature,e-sign,pdf"},
    {.id = "crop_pdf",
     .group = ToolGroup::EditSign,
     .page = ToolPageKind::editorMode,
     .cardRank = 1,
     .stem = "crop",
     .art = "pdf_crop_banner",
     .route = "pdf-crop",
     .menuLabel = "Crop PDF",
     .cardLabel = "Crop PDF",
     .searchTitle = "Crop PDF",
     .keywords = "crop,trim,cut,resize,pdf"},
    {.id = "rotate_pdf",
     .group = ToolGroup::EditSign,
     .page = ToolPageKind::editorMode,
     .cardRank = 3,
     .stem = "rotate",
     .art = "pdf_rotate_banner",
     .route = "pdf-rotate",
     .menuLabel = "Rotate PDF",
     .cardLabel = "Rotate PDF",
     .searchTitle = "Rotate PDF",
     .keywords = "rotate,turn,orientation,landscape,portrait,pdf"},
    {.id = "merge_pdf",
     .group = ToolGroup::EditSign,
     .page = ToolPageKind::localPdf,
     .cardRank = 4,
     .stem = "merge",
     .art = "pdf_merge_banner",
     .route = "merge-pdf",
     .menuLabel = "Merge PDF",
     .cardLabel = "Merge PDF",
     .searchTitle = "Merge PDF",
     .keywords = "merge,combine,join,append,pdf"},
    {.id = "split_pdf",
     .group = ToolGroup::EditSign,
     .page = ToolPageKind::localPdf,
     .cardRank = 5,
     .stem = "split",
     .art = "pdf_split_banner",
     .route = "split-pdf",
     .menuLabel = "Split PDF",
     .cardLabel = "Split PDF",
     .searchTitle = "Split PDF",
     .keywords = "split,extract,separate,pages,ranges,pdf"},
    {.id = "compress_pdf",
     .group = ToolGroup::EditSign,
     .page = ToolPageKind::localPdf,
     .cardRank = 6,
     .stem = "compress",
     .art = "pdf_compress_banner",
     .route = "compress-pdf",
     .menuLabel = "Compress PDF",
     .cardLabel = "Compress PDF",
     .searchTitle = "Compress PDF",
     .keywords = "compress,reduce,shrink,smaller,size,optimize,pdf"},
    {.id = "protect_pdf",
     .group = ToolGroup::EditSign,
     .page = ToolPageKind::localPdf,
     .cardRank = 7,
     .stem = "protect",
     .art = "pdf_protect_banner",
     .route = "protect-pdf",
     .menuLabel = "Protect PDF",
     .cardLabel = "Protect PDF",
     .searchTitle = "Protect PDF",
     .keywords = "protect,pass,encrypt,lock,secure,aes,pdf"},
    {.id = "unlock_pdf",
     .group = ToolGroup::EditSign,
     .page = ToolPageKind::localPdf,
     .cardRank = 8,
     .stem = "unlock",
     .art = "pdf_unlock_banner",
     .route = "unlock-pdf",
     .menuLabel = "Unlock PDF",
     .cardLabel = "Unlock PDF",
     .searchTitle = "Unlock PDF",
     .keywords = "unlock,pass,decrypt,unprotect,pdf"},
};

} // namespace

// Builds the path from the stem alone, so a row with stem "imgtopdf" gives
// "assets/icons/imgtopdf_icon.png". It works for every kind of page. SearchRegistry stores the
// result as the icon of each tool entry, and pictureAsset falls back on it for tools that are not
// conversions.
QString ToolRow::iconAsset() const
{
    // The strings in a row are plain C strings. Reading the stem as Latin-1 is exact as long as it
    // stays within ASCII, as the present ones do; a stem with other characters would yield a path
    // that no longer matches its UTF-8 spelling in the source.
    return QStringLiteral("assets/icons/%1_icon.png").arg(QLatin1String(stem));
}

// Conversions have a separate card picture, the other tools show their icon again: stem
// "wordtopdf" gives "assets/images/wordtopdf.png", while "merge" gives
// "assets/icons/merge_icon.png". A caller can therefore ask any row for its picture without
// looking at the page kind first.
QString ToolRow::pictureAsset() const
{
    // Only the conversion kind is tested, so the editor modes and the local PDF tools both take
    // the icon branch. A new page kind would take it as well, until it is given a case here.
    return page == ToolPageKind::conversion ? QStringLiteral("assets/images/%1.png").arg(QLatin1String(stem))
                                            : iconAsset();
}

// For the stem "merge" this gives "assets/icons/pdf_merge_icon.png", a different file from the one
// iconAsset names. The page kind is not checked: a conversion row also gets a path, though the
// table describes this artwork only for the other tools. Callers should ask for it only on rows
// whose page is not a conversion.
QString ToolRow::heroIconAsset() const
{
    return QStringLiteral("assets/icons/pdf_%1_icon.png").arg(QLatin1String(stem));
}

// Uses the art name and not the stem, because the two do not follow from each other: the row
// "word_to_pdf" has the stem "wordtopdf" but the art "doc_to_pdf_banner", which gives
// "assets/images/doc_to_pdf_banner.png".
QString ToolRow::howItWorksAsset() const
{
    // Nothing but the folder and the ending is added, so the art value has to be the full base
    // name. Some rows end in "_banner" and others, such as "pdf_to_word" with "pdf_to_doc", do
    // not.
    return QStringLiteral("assets/images/%1.png").arg(QLatin1String(art));
}

namespace ToolCatalogue {

// Hands out a view of the whole table in menu order, without copying a row. SiteRoutes walks it
// twice over: once to place one route per tool between the page routes, and again to find which
// top-bar section a route belongs to. Moving a row therefore also moves its route in the route
// list.
std::span<const ToolRow> tools()
{
    // The leading :: is needed because inside this namespace the plain name means the function
    // itself; the qualified name reaches the array in the unnamed namespace above.
    return ::tools;
}

// Looks a tool up by its id, not by its route: "img_to_pdf" is found, whereas "image-to-pdf" gives
// null. The comparison is exact and minds letter case. Callers have to test for null before using
// the result. The pointer refers to the table itself, so it can be kept for as long as the program
// runs and must not be deleted.
const ToolRow *find(const QString &id)
{
    // Goes through the rows from the top and stops at the first match, so ids have to be unique: a
    // second row with the same id would never be returned from here, although it would still show
    // up in the lists below. With thirty rows a linear search needs no index beside the table.
    const auto it = std::find_if(std::begin(::tools), std::end(::tools),
                                 [&](const ToolRow &row) { return id == QLatin1String(row.id); });
    // The iterator of a plain array is already a pointer to the row, so it can be returned as it
    // is. The end position points past the last row and must not be read, which is why it is
    // turned into null.
    return it == std::end(::tools) ? nullptr : it;
}

// Gives the readable name of a group. SearchRegistry stores it as the category of a tool's entry,
// where it is matched as well as shown: a query token "organize" earns 10 points on every editing
// tool through "Edit & Organize". Rewording a label therefore shifts search scores.
QString groupLabel(ToolGroup group)
{
    // The position in this array is the numeric value of the ToolGroup enumerator, so the labels
    // must stand in the order in which the enum declares its groups. Reordering the enum without
    // this array would silently swap names. The all-tools filter spells out the same four labels
    // in toolsCategoryOptions, which has to be edited along with them.
    static constexpr const char *labels[] = {"Convert To PDF", "Convert From PDF", "Others Convert", "Edit & Organize"};
    // The index is not checked against the array, so the argument must be one of the declared
    // groups, and a new group needs its label added above before this is called with it.
    return QLatin1String(labels[int(group)]);
}

// Collects the rows of one group by a single pass over the table, so menu order is simply the
// order in which the rows are written. The editing group comes out as edit, sign, crop, rotate,
// merge, split, compress, protect, unlock. A group without rows gives an empty list, not an error.
QList<const ToolRow *> inMenuOrder(ToolGroup group)
{
    // Holds pointers rather than rows, so each call builds a small new list that the caller may
    // reorder freely, as inCardOrder does, without touching the table or another caller's list.
    QList<const ToolRow *> list;
    // The reference matters here: the address stored below must be that of the table's row.
    // Looping by value would store the address of a copy that is gone after each turn.
    for (const ToolRow &row : ::tools) {
        // Rows of other groups are skipped wherever they stand, so the result would still be right
        // if a group's rows were not next to each other in the table.
        if (row.group == group)
            list.append(&row);
    }
    return list;
}

// Starts from the menu order and sorts it by card rank, lowest first. In the editing group sign
// has rank 2 and crop rank 1, so the menu's edit, sign, crop, rotate becomes edit, crop, sign,
// rotate, and the tools after them stay put. In the three conversion groups the ranks already rise
// in table order, so both orders are the same there. The search list takes the tools in this
// order, which decides how entries with equal scores are listed.
QList<const ToolRow *> inCardOrder(ToolGroup group)
{
    // This list is the function's own and not const, as it is sorted in place.
    QList<const ToolRow *> list = inMenuOrder(group);
    // Ranks are compared only within one group, so each group can count from 0. The numbers need
    // not be free of gaps, since only their relation counts. Stable sorting lets two rows with the
    // same rank keep their menu order; with std::sort their order would be unspecified. Only the
    // pointers move, while the rows stay where they are, so pointers obtained from find() or
    // inMenuOrder() remain valid.
    std::stable_sort(list.begin(), list.end(),
                     [](const ToolRow *a, const ToolRow *b) { return a->cardRank < b->cardRank; });
    return list;
}

} // namespace ToolCatalogue
