/*
 * Builds a workbook in memory from tables of strings. Each table becomes finished worksheet XML as
 * soon as it is added, and only its name and bytes are kept until the package is written.
 * Finishing then numbers the sheets from 1 and writes the content types, the sheet list and the
 * relationships in one loop, because a sheet can be opened only when all three agree on its
 * number.
 */
#include "server/ooxml/xlsx_writer.h"

#include <QRegularExpression>

#include <algorithm>

// Counts in letters without a zero digit, which is why 1 is taken off before each remainder and
// division. Column 27 starts as n = 28: 27 % 26 gives "B", then 27 / 26 leaves 1, which gives "A",
// so the name is "AB". Column 701 gives "ZZ". A column of -1 gives an empty name.
QString spreadsheetColumnName(int column)
{
    QString name;
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        name.prepend(QChar(u'A' + (n - 1) % 26));
    return name;
}

namespace {

// "-0.5" and "120" pass; "007", "1,234", "1e5" and ".5" stay text, as a number cell would change
// how they look. The integer part is held to 14 digits, so a 16-digit identifier stays text and
// keeps every digit.
bool isPlainNumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^-?(0|[1-9][0-9]{0,13})(\\.[0-9]{1,8})?$"));
    return number.match(text).hasMatch();
}

// Trimming follows the cut, since cutting at 31 can leave a space at the end. A name with nothing
// left becomes "Sheet".
QString sheetName(QString name, const QList<QString> &taken)
{
    static const QRegularExpression forbidden(QStringLiteral("[\\[\\]:*?/\\\\']"));
    name.replace(forbidden, QStringLiteral("_"));
    name = name.left(31).trimmed();
    if (name.isEmpty())
        name = QStringLiteral("Sheet");
    QString candidate = name;
    // Spreadsheet programs treat "Data" and "data" as the same sheet, hence the comparison without
    // case. The suffix must fit in the 31 characters too: for a full-length name " (2)" takes 4,
    // so 27 of the name remain.
    for (int n = 2; taken.contains(candidate, Qt::CaseInsensitive); ++n) {
        const QString suffix = QStringLiteral(" (%1)").arg(n);
        candidate = name.left(31 - suffix.size()) + suffix;
    }
    return candidate;
}

} // namespace

void XlsxWriter::addSheet(const QString &name, const QList<QStringList> &rows)
{
    // These names have already been through sheetName, so the new one is compared with what the
    // workbook will really contain.
    QList<QString> taken;
    for (const Sheet &sheet : m_sheets)
        taken.append(sheet.name);
    QByteArray xml = QByteArray(xmlHeader)
                     + "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
    // What a sheet can hold; anything beyond is dropped rather than making
    // a file that spreadsheet programs refuse.
    constexpr qsizetype maxRows = 1048576;
    // The last column written has index 16383, which spreadsheetColumnName turns into "XFD".
    constexpr qsizetype maxColumns = 16384;
    for (qsizetype r = 0; r < std::min(rows.size(), maxRows); ++r) {
        const QByteArray row = QByteArray::number(r + 1);
        xml += "<row r=\"" + row + "\">";
        for (qsizetype c = 0; c < std::min(rows[r].size(), maxColumns); ++c) {
            const QString &text = rows[r][c];
            // An empty cell can be left out because each cell carries its own reference: a first
            // row of "a", "", "b" is written as A1 and C1. An empty row still gets its row
            // element.
            if (text.isEmpty())
                continue;
            const QByteArray ref = spreadsheetColumnName(int(c)).toLatin1() + row;
            // Text is stored inside the cell, so the package needs no shared string table; the
            // preserve attribute keeps spaces at either end.
            if (isPlainNumber(text))
                xml += "<c r=\"" + ref + "\"><v>" + text.toLatin1() + "</v></c>";
            else
                xml += "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">" + xmlText(text)
                       + "</t></is></c>";
        }
        xml += "</row>";
    }
    xml += "</sheetData></worksheet>";
    m_sheets.append({sheetName(name, taken), xml});
}

QByteArray XlsxWriter::finish() const
{
    OoxmlPackage package;
    QByteArray types =
        QByteArray(xmlHeader)
        + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
          "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
          "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
          "<Override PartName=\"/xl/workbook.xml\" "
          "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
          "<Override PartName=\"/xl/styles.xml\" "
          "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>";
    QByteArray sheets;
    QByteArray rels = QByteArray(xmlHeader)
                      + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    // A workbook must have at least one sheet, so one without any gets a blank "Sheet1". The
    // member list is left as it is, since finishing is const.
    const QList<Sheet> list =
        m_sheets.isEmpty()
            ? QList<Sheet>{{QStringLiteral("Sheet1"), QByteArray(xmlHeader)
                                                          + "<worksheet "
                                                            "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/"
                                                            "2006/main\"><sheetData/></worksheet>"}}
            : m_sheets;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        types += "<Override PartName=\"/xl/worksheets/sheet" + n
                 + ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
        // The name goes through xmlText only here, because sheetName leaves characters such as &
        // in it and addSheet compares the names unescaped.
        sheets += "<sheet name=\"" + xmlText(list[i].name) + "\" sheetId=\"" + n + "\" r:id=\"rIdSheet" + n + "\"/>";
        rels += "<Relationship Id=\"rIdSheet" + n
                + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
                  "Target=\"worksheets/sheet"
                + n + ".xml\"/>";
        package.add(QStringLiteral("xl/worksheets/sheet%1.xml").arg(i + 1), list[i].xml);
    }
    types += "</Types>";
    // This id has a word where the sheets have a number after "rIdSheet", so it cannot collide
    // with theirs however many there are.
    rels += "<Relationship Id=\"rIdStyles\" "
            "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
            "Target=\"styles.xml\"/></Relationships>";
    package.add(QStringLiteral("[Content_Types].xml"), types);
    package.add(QStringLiteral("_rels/.rels"),
                QByteArray(xmlHeader)
                    + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                      "<Relationship Id=\"rId1\" "
                      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
                      "Target=\"xl/workbook.xml\"/>"
                      "</Relationships>");
    package.add(QStringLiteral("xl/workbook.xml"),
                QByteArray(xmlHeader)
                    + "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\""
                      " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
                    + sheets + "</sheets></workbook>");
    package.add(QStringLiteral("xl/_rels/workbook.xml.rels"), rels);
    package.add(
        QStringLiteral("xl/styles.xml"),
        QByteArray(xmlHeader)
            + "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
              "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
              "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill "
              "patternType=\"gray125\"/></fill></fills>"
              "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
              "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
              "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/></cellXfs>"
              "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
              "</styleSheet>");
    return package.finish();
}
