#include "data/search_registry.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

SearchItem page(const char *title, const char *route, QStringList keywords)
{
    return SearchItem{QString(),    QString::fromUtf8(title), QStringLiteral("Pages"), QString::fromUtf8(route),
                      std::nullopt, std::move(keywords)};
}

SearchItem tool(const char *id, const char *title, const char *category, const char *route, const char *icon,
                QStringList keywords)
{
    return SearchItem{QString::fromUtf8(id),
                      QString::fromUtf8(title),
                      QString::fromUtf8(category),
                      QString::fromUtf8(route),
                      QStringLiteral("assets/icons/") + QString::fromUtf8(icon),
                      std::move(keywords)};
}

QVector<SearchItem> buildItems()
{
    const char *toPdf = "Convert To PDF";
    const char *fromPdf = "Convert From PDF";
    const char *others = "Others Convert";
    const char *editSign = "Edit & Sign";
    return {
        page("Home", "home", {"home", "main", "landing", "start"}),
        page("Pricing", "pricing", {"pricing", "plans", "subscription", "cost", "premium", "free"}),
        page("Blog", "blog", {"blog", "articles", "tips", "how to", "guide"}),
        page("Contact Us", "contact-us", {"contact", "support", "help", "email", "feedback"}),
        page("Explore All Tools", "explore-all-tools", {"explore", "all tools", "tools", "browse"}),
        tool("img_to_pdf", "Image to PDF", toPdf, "image-to-pdf", "imgtopdf_icon.png",
             {"image", "img", "photo", "picture", "convert", "pdf"}),
        tool("word_to_pdf", "Word to PDF", toPdf, "word-to-pdf", "wordtopdf_icon.png",
             {"word", "doc", "docx", "document", "convert", "pdf"}),
        tool("excel_to_pdf", "Excel to PDF", toPdf, "excel-to-pdf", "exceltopdf_icon.png",
             {"excel", "xls", "xlsx", "spreadsheet", "convert", "pdf"}),
        tool("jpg_to_pdf", "JPG to PDF", toPdf, "jpg-to-pdf", "jpgtopdf_icon.png",
             {"jpg", "jpeg", "image", "photo", "convert", "pdf"}),
        tool("png_to_pdf", "PNG to PDF", toPdf, "png-to-pdf", "pngtopdf_icon.png",
             {"png", "image", "transparent", "convert", "pdf"}),
        tool("text_to_pdf", "Text to PDF", toPdf, "text-to-pdf", "txttopdf_icon.png",
             {"text", "txt", "plain text", "convert", "pdf"}),
        tool("ppt_to_pdf", "PPT to PDF", toPdf, "ppt-to-pdf", "ppttopdf_icon.png",
             {"ppt", "pptx", "powerpoint", "presentation", "slides", "convert", "pdf"}),
        tool("pdf_to_img", "PDF to Image", fromPdf, "pdf-to-image", "pdftoimg_icon.png",
             {"pdf", "image", "img", "photo", "extract", "convert"}),
        tool("pdf_to_word", "PDF to Word", fromPdf, "pdf-to-word", "pdftoword_icon.png",
             {"pdf", "word", "doc", "docx", "editable", "convert"}),
        tool("pdf_to_excel", "PDF to Excel", fromPdf, "pdf-to-excel", "pdftoexcel_icon.png",
             {"pdf", "excel", "xls", "xlsx", "spreadsheet", "table", "convert"}),
        tool("pdf_to_jpg", "PDF to JPG", fromPdf, "pdf-to-jpg", "pdftojpg_icon.png",
             {"pdf", "jpg", "jpeg", "image", "convert"}),
        tool("pdf_to_png", "PDF to PNG", fromPdf, "pdf-to-png", "pdftopng_icon.png",
             {"pdf", "png", "image", "transparent", "convert"}),
        tool("pdf_to_text", "PDF to Text", fromPdf, "pdf-to-text", "pdftotxt_icon.png",
             {"pdf", "text", "txt", "extract", "ocr", "convert"}),
        tool("pdf_to_ppt", "PDF to PPT", fromPdf, "pdf-to-ppt", "pdftoppt_icon.png",
             {"pdf", "ppt", "pptx", "powerpoint", "presentation", "slides", "convert"}),
        tool("word_to_jpg", "Word to JPG", others, "word-to-jpg", "wordtojpg_icon.png",
             {"word", "jpg", "jpeg", "image", "convert"}),
        tool("word_to_png", "Word to PNG", others, "word-to-png", "wordtopng_icon.png",
             {"word", "png", "image", "convert"}),
        tool("img_to_word", "Image to Word", others, "img-to-word", "imgtoword_icon.png",
             {"image", "img", "word", "doc", "ocr", "convert"}),
        tool("img_to_ppt", "Image to PPT", others, "img-to-ppt", "imgtoppt_icon.png",
             {"image", "img", "ppt", "powerpoint", "slides", "convert"}),
        tool("img_to_excel", "Image to Excel", others, "img-to-excel", "imgtoexcel_icon.png",
             {"image", "img", "excel", "spreadsheet", "table", "convert"}),
        tool("img_to_text", "Image to Text", others, "img-to-text", "imgtotxt_icon.png",
             {"image", "img", "text", "ocr", "extract", "convert"}),
        tool("edit_pdf", "Edit PDF", editSign, "pdf-edit", "edit_icon.png",
             {"edit", "modify", "annotate", "text", "pdf"}),
        tool("crop_pdf", "Crop PDF", editSign, "pdf-crop", "crop_icon.png", {"crop", "trim", "cut", "resize", "pdf"}),
        tool("sign_pdf", "Sign PDF", editSign, "pdf-sign", "sign_icon.png",
             {"sign", "signature", "digital signature", "e-sign", "pdf"}),
        tool("rotate_pdf", "Rotate PDF", editSign, "pdf-rotate", "rotate_icon.png",
             {"rotate", "turn", "orientation", "landscape", "portrait", "pdf"}),
    };
}

} // namespace

const QVector<SearchItem> &SearchRegistry::items()
{
    static const QVector<SearchItem> list = buildItems();
    return list;
}

int SearchRegistry::score(const SearchItem &item, const QString &query)
{
    if (query.size() < minimumQueryLength)
        return 0;
    const QString q = query.toLower().trimmed();
    static const QRegularExpression whitespace(QStringLiteral("\\s+"));
    const QStringList tokens = q.split(whitespace, Qt::SkipEmptyParts);

    const QString t = item.title.toLower();
    const QString c = item.category.toLower();
    // An all-blank query trims to "", which every title starts with.
    int total = t == q ? 100 : t.startsWith(q) ? 80 : t.contains(q) ? 60 : 0;
    for (const QString &token : tokens) {
        if (t.contains(token))
            total += 30;
        if (c.contains(token))
            total += 10;
        for (const QString &keyword : item.keywords) {
            if (keyword.contains(token) || token.contains(keyword))
                total += 20;
        }
    }
    return total;
}

QVector<SearchItem> SearchRegistry::search(const QString &query)
{
    if (query.size() < minimumQueryLength)
        return {};
    struct Scored {
        int score;
        const SearchItem *item;
    };
    QVector<Scored> kept;
    for (const SearchItem &item : items()) {
        const int s = score(item, query);
        if (s > 0)
            kept.append({s, &item});
    }
    std::stable_sort(kept.begin(), kept.end(), [](const Scored &a, const Scored &b) { return a.score > b.score; });
    QVector<SearchItem> result;
    result.reserve(kept.size());
    for (const Scored &s : kept)
        result.append(*s.item);
    return result;
}
