/*
 * Builds a .docx by appending finished WordprocessingML to m_body, so the order of the add calls
 * is the order in the document. Things that live in other parts are gathered on the side: pictures
 * in m_images, the first numbers of numbered lists in m_listStarts, header and footer in
 * m_running. finish() then writes those parts, wraps the body and zips it all. Ids tie the two
 * stages together: picture numbers, list numbers and style names written into the body must match
 * what finish() and its helpers generate.
 */
#include "server/ooxml/docx_writer.h"

#include "server/ooxml/font_families.h"

#include <algorithm>

namespace {

// An inch is 914400 EMU or 72 points, which gives 12700 EMU to the point.
constexpr qint64 emuPerPoint = 12700;
// One inch. finish() writes the same margin as 1440 twips, so the two must change together or
// tables and pictures no longer fit the text area.
constexpr double marginPoints = 72.0;

constexpr int bulletList = 1; // the numbering instance every bulleted list shares

// A twip is a twentieth of a point: 72 points give 1440, 10.53 points give 211 after rounding.
QByteArray twips(double points)
{
    return QByteArray::number(qRound(points * 20));
}

QByteArray runXml(const TextRun &run, bool inHeading)
{
    // The schema fixes the order of these properties: fonts, bold, italic, then the sizes. A new
    // one has to go in its proper place.
    QByteArray properties;
    const QString family = documentFontFamily(run.fontFamily);
    if (!family.isEmpty()) {
        const QByteArray name = xmlText(family);
        properties += "<w:rFonts w:ascii=\"" + name + "\" w:hAnsi=\"" + name + "\" w:cs=\"" + name + "\"/>";
    }
    // Heading1 to Heading6 are bold by style, so a run that is not bold inside a heading must
    // switch it off; leaving the tag out would inherit the bold.
    if (run.bold)
        properties += "<w:b/>";
    else if (inHeading)
        properties += "<w:b w:val=\"0\"/>";
    if (run.italic)
        properties += "<w:i/>";
    if (run.fontSize > 0) {
        // Word counts font sizes in half-points: 10.5 points become 21. The clamp keeps the value
        // between 1 and 1638 points. A size of 0 or less writes nothing, and the paragraph's style
        // decides.
        const QByteArray halfPoints = QByteArray::number(std::clamp(qRound(run.fontSize * 2), 2, 3276));
        properties += "<w:sz w:val=\"" + halfPoints + "\"/><w:szCs w:val=\"" + halfPoints + "\"/>";
    }
    // Without xml:space="preserve" a reader may drop spaces at the edges of a run, and words split
    // over two runs, such as "Hello " and "world", would join up.
    return "<w:r>" + (properties.isEmpty() ? QByteArray() : "<w:rPr>" + properties + "</w:rPr>")
           + "<w:t xml:space=\"preserve\">" + xmlText(run.text) + "</w:t></w:r>";
}

// The size is in half-points, so 32 means 16 points. Outline levels count from 0, hence level - 1:
// Heading1 has outline level 0. keepNext holds a heading on the same page as the paragraph after
// it.
QByteArray headingStyle(int level, int halfPoints)
{
    const QByteArray n = QByteArray::number(level);
    return "<w:style w:type=\"paragraph\" w:styleId=\"Heading" + n + "\"><w:name w:val=\"heading " + n
           + "\"/><w:basedOn w:val=\"Normal\"/><w:next w:val=\"Normal\"/><w:qFormat/><w:pPr><w:keepNext/>"
             "<w:spacing w:before=\"240\" w:after=\"120\"/><w:outlineLvl w:val=\""
           + QByteArray::number(level - 1) + "\"/></w:pPr><w:rPr><w:b/><w:sz w:val=\"" + QByteArray::number(halfPoints)
           + "\"/></w:rPr></w:style>";
}

// The style ids here are the ones the body refers to: Title, Heading1 to Heading6 and
// ListParagraph from addParagraph(), TableGrid from addTable(). Renaming one on one side only
// makes the text fall back to the default look. Sizes are half-points, so the default of 22 is 11
// points.
QByteArray styles()
{
    // Only the tail of an element: each use below supplies the opening, such as "<w:top". Border
    // widths are in eighths of a point, so 4 is half a point.
    const QByteArray border = " w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>";
    return QByteArray(xmlHeader)
           + "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
             "<w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val=\"22\"/><w:szCs w:val=\"22\"/></w:rPr>"
             "</w:rPrDefault><w:pPrDefault><w:pPr><w:spacing w:after=\"120\"/></w:pPr></w:pPrDefault>"
             "</w:docDefaults><w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\">"
             "<w:name w:val=\"Normal\"/><w:qFormat/></w:style>"
           + "<w:style w:type=\"paragraph\" w:styleId=\"Title\"><w:name w:val=\"Title\"/><w:basedOn "
             "w:val=\"Normal\"/><w:next w:val=\"Normal\"/><w:qFormat/><w:pPr><w:spacing w:after=\"240\"/>"
             "</w:pPr><w:rPr><w:sz w:val=\"48\"/></w:rPr></w:style>"
           + headingStyle(1, 32) + headingStyle(2, 28) + headingStyle(3, 24) + headingStyle(4, 22) + headingStyle(5, 22)
           + headingStyle(6, 22)
           + "<w:style w:type=\"paragraph\" w:styleId=\"ListParagraph\"><w:name w:val=\"List Paragraph\"/>"
             "<w:basedOn w:val=\"Normal\"/><w:qFormat/><w:pPr><w:spacing w:after=\"0\"/>"
             "<w:ind w:left=\"720\"/></w:pPr></w:style>"
             "<w:style w:type=\"table\" w:styleId=\"TableGrid\"><w:name w:val=\"Table Grid\"/><w:tblPr>"
             "<w:tblBorders><w:top"
           + border + "<w:left" + border + "<w:bottom" + border + "<w:right" + border + "<w:insideH" + border
           + "<w:insideV" + border
           + "</w:tblBorders><w:tblCellMar><w:left w:w=\"108\" w:type=\"dxa\"/>"
             "<w:right w:w=\"108\" w:type=\"dxa\"/></w:tblCellMar></w:tblPr></w:style></w:styles>";
}

// The nine levels of a list, each indented a little further.
QByteArray listLevels(bool bullets)
{
    // The three signs repeat with depth, so the fourth level shows the first one again. Their
    // bytes go into the XML as they are, which needs string literals compiled as UTF-8.
    static const char *const bulletTexts[] = {"\u2022", "\u25E6", "\u25AA"};
    QByteArray out;
    // Levels 0 to 8 match the range addParagraph() clamps a list level to.
    for (int level = 0; level < 9; ++level) {
        // In a numbered list "%1." is a placeholder that Word fills with the current number of the
        // first level; level 2 here gets "%3.", its own counter alone and not "1.2.3.".
        const QByteArray text =
            bullets ? QByteArray(bulletTexts[level % 3]) : "%" + QByteArray::number(level + 1) + '.';
        // Each level moves 720 twips, half an inch, further in: level 0 sits at 720, level 8 at
        // 6480. The hanging 360 puts the bullet or number a quarter inch left of the text.
        out += "<w:lvl w:ilvl=\"" + QByteArray::number(level) + "\"><w:start w:val=\"1\"/><w:numFmt w:val=\""
               + (bullets ? "bullet" : "decimal") + "\"/><w:lvlText w:val=\"" + text
               + "\"/><w:lvlJc w:val=\"left\"/><w:pPr><w:ind w:left=\"" + QByteArray::number(720 * (level + 1))
               + "\" w:hanging=\"360\"/></w:pPr></w:lvl>";
    }
    return out;
}

// Two abstract definitions, 0 for bullets and 1 for numbers, are shared by all lists. Bulleted
// lists use the single instance 1; each numbered list has an instance of its own, because items of
// one instance count on from each other. The schema wants every abstractNum before the first num.
QByteArray numbering(const QList<int> &listStarts)
{
    QByteArray xml = QByteArray(xmlHeader)
                     + "<w:numbering xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                       "<w:abstractNum w:abstractNumId=\"0\"><w:multiLevelType w:val=\"hybridMultilevel\"/>"
                     + listLevels(true)
                     + "</w:abstractNum><w:abstractNum w:abstractNumId=\"1\"><w:multiLevelType "
                       "w:val=\"hybridMultilevel\"/>"
                     + listLevels(false)
                     + "</w:abstractNum><w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>";
    for (qsizetype i = 0; i < listStarts.size(); ++i) {
        // Starts of 1 and 5 become instance 2 starting at 1 and instance 3 starting at 5. The id
        // must equal what addParagraph() computes after its append, bulletList plus the list's
        // position counted from 1. Only level 0 gets the override; deeper levels start at 1.
        xml += "<w:num w:numId=\"" + QByteArray::number(bulletList + 1 + i)
               + "\"><w:abstractNumId w:val=\"1\"/><w:lvlOverride w:ilvl=\"0\"><w:startOverride w:val=\""
               + QByteArray::number(listStarts[i]) + "\"/></w:lvlOverride></w:num>";
    }
    return xml + "</w:numbering>";
}

// A header or footer part holding `lines`, a paragraph each.
QByteArray runningPart(const char *element, const QList<RunningLine> &lines)
{
    // An empty piece gives no run at all, for instance when the page number stands at the very
    // start or end of the line.
    const auto text = [](const QString &part) {
        return part.isEmpty() ? QByteArray() : "<w:r><w:t xml:space=\"preserve\">" + xmlText(part) + "</w:t></w:r>";
    };
    QByteArray paragraphs;
    for (const RunningLine &line : lines) {
        const char *align = line.align == RunningLine::Align::centre  ? "center"
                            : line.align == RunningLine::Align::right ? "right"
                                                                      : "left";
        // A negative pageNumberAt means there is no page number. Otherwise the field is inserted
        // at that position and no character is replaced: "- -" with 2 gives "- ", the field, then
        // "-". The 1 inside the field is only the stored result, shown until Word works out the
        // real page.
        const QByteArray content = line.pageNumberAt < 0
                                       ? text(line.text)
                                       : text(line.text.left(line.pageNumberAt))
                                             + "<w:fldSimple w:instr=\" PAGE \"><w:r><w:t>1</w:t></w:r>"
                                               "</w:fldSimple>"
                                             + text(line.text.mid(line.pageNumberAt));
        paragraphs += "<w:p><w:pPr><w:jc w:val=\"" + QByteArray(align) + "\"/></w:pPr>" + content + "</w:p>";
    }
    // The element is "hdr" or "ftr". Word expects at least one paragraph inside, which holds
    // because finish() calls this only for lines that are not empty.
    return QByteArray(xmlHeader) + "<w:" + element
           + " xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">" + paragraphs
           + "</w:" + element + ">";
}

} // namespace

// A page with a side shorter than 144 points, less than its two one-inch margins, is replaced by
// A4.
DocxWriter::DocxWriter(QSizeF pagePoints)
    : m_page(pagePoints.width() >= 144 && pagePoints.height() >= 144 ? pagePoints : QSizeF(595.3, 841.9))
{}

void DocxWriter::addParagraph(const QString &text)
{
    // Any text between list items ends the list, so a numbered item after it starts a new one.
    m_currentList = 0;
    m_endsWithTable = false;
    m_body += "<w:p><w:r><w:t xml:space=\"preserve\">" + xmlText(text) + "</w:t></w:r></w:p>";
}

// Tables go to addTable(). For the rest the paragraph properties are collected in the order the
// schema asks for: style, numbering, indent, alignment.
void DocxWriter::addParagraph(const PageParagraph &paragraph)
{
    using Kind = PageParagraph::Kind;
    if (paragraph.kind == Kind::table) {
        addTable(paragraph.rows);
        // addTable() leaves the list state alone, so the list is ended here, even when the table
        // has no columns and writes nothing.
        m_currentList = 0;
        return;
    }
    QByteArray properties;
    // Level 0 is the document's title. Other levels are clamped to the six styles that exist, so 9
    // becomes Heading6.
    if (paragraph.kind == Kind::heading)
        properties +=
            paragraph.headingLevel == 0
                ? QByteArray("<w:pStyle w:val=\"Title\"/>")
                : "<w:pStyle w:val=\"Heading" + QByteArray::number(std::clamp(paragraph.headingLevel, 1, 6)) + "\"/>";
    // m_currentList carries the list from one item to the next; values above bulletList stand for
    // a numbered list.
    if (paragraph.kind == Kind::listItem) {
        if (!paragraph.numbered) {
            m_currentList = bulletList;
        } else if (m_currentList <= bulletList) {
            // Reached when the previous paragraph was not in a numbered list. Items 3 and 4 after
            // plain text: the first stores start 3 and gets id 2, the second finds id 2 and keeps
            // it, so Word counts it as 4 and its own number is not used. A bulleted item in
            // between sets the id back to 1, and the next numbered item opens a new list at its
            // own number. Numbers below 1 start at 1.
            m_listStarts.append(std::max(paragraph.number, 1));
            m_currentList = bulletList + int(m_listStarts.size());
        }
        properties += "<w:pStyle w:val=\"ListParagraph\"/><w:numPr><w:ilvl w:val=\""
                      + QByteArray::number(std::clamp(paragraph.listLevel, 0, 8)) + "\"/><w:numId w:val=\""
                      + QByteArray::number(m_currentList) + "\"/></w:numPr>";
    } else {
        m_currentList = 0;
    }
    // Only one indent is written, and a left indent wins over a first-line one. It overrides the
    // indent of the style or list level. A negative first line hangs: -18 points give left 360 and
    // hanging 360, so the first line starts at the margin and the others 18 points in.
    if (paragraph.leftIndent > 0)
        properties += "<w:ind w:left=\"" + twips(paragraph.leftIndent) + "\"/>";
    else if (paragraph.firstLineIndent > 0)
        properties += "<w:ind w:firstLine=\"" + twips(paragraph.firstLineIndent) + "\"/>";
    else if (paragraph.firstLineIndent < 0)
        properties += "<w:ind w:left=\"" + twips(-paragraph.firstLineIndent) + "\" w:hanging=\""
                      + twips(-paragraph.firstLineIndent) + "\"/>";
    // Left is the default and needs no tag.
    if (paragraph.align != PageParagraph::Align::left)
        properties +=
            paragraph.align == PageParagraph::Align::centre ? "<w:jc w:val=\"center\"/>" : "<w:jc w:val=\"right\"/>";
    QByteArray runs;
    for (const TextRun &run : paragraph.runs)
        runs += runXml(run, paragraph.kind == Kind::heading);
    // A paragraph without runs is still written and shows as an empty line.
    m_body += "<w:p>" + (properties.isEmpty() ? QByteArray() : "<w:pPr>" + properties + "</w:pPr>") + runs + "</w:p>";
    m_endsWithTable = false;
}

void DocxWriter::addTable(const QList<QStringList> &rows)
{
    // The widest row sets the number of columns. With no rows, or only empty ones, nothing is
    // written and m_endsWithTable stays as it was.
    qsizetype columns = 0;
    for (const QStringList &row : rows)
        columns = std::max(columns, row.size());
    if (columns == 0)
        return;
    // All columns share the text width equally: on A4, 595.3 - 144 leaves 451.3 points, so three
    // columns get 3009 twips each.
    const QByteArray width = twips((m_page.width() - 2 * marginPoints) / double(columns));
    m_body += "<w:tbl><w:tblPr><w:tblStyle w:val=\"TableGrid\"/><w:tblW w:w=\"0\" w:type=\"auto\"/>"
              "<w:tblLook w:val=\"04A0\" w:firstRow=\"1\" w:lastRow=\"0\" w:firstColumn=\"1\" "
              "w:lastColumn=\"0\" w:noHBand=\"0\" w:noVBand=\"1\"/></w:tblPr><w:tblGrid>";
    for (qsizetype c = 0; c < columns; ++c)
        m_body += "<w:gridCol w:w=\"" + width + "\"/>";
    m_body += "</w:tblGrid>";
    for (const QStringList &row : rows) {
        m_body += "<w:tr>";
        for (qsizetype c = 0; c < columns; ++c) {
            // Rows shorter than the widest are filled up with empty cells, so that every row
            // matches the grid.
            const QString text = c < row.size() ? row[c] : QString();
            // A cell must hold a paragraph, so one is written even when there is no text; Word
            // rejects a cell without it.
            m_body += "<w:tc><w:tcPr><w:tcW w:w=\"" + width
                      + "\" w:type=\"dxa\"/></w:tcPr><w:p><w:pPr>"
                        "<w:spacing w:after=\"0\"/></w:pPr>"
                      + (text.isEmpty() ? QByteArray() : runXml({text}, false)) + "</w:p></w:tc>";
        }
        m_body += "</w:tr>";
    }
    m_body += "</w:tbl>";
    // finish() reads this to put an empty paragraph after a table that ends the body. Every other
    // method that appends content clears it.
    m_endsWithTable = true;
}

// The break sits in a paragraph of its own and ends a running list.
void DocxWriter::addPageBreak()
{
    m_currentList = 0;
    m_endsWithTable = false;
    m_body += "<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>";
}

void DocxWriter::addPicture(const EmbeddedImage &image)
{
    m_currentList = 0;
    m_endsWithTable = false;
    m_images.append(image);
    // Counts from 1, after the append. finish() builds the same number from the picture's index,
    // and rIdImage1 in the body finds its file only as long as both agree.
    const int n = int(m_images.size());
    // At 96 pixels per inch, shrunk to fit the text area.
    const double availableWidth = m_page.width() - 2 * marginPoints;
    // The height keeps back 24 points more than the margins.
    const double availableHeight = m_page.height() - 2 * marginPoints - 24;
    double width = image.width * 0.75;
    double height = image.height * 0.75;
    // One factor for both sides keeps the proportions, and the 1.0 stops small pictures from being
    // enlarged. An image of 1200 by 600 pixels is 900 by 450 points; on A4 the width limits it to
    // a factor of about 0.50, giving about 451 by 226 points. The inner max avoids dividing by
    // zero for an image without size.
    const double scale =
        std::min({1.0, availableWidth / std::max(width, 1.0), availableHeight / std::max(height, 1.0)});
    // The size is written twice below, for the frame and for the picture in it; both take the same
    // values so that the picture is not distorted.
    const QByteArray cx = QByteArray::number(qint64(width * scale * emuPerPoint));
    const QByteArray cy = QByteArray::number(qint64(height * scale * emuPerPoint));
    const QByteArray id = QByteArray::number(n);
    m_body += "<w:p><w:r><w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\">"
              "<wp:extent cx=\""
              + cx + "\" cy=\"" + cy
              + "\"/>"
                "<wp:docPr id=\""
              + id + "\" name=\"Picture " + id
              + "\"/>"
                "<wp:cNvGraphicFramePr><a:graphicFrameLocks noChangeAspect=\"1\"/></wp:cNvGraphicFramePr>"
                "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
                "<pic:pic><pic:nvPicPr><pic:cNvPr id=\""
              + id + "\" name=\"image" + id
              + "\"/><pic:cNvPicPr/></pic:nvPicPr>"
                "<pic:blipFill><a:blip r:embed=\"rIdImage"
              + id
              + "\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill>"
                "<pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\""
              + cx + "\" cy=\"" + cy
              + "\"/></a:xfrm>"
                "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic>"
                "</a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>";
}

QByteArray DocxWriter::finish() const
{
    // Changes no member, so it can be called again or after more content was added. The content
    // types must agree with the parts added further down: header and footer are declared under the
    // same conditions as they are written.
    OoxmlPackage package;
    package.add(
        QStringLiteral("[Content_Types].xml"),
        QByteArray(xmlHeader)
            + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
              "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
              "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
              "<Default Extension=\"png\" ContentType=\"image/png\"/>"
              "<Default Extension=\"jpeg\" ContentType=\"image/jpeg\"/>"
              "<Override PartName=\"/word/document.xml\" "
              "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
              "<Override PartName=\"/word/styles.xml\" "
              "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
              "<Override PartName=\"/word/numbering.xml\" "
              "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.numbering+xml\"/>"
            + (m_running.header.isEmpty()
                   ? QByteArray()
                   : "<Override PartName=\"/word/header1.xml\" "
                     "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml\"/>")
            + (m_running.footer.isEmpty()
                   ? QByteArray()
                   : "<Override PartName=\"/word/footer1.xml\" "
                     "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.footer+xml\"/>")
            + "</Types>");
    package.add(QStringLiteral("_rels/.rels"),
                QByteArray(xmlHeader)
                    + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                      "<Relationship Id=\"rId1\" "
                      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
                      "Target=\"word/document.xml\"/>"
                      "</Relationships>");
    // Relationships of document.xml, with targets relative to the word directory. Pictures, header
    // and footer are looked up by these ids; styles and numbering are found by their type.
    QByteArray rels = QByteArray(xmlHeader)
                      + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                        "<Relationship Id=\"rIdStyles\" "
                        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
                        "Target=\"styles.xml\"/><Relationship Id=\"rIdNumbering\" "
                        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/numbering\" "
                        "Target=\"numbering.xml\"/>";
    for (qsizetype i = 0; i < m_images.size(); ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        // The extension has to be png or jpeg, the only picture types declared in
        // [Content_Types].xml.
        const QByteArray name = "image" + n + '.' + m_images[i].extension.toLatin1();
        rels +=
            "<Relationship Id=\"rIdImage" + n
            + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" Target=\"media/"
            + name + "\"/>";
        package.add(QStringLiteral("word/media/") + QString::fromLatin1(name), m_images[i].bytes);
    }
    // Goes at the start of the section properties, where the schema wants header and footer
    // references, ahead of the page size.
    QByteArray references;
    if (!m_running.header.isEmpty()) {
        rels += "<Relationship Id=\"rIdHeader\" "
                "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/header\" "
                "Target=\"header1.xml\"/>";
        package.add(QStringLiteral("word/header1.xml"), runningPart("hdr", m_running.header));
        references += "<w:headerReference w:type=\"default\" r:id=\"rIdHeader\"/>";
    }
    if (!m_running.footer.isEmpty()) {
        rels += "<Relationship Id=\"rIdFooter\" "
                "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/footer\" "
                "Target=\"footer1.xml\"/>";
        package.add(QStringLiteral("word/footer1.xml"), runningPart("ftr", m_running.footer));
        references += "<w:footerReference w:type=\"default\" r:id=\"rIdFooter\"/>";
    }
    rels += "</Relationships>";
    package.add(QStringLiteral("word/_rels/document.xml.rels"), rels);
    package.add(QStringLiteral("word/styles.xml"), styles());
    package.add(QStringLiteral("word/numbering.xml"), numbering(m_listStarts));

    // Page size in twips: A4 gives 11906 by 16838.
    const QByteArray width = QByteArray::number(qRound(m_page.width() * 20));
    const QByteArray height = QByteArray::number(qRound(m_page.height() * 20));
    // Word needs a paragraph between a table and the end of the body, hence the extra one. The
    // section properties come last and apply to the whole document. For a landscape page the width
    // is already the larger side; the orient attribute only states it.
    QByteArray document = QByteArray(xmlHeader)
                          + "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\""
                            " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
                            " xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\""
                            " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
                            " xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><w:body>"
                          + m_body + (m_endsWithTable ? "<w:p/>" : "") + "<w:sectPr>" + references + "<w:pgSz w:w=\""
                          + width + "\" w:h=\"" + height + "\""
                          + (m_page.width() > m_page.height() ? " w:orient=\"landscape\"" : "")
                          + "/><w:pgMar w:top=\"1440\" w:right=\"1440\" w:bottom=\"1440\" w:left=\"1440\" "
                            "w:header=\"720\" w:footer=\"720\" w:gutter=\"0\"/>"
                            "</w:sectPr></w:body></w:document>";
    package.add(QStringLiteral("word/document.xml"), document);
    // Throws HttpError 500 when the archive cannot be written.
    return package.finish();
}
