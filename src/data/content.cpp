#include "data/content.h"

#include <QHash>

namespace {

struct ToolRow {
    const char *id;
    const char *menuLabel;
    const char *cardLabel;
    const char *icon;
    const char *picture; // the editing tools show their icon on cards
    const char *route;
};

// Table order is category order: seven to PDF, seven from PDF, six others,
// then the four editing tools.
constexpr ToolRow tools[] = {
    {"img_to_pdf", "IMG to PDF", "IMG To PDF", "assets/icons/imgtopdf_icon.png", "assets/images/imgtopdf.png",
     "image-to-pdf"},
    {"word_to_pdf", "Word to PDF", "Word To PDF", "assets/icons/wordtopdf_icon.png", "assets/images/wordtopdf.png",
     "word-to-pdf"},
    {"excel_to_pdf", "Excel to PDF", "Excel To PDF", "assets/icons/exceltopdf_icon.png", "assets/images/exceltopdf.png",
     "excel-to-pdf"},
    {"jpg_to_pdf", "JPG to PDF", "JPG To PDF", "assets/icons/jpgtopdf_icon.png", "assets/images/jpgtopdf.png",
     "jpg-to-pdf"},
    {"png_to_pdf", "PNG to PDF", "PNG To PDF", "assets/icons/pngtopdf_icon.png", "assets/images/pngtopdf.png",
     "png-to-pdf"},
    {"text_to_pdf", "Text to PDF", "Text To PDF", "assets/icons/txttopdf_icon.png", "assets/images/txttopdf.png",
     "text-to-pdf"},
    {"ppt_to_pdf", "PPT to PDF", "PPT To PDF", "assets/icons/ppttopdf_icon.png", "assets/images/ppttopdf.png",
     "ppt-to-pdf"},
    {"pdf_to_img", "PDF to Image", "PDF To IMG", "assets/icons/pdftoimg_icon.png", "assets/images/pdftoimg.png",
     "pdf-to-image"},
    {"pdf_to_word", "PDF to Word", "PDF To Word", "assets/icons/pdftoword_icon.png", "assets/images/pdftoword.png",
     "pdf-to-word"},
    {"pdf_to_excel", "PDF to Excel", "PDF To Excel", "assets/icons/pdftoexcel_icon.png", "assets/images/pdftoexcel.png",
     "pdf-to-excel"},
    {"pdf_to_jpg", "PDF to JPG", "PDF To JPG", "assets/icons/pdftojpg_icon.png", "assets/images/pdftojpg.png",
     "pdf-to-jpg"},
    {"pdf_to_png", "PDF to PNG", "PDF To PNG", "assets/icons/pdftopng_icon.png", "assets/images/pdftopng.png",
     "pdf-to-png"},
    {"pdf_to_text", "PDF to Text", "PDF To Text", "assets/icons/pdftotxt_icon.png", "assets/images/pdftotxt.png",
     "pdf-to-text"},
    {"pdf_to_ppt", "PDF to PPT", "PDF To PPT", "assets/icons/pdftoppt_icon.png", "assets/images/pdftoppt.png",
     "pdf-to-ppt"},
    {"word_to_jpg", "Word To JPG", "Word To JPG", "assets/icons/wordtojpg_icon.png", "assets/images/wordtojpg.png",
     "word-to-jpg"},
    {"word_to_png", "Word To PNG", "Word To PNG", "assets/icons/wordtopng_icon.png", "assets/images/wordtopng.png",
     "word-to-png"},
    {"img_to_word", "IMG To Word", "IMG To WORD", "assets/icons/imgtoword_icon.png", "assets/images/imgtoword.png",
     "img-to-word"},
    {"img_to_ppt", "IMG To PPT", "IMG To PPT", "assets/icons/imgtoppt_icon.png", "assets/images/imgtoppt.png",
     "img-to-ppt"},
    {"img_to_excel", "IMG To Excel", "IMG To Excel", "assets/icons/imgtoexcel_icon.png", "assets/images/imgtoexcel.png",
     "img-to-excel"},
    {"img_to_text", "IMG To Text", "IMG To Text", "assets/icons/imgtotxt_icon.png", "assets/images/imgtotxt.png",
     "img-to-text"},
    {"edit_pdf", "Edit PDF", "Edit PDF", "assets/icons/edit_icon.png", "assets/icons/edit_icon.png", "pdf-edit"},
    {"sign_pdf", "Sign PDF", "Sign PDF", "assets/icons/sign_icon.png", "assets/icons/sign_icon.png", "pdf-sign"},
    {"crop_pdf", "Crop PDF", "Crop PDF", "assets/icons/crop_icon.png", "assets/icons/crop_icon.png", "pdf-crop"},
    {"rotate_pdf", "Rotate PDF", "Rotate PDF", "assets/icons/rotate_icon.png", "assets/icons/rotate_icon.png",
     "pdf-rotate"},
};

constexpr int toPdfBegin = 0, fromPdfBegin = 7, othersBegin = 14, editBegin = 20, toolCount = 24;

const ToolRow *rowFor(const QString &id)
{
    for (const ToolRow &row : tools) {
        if (id == QLatin1String(row.id))
            return &row;
    }
    return nullptr;
}

const ToolRow &row(const char *id)
{
    const ToolRow *found = rowFor(QLatin1String(id));
    Q_ASSERT(found);
    return *found;
}

ToolEntry menuEntry(const ToolRow &r)
{
    return ToolEntry(QLatin1String(r.icon), QLatin1String(r.id), QString::fromUtf8(r.menuLabel));
}

ToolEntry cardEntry(const ToolRow &r)
{
    return ToolEntry(QLatin1String(r.picture), QLatin1String(r.id), QString::fromUtf8(r.cardLabel));
}

ToolEntry iconCardEntry(const ToolRow &r)
{
    return ToolEntry(QLatin1String(r.icon), QLatin1String(r.id), QString::fromUtf8(r.cardLabel));
}

template <typename Make> QList<ToolEntry> range(int begin, int end, Make make)
{
    QList<ToolEntry> list;
    for (int i = begin; i < end; ++i)
        list.append(make(tools[i]));
    return list;
}

struct BannerRow {
    const char *id;
    const char *convertFromWords;
    const char *benefitsWords;
    const char *convertFromSubtitle;
    const char *benefitsSubtitle;
};

constexpr BannerRow banners[] = {
    {"img_to_pdf", "Image To PDF", "IMG To PDF",
     "Convert your PDF files into editable formats in seconds. You can convert PDF to Image, DOC, TXT, XLS, and PPT. "
     "Our fast and secure PDF conversion tools help you work smarter and save time.",
     "Turn your images into professional PDFs in seconds. Fast, secure, and free to use online."},
    {"word_to_pdf", "Word To PDF", "Word To PDF",
     "Convert Word documents into PDF files in seconds. Keep formatting intact and create professional PDFs ready to "
     "share or print.",
     "Create polished PDFs from Word documents while keeping formatting intact\u2014ready to share or print."},
    {"excel_to_pdf", "Excel To PDF", "Excel To PDF",
     "Convert Excel spreadsheets into PDF files instantly. Preserve tables, charts, and layout in a polished PDF "
     "document.",
     "Convert spreadsheets into clean PDFs that preserve tables, charts, and layout for easy sharing."},
    {"jpg_to_pdf", "JPG To PDF", "JPG To PDF",
     "Convert JPG images into PDF files quickly. Combine one or more JPG files into a single PDF with custom margins "
     "and orientation.",
     "Combine JPG images into a single, organized PDF with custom margins and orientation in moments."},
    {"png_to_pdf", "PNG To PDF", "PNG To PDF",
     "Convert PNG images into PDF files in seconds. Merge multiple PNG files into one high-quality PDF document.",
     "Merge PNG files into one high-quality PDF document\u2014ideal for archiving and professional sharing."},
    {"text_to_pdf", "Text To PDF", "Text To PDF",
     "Convert plain text files into PDF documents instantly. Create clean, readable PDFs from your text content.",
     "Turn plain text files into readable, printable PDF documents without installing any software."},
    {"ppt_to_pdf", "PPT To PDF", "PPT To PDF",
     "Convert PowerPoint presentations into PDF files in seconds. Share slides as a fixed-layout PDF with ease.",
     "Share presentations as fixed-layout PDFs that look the same on every device and screen."},
    {"pdf_to_img", "PDF To Image", "PDF To IMG",
     "Convert PDF pages into image files in seconds. Export each page as JPG, PNG, or other image formats with high "
     "quality.",
     "Export PDF pages as crisp image files in seconds\u2014perfect for slides, social posts, and archives."},
    {"pdf_to_word", "PDF To Word", "PDF To Word",
     "Convert PDF files into editable Word documents in seconds. Our fast and secure PDF conversion tools help you "
     "work smarter and save time.",
     "Get editable Word documents from PDFs quickly, so you can update content without retyping."},
    {"pdf_to_excel", "PDF To Excel", "PDF To Excel",
     "Convert PDF tables and data into editable Excel spreadsheets in seconds. Extract information without retyping.",
     "Pull tables and data from PDFs into Excel spreadsheets and skip manual data entry."},
    {"pdf_to_jpg", "PDF To JPG", "PDF To JPG",
     "Convert PDF pages into JPG images in seconds. Download crisp images from any PDF document.",
     "Download sharp JPG images from any PDF page\u2014great for previews, email, and web use."},
    {"pdf_to_png", "PDF To PNG", "PDF To PNG",
     "Convert PDF pages into PNG images in seconds. Export each page with transparent backgrounds when needed.",
     "Convert PDF pages to PNG images with high clarity, including support for transparent backgrounds."},
    {"pdf_to_text", "PDF To Text", "PDF To Text",
     "Extract text from PDF documents and save as plain text files in seconds. Use OCR for scanned PDFs.",
     "Extract text from PDFs and save editable plain-text files, with OCR for scanned documents."},
    {"pdf_to_ppt", "PDF To PPT", "PDF To PPT",
     "Convert PDF slides into editable PowerPoint presentations in seconds. Turn static PDFs into working slide decks.",
     "Turn static PDF slides into editable PowerPoint decks you can refine and present."},
    {"word_to_jpg", "Word To JPG", "Word To JPG",
     "Convert Word documents into JPG images in seconds. Perfect for sharing pages on the web or social media.",
     "Convert Word pages into JPG images for easy sharing on the web, email, and social media."},
    {"word_to_png", "Word To PNG", "Word To PNG",
     "Convert Word documents into PNG images in seconds. Create high-quality images from your Word files.",
     "Create high-quality PNG images from Word files\u2014ideal for graphics, thumbnails, and uploads."},
    {"img_to_word", "Image To Word", "IMG To Word",
     "Convert images into editable Word documents in seconds. Extract text and layout using OCR technology.",
     "Digitize images into editable Word documents using fast, accurate OCR technology."},
    {"img_to_ppt", "Image To PPT", "IMG To PPT",
     "Convert images into PowerPoint presentations in seconds. Turn photos into editable slides with one click.",
     "Turn photos and scans into PowerPoint slides you can edit, rearrange, and present."},
    {"img_to_excel", "Image To Excel", "IMG To Excel",
     "Convert image data and tables into Excel spreadsheets in seconds. Extract structured data from images.",
     "Extract tables and structured data from images straight into Excel spreadsheets."},
    {"img_to_text", "Image To Text", "IMG To Text",
     "Extract text from images and save as plain text files in seconds. Use OCR to digitize scanned documents.",
     "Pull text from images and save it as plain files\u2014fast OCR for scans, photos, and screenshots."},
};

const BannerRow *bannerFor(const QString &id)
{
    for (const BannerRow &b : banners) {
        if (id == QLatin1String(b.id))
            return &b;
    }
    return nullptr;
}

} // namespace

const QList<ToolCategory> &Content::converterCategories()
{
    static const QList<ToolCategory> categories{
        {QStringLiteral("Convert To PDF"), range(toPdfBegin, fromPdfBegin, menuEntry)},
        {QStringLiteral("Convert From PDF"), range(fromPdfBegin, othersBegin, menuEntry)},
        {QStringLiteral("Others Convert"), range(othersBegin, editBegin, menuEntry)},
    };
    return categories;
}

const QList<ToolEntry> &Content::editSignTools()
{
    static const QList<ToolEntry> list = range(editBegin, toolCount, menuEntry);
    return list;
}

const QList<ToolEntry> &Content::convertToPdfCards()
{
    static const QList<ToolEntry> list = range(toPdfBegin, fromPdfBegin, cardEntry);
    return list;
}

const QList<ToolEntry> &Content::convertFromPdfCards()
{
    static const QList<ToolEntry> list = range(fromPdfBegin, othersBegin, cardEntry);
    return list;
}

const QList<ToolEntry> &Content::otherConvertCards()
{
    static const QList<ToolEntry> list = range(othersBegin, editBegin, cardEntry);
    return list;
}

const QList<ToolEntry> &Content::editSignCards()
{
    static const QList<ToolEntry> list{
        iconCardEntry(row("edit_pdf")),
        iconCardEntry(row("crop_pdf")),
        iconCardEntry(row("sign_pdf")),
        iconCardEntry(row("rotate_pdf")),
    };
    return list;
}

QList<ToolEntry> Content::converterSidebarItems()
{
    QHash<QString, QString> cardLabels;
    for (const auto *cards : {&convertToPdfCards(), &convertFromPdfCards(), &otherConvertCards()}) {
        for (const ToolEntry &card : *cards)
            cardLabels.insert(card.id(), card.label());
    }
    QList<ToolEntry> items;
    for (const ToolCategory &category : converterCategories()) {
        for (const ToolEntry &entry : category.entries)
            items.append(ToolEntry(entry.asset(), entry.id(), cardLabels.value(entry.id(), entry.label())));
    }
    return items;
}

QString Content::routeNameForId(const QString &id)
{
    const ToolRow *r = rowFor(id);
    return r ? QLatin1String(r->route) : QString();
}

BannerText Content::convertFromBanner(const QString &id)
{
    const BannerRow *b = bannerFor(id);
    if (!b)
        return {};
    return {QStringLiteral("How To Convert From ") + QString::fromUtf8(b->convertFromWords),
            QString::fromUtf8(b->convertFromSubtitle)};
}

BannerText Content::benefitsBanner(const QString &id)
{
    const BannerRow *b = bannerFor(id);
    if (!b)
        return {};
    return {QStringLiteral("Benefits of ") + QString::fromUtf8(b->benefitsWords) + QStringLiteral(" Converter"),
            QString::fromUtf8(b->benefitsSubtitle)};
}
