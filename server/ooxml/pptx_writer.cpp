/*
 * Turns slides collected in memory into the parts of a PresentationML package and has them zipped.
 * Adding a slide only stores it; the XML is built when the archive is asked for, in one pass that
 * writes each slide with its notes and then the parts they share: presentation, masters, layout
 * and themes. The small helpers above that pass return XML fragments as bytes, which it joins by
 * hand, so the order of the pieces is the order of the elements. Relationship ids come from list
 * positions, and some of the markup names them as fixed text, so those lists and the markup have
 * to change together.
 */
#include "server/ooxml/pptx_writer.h"

#include "server/ooxml/font_families.h"

#include <algorithm>
#include <vector>

namespace {

// An inch is 914400 EMU and 72 points, and 914400 / 72 = 12700.
constexpr qint64 emuPerPoint = 12700;

// Points as whole EMU, with the fraction cut off towards zero: 72 points give 914400, 0.5 gives
// 6350. The drawing attributes filled from it take integers.
QByteArray emu(double points)
{
    return QByteArray::number(qint64(points * emuPerPoint));
}

// Starts with a space because it is put straight after a root element's name, as in "<p:sld" +
// namespaces.
const char namespaces[] = " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
                          " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
                          " xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"";

// Leaves p:spTree open: whoever uses it appends the shapes and then closes the tree. The group
// itself takes shape id 1, so shapes placed inside must start at 2.
const char emptyTreeStart[] =
    "<p:spTree><p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>"
    "<p:grpSpPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"0\" cy=\"0\"/><a:chOff x=\"0\" y=\"0\"/>"
    "<a:chExt cx=\"0\" cy=\"0\"/></a:xfrm></p:grpSpPr>";

// Both masters carry this map from the roles (background, text, accents) to the theme's colours;
// the slides, notes and layout refer back to it with a:masterClrMapping.
const char colourMap[] =
    "<p:clrMap bg1=\"lt1\" tx1=\"dk1\" bg2=\"lt2\" tx2=\"dk2\" accent1=\"accent1\" accent2=\"accent2\""
    " accent3=\"accent3\" accent4=\"accent4\" accent5=\"accent5\" accent6=\"accent6\" hlink=\"hlink\" "
    "folHlink=\"folHlink\"/>";

// The position in the list is the id: the first item becomes rId1, the second rId2. Callers rely
// on this when they write an r:id or r:embed, so putting an item in the middle shifts the ids
// after it. Type and target go in unescaped, so they must need no escaping.
QByteArray relationships(const QList<std::pair<QByteArray, QByteArray>> &items)
{
    // (type suffix, target), numbered rId1...
    QByteArray xml = QByteArray(xmlHeader)
                     + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    int n = 0;
    for (const auto &[type, target] : items) {
        xml += "<Relationship Id=\"rId" + QByteArray::number(++n)
               + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/" + type
               + "\" Target=\"" + target + "\"/>";
    }
    return xml + "</Relationships>";
}

// A minimal theme, called once for each of its two parts, since the slide master and the notes
// master each refer to their own.
QByteArray theme()
{
    QByteArray colours;
    // The schema fixes the order of the colours. dk1 and lt1 come first and are written directly
    // below because they are system colours, so this list starts at dk2 and must keep its
    // sequence.
    const std::pair<const char *, const char *> scheme[] = {
        {"dk2", "44546A"},     {"lt2", "E7E6E6"},     {"accent1", "4472C4"}, {"accent2", "ED7D31"},
        {"accent3", "A5A5A5"}, {"accent4", "FFC000"}, {"accent5", "5B9BD5"}, {"accent6", "70AD47"},
        {"hlink", "0563C1"},   {"folHlink", "954F72"}};
    for (const auto &[name, rgb] : scheme)
        colours += QByteArray("<a:") + name + "><a:srgbClr val=\"" + rgb + "\"/></a:" + name + ">";
    // phClr stands for the colour of the shape that uses the style. The schema wants at least
    // three entries in each of the fill, line, effect and background lists, which is why the same
    // fragment is repeated three times in each.
    const QByteArray fill = "<a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill>";
    const QByteArray line = "<a:ln w=\"6350\"><a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill></a:ln>";
    const QByteArray effect = "<a:effectStyle><a:effectLst/></a:effectStyle>";
    const QByteArray font = "<a:latin typeface=\"Calibri\"/><a:ea typeface=\"\"/><a:cs typeface=\"\"/>";
    return QByteArray(xmlHeader)
           + "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
             "name=\"Office\"><a:themeElements>"
             "<a:clrScheme name=\"Office\"><a:dk1><a:sysClr val=\"windowText\" lastClr=\"000000\"/></a:dk1>"
             "<a:lt1><a:sysClr val=\"window\" lastClr=\"FFFFFF\"/></a:lt1>"
           + colours + "</a:clrScheme><a:fontScheme name=\"Office\"><a:majorFont>" + font
           + "</a:majorFont><a:minorFont>" + font
           + "</a:minorFont></a:fontScheme><a:fmtScheme name=\"Office\"><a:fillStyleLst>" + fill + fill + fill
           + "</a:fillStyleLst><a:lnStyleLst>" + line + line + line + "</a:lnStyleLst><a:effectStyleLst>" + effect
           + effect + effect + "</a:effectStyleLst><a:bgFillStyleLst>" + fill + fill + fill
           + "</a:bgFillStyleLst></a:fmtScheme></a:themeElements><a:objectDefaults/><a:extraClrSchemeLst/></a:theme>";
}

// One a:p for each line. The split keeps empty lines, so "a\n\nb" gives three paragraphs, and an
// empty text still gives one, which a text body needs to be valid. The run properties are inserted
// as they are and must already be XML.
QByteArray paragraphs(const QString &text, const QByteArray &runProperties)
{
    QByteArray xml;
    for (const QString &line : text.split(QLatin1Char('\n')))
        xml += "<a:p><a:r>" + runProperties + "<a:t>" + xmlText(line) + "</a:t></a:r></a:p>";
    return xml;
}

// Sizes are written in hundredths of a point, so 10.5 becomes 1050. The clamp keeps the result
// between 1 and 4000 points, the range the format allows, so a tiny or zero size cannot make the
// slide invalid.
QByteArray fontSize(double points)
{
    return QByteArray::number(std::clamp(qRound(points * 100), 100, 400000));
}

// One run of text with its own size, weight, slant and font. A size of zero or less counts as
// unknown and takes the fallback. Without a font family the a:rPr element closes itself and the
// theme's font applies; with one it has to stay open to hold a:latin, hence the two endings.
QByteArray runXml(const TextRun &run, double fallbackPoints)
{
    const QString family = documentFontFamily(run.fontFamily);
    const QByteArray typeface = family.isEmpty() ? QByteArray() : "<a:latin typeface=\"" + xmlText(family) + "\"/>";
    return "<a:r><a:rPr lang=\"en-US\" sz=\"" + fontSize(run.fontSize > 0 ? run.fontSize : fallbackPoints) + "\""
           + (run.bold ? " b=\"1\"" : "") + (run.italic ? " i=\"1\"" : "") + " dirty=\"0\""
           + (typeface.isEmpty() ? QByteArray("/>") : ">" + typeface + "</a:rPr>") + "<a:t>" + xmlText(run.text)
           + "</a:t></a:r>";
}

// Position and size for text boxes and pictures. A table's frame needs the same numbers in a
// p:xfrm element instead, so it writes them itself.
QByteArray frame(const QRectF &rect)
{
    return "<a:xfrm><a:off x=\"" + emu(rect.left()) + "\" y=\"" + emu(rect.top()) + "\"/><a:ext cx=\""
           + emu(rect.width()) + "\" cy=\"" + emu(rect.height()) + "\"/></a:xfrm>";
}

} // namespace

// Scales up as well as down. For content of 1000 x 500 in a frame of 720 x 540 the width decides:
// the size becomes 720 x 360, and the 180 points left over put it 90 below the frame's top.
QRectF fitCentred(QSizeF content, const QRectF &frame)
{
    // Without a positive width and height there is no ratio to keep, so the whole frame is used.
    if (content.isEmpty())
        return frame;
    const QSizeF size = content.scaled(frame.size(), Qt::KeepAspectRatio);
    return QRectF(frame.left() + (frame.width() - size.width()) / 2, frame.top() + (frame.height() - size.height()) / 2,
                  size.width(), size.height());
}

// Each side is clamped on its own, so an extreme shape loses its ratio: 720 x 20 becomes 720 x 72.
// Callers should therefore place content by slideSize(), not by the size they passed in.
PptxWriter::PptxWriter(QSizeF slidePoints)
    : m_size(std::clamp(slidePoints.width(), 72.0, 4032.0), std::clamp(slidePoints.height(), 72.0, 4032.0))
{}

// Slides keep the order in which they are added, and that order gives them their numbers in the
// package.
void PptxWriter::addSlide(const Slide &slide)
{
    m_slides.append(slide);
}

// Works on a local package and leaves the stored slides as they are.
QByteArray PptxWriter::finish() const
{
    OoxmlPackage package;
    // The Default entries go by file extension and cover the relationship parts and the pictures.
    // The other XML parts need an Override with their exact type, as plain application/xml would
    // not tell a slide from a master. The string stays open so that the loop can add two overrides
    // for each slide.
    QByteArray types =
        QByteArray(xmlHeader)
        + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
          "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
          "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
          "<Default Extension=\"png\" ContentType=\"image/png\"/>"
          "<Default Extension=\"jpeg\" ContentType=\"image/jpeg\"/>"
          "<Override PartName=\"/ppt/presentation.xml\" "
          "ContentType=\"application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml\"/>"
          "<Override PartName=\"/ppt/slideMasters/slideMaster1.xml\" "
          "ContentType=\"application/vnd.openxmlformats-officedocument.presentationml.slideMaster+xml\"/>"
          "<Override PartName=\"/ppt/slideLayouts/slideLayout1.xml\" "
          "ContentType=\"application/vnd.openxmlformats-officedocument.presentationml.slideLayout+xml\"/>"
          "<Override PartName=\"/ppt/notesMasters/notesMaster1.xml\" "
          "ContentType=\"application/vnd.openxmlformats-officedocument.presentationml.notesMaster+xml\"/>"
          "<Override PartName=\"/ppt/theme/theme1.xml\" "
          "ContentType=\"application/vnd.openxmlformats-officedocument.theme+xml\"/>"
          "<Override PartName=\"/ppt/theme/theme2.xml\" "
          "ContentType=\"application/vnd.openxmlformats-officedocument.theme+xml\"/>";

    // These three must stay first and in this order: presentation.xml below names the slide master
    // as rId1 and the notes master as rId3. Slides follow from rId4.
    QList<std::pair<QByteArray, QByteArray>> presentationRels{{"slideMaster", "slideMasters/slideMaster1.xml"},
                                                              {"theme", "theme/theme1.xml"},
                                                              {"notesMaster", "notesMasters/notesMaster1.xml"}};
    QByteArray slideIds;
    for (qsizetype i = 0; i < m_slides.size(); ++i) {
        const Slide &slide = m_slides[i];
        // The one-based number shared by the slide, its notes and its picture in their part names,
        // which keeps the names distinct and the references between them matching.
        const QByteArray n = QByteArray::number(i + 1);
        types +=
            "<Override PartName=\"/ppt/slides/slide" + n
            + ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.presentationml.slide+xml\"/>"
              "<Override PartName=\"/ppt/notesSlides/notesSlide"
            + n
            + ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.presentationml.notesSlide+xml\"/>";
        presentationRels.append({"slide", "slides/slide" + n + ".xml"});
        // Must come after the append, since the list's new size is then this slide's relationship
        // number: the first slide gets rId4 and the second rId5. Slide ids start at 256 because
        // the format reserves the smaller values.
        slideIds += "<p:sldId id=\"" + QByteArray::number(256 + i) + "\" r:id=\"rId"
                    + QByteArray::number(presentationRels.size()) + "\"/>";

        // The layout is rId1 and the notes are rId2, so a picture appended later is rId3, the id
        // its a:blip names.
        QList<std::pair<QByteArray, QByteArray>> rels{{"slideLayout", "../slideLayouts/slideLayout1.xml"},
                                                      {"notesSlide", "../notesSlides/notesSlide" + n + ".xml"}};
        QByteArray shapes;
        // Raised before each use, so the first shape gets id 2; id 1 belongs to the tree's own
        // group.
        int shapeId = 1;
        // The picture goes into the shapes before anything else because later shapes are drawn
        // over earlier ones. It is kept out of the sorting below, which could otherwise move it in
        // front of the text.
        if (!slide.picture.bytes.isEmpty()) {
            // The extension becomes part of the media name and has to match one of the Default
            // entries above, png or jpeg, for the part to have a content type.
            const QByteArray media = "image" + n + '.' + slide.picture.extension.toLatin1();
            package.add(QStringLiteral("ppt/media/") + QString::fromLatin1(media), slide.picture.bytes);
            rels.append({"image", "../media/" + media});
            const QByteArray id = QByteArray::number(++shapeId);
            shapes +=
                "<p:pic><p:nvPicPr><p:cNvPr id=\"" + id + "\" name=\"Picture " + id
                + "\"/><p:cNvPicPr><a:picLocks noChangeAspect=\"1\"/></p:cNvPicPr><p:nvPr/></p:nvPicPr>"
                  "<p:blipFill><a:blip r:embed=\"rId3\"/><a:stretch><a:fillRect/></a:stretch></p:blipFill><p:spPr>"
                + frame(slide.pictureRect) + "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></p:spPr></p:pic>";
        }
        // Text boxes and tables in reading order, top to bottom, whichever
        // kind they are: readers and screen readers take the shapes' order.
        std::vector<std::pair<double, QByteArray>> placed;
        // Each box becomes a text shape holding a single paragraph. Its XML is stored with the top
        // edge as sort key, as shapes are only joined once the tables are there too.
        for (const TextBox &box : slide.texts) {
            const QByteArray id = QByteArray::number(++shapeId);
            // The paragraph properties must come before the runs, so they start the string and the
            // runs are appended to it. buNone keeps a plain paragraph free of any marker.
            QByteArray paragraph = "<a:pPr marL=\"0\" indent=\"" + emu(box.firstLineIndent) + "\"><a:buNone/></a:pPr>";
            if (box.listNumber >= 0) {
                // The marker hangs left of the text, where the page had it.
                const QByteArray indent = emu(std::max(box.fontPoints * 1.5, 12.0));
                paragraph =
                    "<a:pPr marL=\"" + indent + "\" indent=\"-" + indent + "\">"
                    + (box.listNumber == 0 ? QByteArray("<a:buFont typeface=\"Arial\"/><a:buChar char=\"\u2022\"/>")
                                           : "<a:buAutoNum type=\"arabicPeriod\" startAt=\""
                                                 + QByteArray::number(box.listNumber) + "\"/>")
                    + "</a:pPr>";
            }
            for (const TextRun &run : box.runs)
                paragraph += runXml(run, box.fontPoints);
            // The insets are zero so that the text starts at the edge of the rectangle; the
            // format's default insets would shift it and narrow the lines.
            placed.emplace_back(box.rect.top(),
                                "<p:sp><p:nvSpPr><p:cNvPr id=\"" + id + "\" name=\"Text " + id
                                    + "\"/><p:cNvSpPr txBox=\"1\"/><p:nvPr/></p:nvSpPr><p:spPr>" + frame(box.rect)
                                    + "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom><a:noFill/></p:spPr><p:txBody>"
                                    + (box.oneLine ? "<a:bodyPr wrap=\"square\" lIns=\"0\" tIns=\"0\" rIns=\"0\" "
                                                     "bIns=\"0\"><a:spAutoFit/></a:bodyPr>"
                                                   : "<a:bodyPr wrap=\"square\" lIns=\"0\" tIns=\"0\" rIns=\"0\" "
                                                     "bIns=\"0\"><a:normAutofit/></a:bodyPr>")
                                    + "<a:lstStyle/><a:p>" + paragraph + "</a:p></p:txBody></p:sp>");
        }
        for (const Table &table : slide.tables) {
            const QByteArray id = QByteArray::number(++shapeId);
            // The longest row sets the number of columns, since the grid must have one for each
            // cell of a row. Shorter rows are filled up with empty cells below.
            qsizetype columns = 0;
            for (const QStringList &row : table.rows)
                columns = std::max(columns, row.size());
            // No rows, or only empty ones: the table is left out. Its shape id is then skipped,
            // which does no harm as ids need only be unique.
            if (columns == 0)
                continue;
            // The rows share the height equally: 100 points over four rows give 25 each.
            const QByteArray height = emu(table.rect.height() / double(std::max<qsizetype>(1, table.rows.size())));
            // Begins with the ">" that closes the opening tag, because it is joined to an
            // unfinished "<a:lnL" and its three siblings.
            const QByteArray border = "><a:noFill/>";
            QByteArray grid;
            for (qsizetype c = 0; c < columns; ++c) {
                // The given left edges count only when there is exactly one for each column; with
                // any other number the width is divided equally.
                const bool known = table.columnLefts.size() == columns;
                const double left =
                    known ? table.columnLefts[c] : table.rect.left() + table.rect.width() * double(c) / double(columns);
                // A column ends where the next begins, and the last at the table's right edge.
                // Lefts of 50, 120 and 200 with a right edge of 300 give widths of 70, 80 and 100.
                // Without usable lefts, three columns over 300 points get 100 each.
                const double right = known && c + 1 < columns ? table.columnLefts[c + 1]
                                     : known                  ? table.rect.right()
                                             : table.rect.left() + table.rect.width() * double(c + 1) / double(columns);
                // Edges that coincide or run backwards would give a zero or negative width, so a
                // column is at least 4 points wide.
                grid += "<a:gridCol w=\"" + emu(std::max(right - left, 4.0)) + "\"/>";
            }
            QByteArray rows;
            for (const QStringList &row : table.rows) {
                rows += "<a:tr h=\"" + height + "\">";
                for (qsizetype c = 0; c < columns; ++c) {
                    // A row shorter than the grid yields empty text for its missing cells, so each
                    // a:tr has as many cells as there are grid columns.
                    const QString text = c < row.size() ? row[c] : QString();
                    // An empty cell still states its font size through a:endParaRPr; otherwise the
                    // default size would apply and could make the row taller than planned. The
                    // side margins of 45720 EMU are 3.6 points.
                    rows += "<a:tc><a:txBody><a:bodyPr/><a:lstStyle/><a:p>"
                            + (text.isEmpty() ? "<a:endParaRPr lang=\"en-US\" sz=\"" + fontSize(table.fontPoints)
                                                    + "\" dirty=\"0\"/>"
                                              : runXml({text}, table.fontPoints))
                            + "</a:p></a:txBody><a:tcPr marL=\"45720\" marR=\"45720\" marT=\"0\" "
                              "marB=\"0\"><a:lnL"
                            + border + "</a:lnL><a:lnR" + border + "</a:lnR><a:lnT" + border + "</a:lnT><a:lnB" + border
                            + "</a:lnB><a:noFill/></a:tcPr></a:tc>";
                }
                rows += "</a:tr>";
            }
            // Stored under its top edge like the text boxes, so that both kinds can be sorted
            // together.
            placed.emplace_back(
                table.rect.top(),
                "<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=\"" + id + "\" name=\"Table " + id
                    + "\"/><p:cNvGraphicFramePr><a:graphicFrameLocks noGrp=\"1\"/></p:cNvGraphicFramePr><p:nvPr/>"
                      "</p:nvGraphicFramePr><p:xfrm><a:off x=\""
                    + emu(table.rect.left()) + "\" y=\"" + emu(table.rect.top()) + "\"/><a:ext cx=\""
                    + emu(table.rect.width()) + "\" cy=\"" + emu(table.rect.height())
                    + "\"/></p:xfrm><a:graphic><a:graphicData "
                      "uri=\"http://schemas.openxmlformats.org/drawingml/2006/table\"><a:tbl><a:tblPr firstRow=\"1\"/>"
                      "<a:tblGrid>"
                    + grid + "</a:tblGrid>" + rows + "</a:tbl></a:graphicData></a:graphic></p:graphicFrame>");
        }
        // Stable, so shapes with the same top keep the order they were added in: text boxes before
        // tables, and each kind in the slide's own order.
        std::stable_sort(placed.begin(), placed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        for (const auto &[top, xml] : placed)
            shapes += xml;
        package.add(QStringLiteral("ppt/slides/slide%1.xml").arg(i + 1),
                    QByteArray(xmlHeader) + "<p:sld" + namespaces + "><p:cSld>" + emptyTreeStart + shapes
                        + "</p:spTree></p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sld>");
        package.add(QStringLiteral("ppt/slides/_rels/slide%1.xml.rels").arg(i + 1), relationships(rels));

        package.add(
            QStringLiteral("ppt/notesSlides/notesSlide%1.xml").arg(i + 1),
            QByteArray(xmlHeader) + "<p:notes" + namespaces + "><p:cSld>" + emptyTreeStart
                + "<p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"Notes Placeholder 1\"/><p:cNvSpPr><a:spLocks "
                  "noGrp=\"1\"/></p:cNvSpPr>"
                  "<p:nvPr><p:ph type=\"body\" "
                  "idx=\"1\"/></p:nvPr></p:nvSpPr><p:spPr/><p:txBody><a:bodyPr/><a:lstStyle/>"
                + paragraphs(slide.notes, "<a:rPr lang=\"en-US\" dirty=\"0\"/>")
                + "</p:txBody></p:sp></p:spTree></p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:notes>");
        package.add(QStringLiteral("ppt/notesSlides/_rels/notesSlide%1.xml.rels").arg(i + 1),
                    relationships({{"notesMaster", "../notesMasters/notesMaster1.xml"},
                                   {"slide", "../slides/slide" + n + ".xml"}}));
    }
    // The list of types is complete only now that the slides have added theirs. The remaining
    // parts are fixed apart from the slide list and the slide size. Master and layout ids share
    // one number space starting at 2147483648, so the master takes that value and its layout the
    // next one.
    types += "</Types>";
    package.add(QStringLiteral("[Content_Types].xml"), types);
    package.add(QStringLiteral("_rels/.rels"), relationships({{"officeDocument", "ppt/presentation.xml"}}));
    package.add(QStringLiteral("ppt/presentation.xml"),
                QByteArray(xmlHeader) + "<p:presentation" + namespaces
                    + ">"
                      "<p:sldMasterIdLst><p:sldMasterId id=\"2147483648\" r:id=\"rId1\"/></p:sldMasterIdLst>"
                      "<p:notesMasterIdLst><p:notesMasterId r:id=\"rId3\"/></p:notesMasterIdLst>"
                      "<p:sldIdLst>"
                    + slideIds
                    + "</p:sldIdLst>"
                      "<p:sldSz cx=\""
                    + emu(m_size.width()) + "\" cy=\"" + emu(m_size.height())
                    + "\"/>"
                      "<p:notesSz cx=\"6858000\" cy=\"9144000\"/></p:presentation>");
    package.add(QStringLiteral("ppt/_rels/presentation.xml.rels"), relationships(presentationRels));
    package.add(
        QStringLiteral("ppt/slideMasters/slideMaster1.xml"),
        QByteArray(xmlHeader) + "<p:sldMaster" + namespaces + "><p:cSld>" + emptyTreeStart + "</p:spTree></p:cSld>"
            + colourMap
            + "<p:sldLayoutIdLst><p:sldLayoutId id=\"2147483649\" r:id=\"rId1\"/></p:sldLayoutIdLst></p:sldMaster>");
    package.add(QStringLiteral("ppt/slideMasters/_rels/slideMaster1.xml.rels"),
                relationships({{"slideLayout", "../slideLayouts/slideLayout1.xml"}, {"theme", "../theme/theme1.xml"}}));
    package.add(QStringLiteral("ppt/slideLayouts/slideLayout1.xml"),
                QByteArray(xmlHeader) + "<p:sldLayout" + namespaces
                    + " type=\"blank\" preserve=\"1\"><p:cSld name=\"Blank\">" + emptyTreeStart
                    + "</p:spTree></p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sldLayout>");
    package.add(QStringLiteral("ppt/slideLayouts/_rels/slideLayout1.xml.rels"),
                relationships({{"slideMaster", "../slideMasters/slideMaster1.xml"}}));
    package.add(QStringLiteral("ppt/notesMasters/notesMaster1.xml"),
                QByteArray(xmlHeader) + "<p:notesMaster" + namespaces + "><p:cSld>" + emptyTreeStart
                    + "<p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"Notes Placeholder 1\"/><p:cNvSpPr><a:spLocks "
                      "noGrp=\"1\"/></p:cNvSpPr>"
                      "<p:nvPr><p:ph type=\"body\" idx=\"1\"/></p:nvPr></p:nvSpPr><p:spPr><a:xfrm><a:off x=\"685800\" "
                      "y=\"4400550\"/>"
                      "<a:ext cx=\"5486400\" cy=\"3600450\"/></a:xfrm><a:prstGeom "
                      "prst=\"rect\"><a:avLst/></a:prstGeom></p:spPr>"
                      "<p:txBody><a:bodyPr/><a:lstStyle/><a:p><a:endParaRPr "
                      "lang=\"en-US\"/></a:p></p:txBody></p:sp></p:spTree></p:cSld>"
                    + colourMap + "</p:notesMaster>");
    package.add(QStringLiteral("ppt/notesMasters/_rels/notesMaster1.xml.rels"),
                relationships({{"theme", "../theme/theme2.xml"}}));
    package.add(QStringLiteral("ppt/theme/theme1.xml"), theme());
    package.add(QStringLiteral("ppt/theme/theme2.xml"), theme());
    // The archive is written only here, and an HttpError thrown while writing it passes on to the
    // caller.
    return package.finish();
}
