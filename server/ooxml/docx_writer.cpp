#include "server/ooxml/docx_writer.h"

#include <algorithm>

namespace {

constexpr qint64 emuPerPoint = 12700;
constexpr double marginPoints = 72.0;

} // namespace

DocxWriter::DocxWriter(QSizeF pagePoints)
    : m_page(pagePoints.width() >= 144 && pagePoints.height() >= 144 ? pagePoints : QSizeF(595.3, 841.9))
{}

void DocxWriter::addParagraph(const QString &text)
{
    m_body += "<w:p><w:r><w:t xml:space=\"preserve\">" + xmlText(text) + "</w:t></w:r></w:p>";
}

void DocxWriter::addPageBreak()
{
    m_body += "<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>";
}

void DocxWriter::addPicture(const EmbeddedImage &image)
{
    m_images.append(image);
    const int n = int(m_images.size());
    // At 96 pixels per inch, shrunk to fit the text area.
    const double availableWidth = m_page.width() - 2 * marginPoints;
    const double availableHeight = m_page.height() - 2 * marginPoints - 24;
    double width = image.width * 0.75;
    double height = image.height * 0.75;
    const double scale =
        std::min({1.0, availableWidth / std::max(width, 1.0), availableHeight / std::max(height, 1.0)});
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
              "</Types>");
    package.add(QStringLiteral("_rels/.rels"),
                QByteArray(xmlHeader)
                    + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                      "<Relationship Id=\"rId1\" "
                      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
                      "Target=\"word/document.xml\"/>"
                      "</Relationships>");
    QByteArray rels = QByteArray(xmlHeader)
                      + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (qsizetype i = 0; i < m_images.size(); ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        const QByteArray name = "image" + n + '.' + m_images[i].extension.toLatin1();
        rels +=
            "<Relationship Id=\"rIdImage" + n
            + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" Target=\"media/"
            + name + "\"/>";
        package.add(QStringLiteral("word/media/") + QString::fromLatin1(name), m_images[i].bytes);
    }
    rels += "</Relationships>";
    package.add(QStringLiteral("word/_rels/document.xml.rels"), rels);

    const QByteArray width = QByteArray::number(qRound(m_page.width() * 20));
    const QByteArray height = QByteArray::number(qRound(m_page.height() * 20));
    QByteArray document = QByteArray(xmlHeader)
                          + "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\""
                            " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
                            " xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\""
                            " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
                            " xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><w:body>"
                          + m_body + "<w:sectPr><w:pgSz w:w=\"" + width + "\" w:h=\"" + height + "\""
                          + (m_page.width() > m_page.height() ? " w:orient=\"landscape\"" : "")
                          + "/><w:pgMar w:top=\"1440\" w:right=\"1440\" w:bottom=\"1440\" w:left=\"1440\" "
                            "w:header=\"720\" w:footer=\"720\" w:gutter=\"0\"/>"
                            "</w:sectPr></w:body></w:document>";
    package.add(QStringLiteral("word/document.xml"), document);
    return package.finish();
}
