/*
 * Builds small PDFs from hand-written object bodies, and runs qpdf and the poppler programs on
 * finished PDFs to report what those programs see. The builders collect bodies in a list whose
 * order fixes the object numbers, then hand it to assemblePdf. The checkers go through run(),
 * which puts the PDF in a temporary folder, fills in the path placeholders and returns the
 * program's output and files in a Run. They then reduce text or JSON to short strings or lists
 * that a test can compare in one step. No state is kept between calls.
 */
#pragma once

// Hand-written PDFs for the PDF tools' tests, and the command-line checks
// (qpdf, poppler) that read the tools' output independently of the code that
// wrote it.

#include "support/pdf_assembly.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

namespace fixture {

// One outline item with its subtree; textPdf turns it into an outline object linked to its parent
// and siblings.
struct Bookmark {
    // Written as Latin-1 without escaping, so parentheses must balance and backslashes must stay
    // out.
    QString title;
    // Used as pages[page - 1], so it must lie between 1 and the number of page texts.
    int page = 1; // one-based
    QList<Bookmark> kids;
    bool named = false; // a GoTo action to a named destination held as << /D [...] >>
};

// One link annotation, placed on fromPage. Both page numbers are one-based and must name pages
// that exist, apart from the 0 described below.
struct Link {
    int fromPage = 1;
    int toPage = 1;     // 0: a web address instead
    bool named = false; // through the catalogue's named destinations
};

// Pages of Letter size, each showing its text in Helvetica.
inline QByteArray textPdf(const QStringList &pageTexts, const QList<Bookmark> &bookmarks = {},
                          const QList<Link> &links = {})
{
    QList<QByteArray> objects; // object n is objects[n - 1]
    // Hands out an object number before the body is known, because objects refer to each other
    // both ways: a page names its parent and the parent names its pages. Each reserved slot has to
    // be filled before assemblePdf is called.
    const auto reserve = [&objects] {
        objects.append(QByteArray());
        return int(objects.size());
    };
    const auto ref = [](int n) { return QByteArray::number(n) + " 0 R"; };
    const int catalog = reserve();
    const int pagesObj = reserve();
    const int font = reserve();
    objects[font - 1] = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";
    QList<int> pages;
    // Page numbers are reserved ahead of links and bookmarks, which point at pages. The catalogue,
    // page tree and font take 1 to 3, so three texts give pages 4, 5 and 6.
    for (qsizetype i = 0; i < pageTexts.size(); ++i) {
        pages.append(reserve());
    }
    // Links and bookmarks both add to this map. Keys order by bytes, not by number: "(target10)"
    // comes before "(target2)", which is the order a name tree expects.
    QMap<QByteArray, QByteArray> names; // a name tree's keys must be sorted
    // The annotation references of each page, gathered as text; an empty entry means the page gets
    // no /Annots key.
    QList<QByteArray> annots(pageTexts.size());
    for (qsizetype i = 0; i < links.size(); ++i) {
        const Link &link = links[i];
        const int a = reserve();
        // Tested first, since pages[link.toPage - 1] below would otherwise be read at index -1. A
        // web link therefore ignores `named`.
        if (link.toPage == 0) {
            objects[a - 1] = "<< /Type /Annot /Subtype /Link /Rect [72 400 300 440] /Border [0 0 0] /A << /S /URI /URI "
                             "(https://example.org/) >> >>";
            annots[link.fromPage - 1] += ref(a) + " ";
            continue;
        }
        const QByteArray dest = "[" + ref(pages[link.toPage - 1]) + " /Fit]";
        // The annotation holds just a name, and the name tree maps it to the page. The link's
        // index keeps names apart: the first link in the list uses "(target0)".
        if (link.named) {
            const QByteArray name = "(target" + QByteArray::number(i) + ")";
            names.insert(name, dest);
            objects[a - 1] = "<< /Type /Annot /Subtype /Link /Rect [72 500 300 540] /Border [0 0 0] /A << /S /GoTo /D "
                             + name + " >> >>";
        } else {
            objects[a - 1] =
                "<< /Type /Annot /Subtype /Link /Rect [72 500 300 540] /Border [0 0 0] /Dest " + dest + " >>";
        }
        annots[link.fromPage - 1] += ref(a) + " ";
    }
    for (qsizetype i = 0; i < pageTexts.size(); ++i) {
        // Parentheses delimit a PDF string, so "a(b" has to be written as "a\(b". Backslashes are
        // not escaped, and the text must fit Latin-1.
        const QByteArray text = pageTexts[i].toLatin1().replace("(", "\\(").replace(")", "\\)");
        const QByteArray content = "BT /F1 24 Tf 72 700 Td (" + text + ") Tj ET\n";
        const int c = reserve();
        // The length counts the newline that ends `content`, which also puts endstream on a line
        // of its own.
        objects[c - 1] = "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "endstream";
        // Written after the link loop, because annots[i] must be complete by now.
        objects[pages[i] - 1] = "<< /Type /Page /Parent " + ref(pagesObj)
                                + " /MediaBox [0 0 612 792] /Resources << /Font << /F1 " + ref(font)
                                + " >> >> /Contents " + ref(c)
                                + (annots[i].isEmpty() ? QByteArray() : " /Annots [" + annots[i] + "]") + " >>";
    }
    // The order of the kids is the page order, so the first text becomes page 1.
    QByteArray kids;
    for (int p : pages) {
        kids += ref(p) + " ";
    }
    objects[pagesObj - 1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages.size()) + " >>";

    // Outline items are written depth first; each level links its siblings.
    std::function<QList<int>(const QList<Bookmark> &, int)> level = [&](const QList<Bookmark> &items, int parent) {
        // All siblings get numbers before any body is written, since /Next points forward. With
        // root 10 and items A and B, A is 11 and B is 12; a kid of A then becomes 13. The numbers
        // are returned so that the caller can write its own /First and /Last.
        QList<int> nums;
        for (qsizetype i = 0; i < items.size(); ++i) {
            nums.append(reserve());
        }
        for (qsizetype i = 0; i < items.size(); ++i) {
            const QByteArray dest = "[" + ref(pages[items[i].page - 1]) + " /XYZ 0 792 0]";
            QByteArray item = "<< /Title (" + items[i].title.toLatin1() + ") /Parent " + ref(parent);
            if (items[i].named) {
                // The object number makes the name unique across all levels: item 11 uses
                // "(mark11)". The value is a dictionary holding the destination, where a named
                // link stores the bare array, so both forms can be tested.
                const QByteArray name = "(mark" + QByteArray::number(nums[i]) + ")";
                names.insert(name, "<< /D " + dest + " >>");
                item += " /A << /S /GoTo /D " + name + " >>";
            } else {
                item += " /Dest " + dest;
            }
            if (i > 0)
                item += " /Prev " + ref(nums[i - 1]);
            if (i + 1 < items.size())
                item += " /Next " + ref(nums[i + 1]);
            // The kids are written before this item is stored, because its /First and /Last need
            // their numbers. The recursion appends to `objects`, so the body waits in a local
            // rather than in a reference into the list.
            const QList<int> sub = level(items[i].kids, nums[i]);
            if (!sub.isEmpty())
                item += " /First " + ref(sub.first()) + " /Last " + ref(sub.last()) + " /Count "
                        + QByteArray::number(sub.size());
            objects[nums[i] - 1] = item + " >>";
        }
        return nums;
    };
    QByteArray catalogExtra;
    // The guard also protects top.first() and top.last(), which need at least one item.
    if (!bookmarks.isEmpty()) {
        const int root = reserve();
        const QList<int> top = level(bookmarks, root);
        objects[root - 1] = "<< /Type /Outlines /First " + ref(top.first()) + " /Last " + ref(top.last()) + " /Count "
                            + QByteArray::number(top.size()) + " >>";
        catalogExtra += " /Outlines " + ref(root);
    }
    // Must follow both the link loop and the outline, as each can add names. The tree is a single
    // flat array of key and value pairs.
    if (!names.isEmpty()) {
        QByteArray pairs;
        for (auto it = names.cbegin(); it != names.cend(); ++it)
            pairs += it.key() + " " + it.value() + " ";
        catalogExtra += " /Names << /Dests << /Names [" + pairs + "] >> >>";
    }
    // Filled last, though it is object 1, because only now is it known whether there are outlines
    // and names.
    objects[catalog - 1] = "<< /Type /Catalog /Pages " + ref(pagesObj) + catalogExtra + " >>";

    return assemblePdf(objects);
}

// One page with one filled-in text field named `field`.
inline QByteArray formPdf(const QString &field, const QString &value)
{
    // The value is stored twice: here as the drawn appearance and below as the field's /V. A
    // reader that looks at one of them alone still finds it.
    const QByteArray appearance = "/Tx BMC BT /Helv 12 Tf 2 6 Td (" + value.toLatin1() + ") Tj ET EMC";
    // References are literal here, so the order matters: 1 catalogue, 2 page tree, 3 page, 4 field
    // and widget in one, 5 appearance, 6 font. Inserting an object means renumbering those after
    // it.
    const QList<QByteArray> objects{
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] /DA (/Helv 12 Tf 0 g) /DR << /Font << /Helv 6 0 R "
        ">> >> >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Annots [4 0 R] /Resources << >> >>",
        "<< /Type /Annot /Subtype /Widget /FT /Tx /T (" + field.toLatin1() + ") /V (" + value.toLatin1()
            + ") /Rect [20 100 200 124] /P 3 0 R /AP << /N 5 0 R >> >>",
        "<< /Type /XObject /Subtype /Form /BBox [0 0 180 24] /Resources << /Font << /Helv 6 0 R >> >> /Length "
            + QByteArray::number(appearance.size()) + " >>\nstream\n" + appearance + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    return assemblePdf(objects);
}

// Page texts "<prefix>1" … "<prefix><count>" (pdftotext sees no spaces in a
// standard font without widths).
inline QStringList numberedPages(const QString &prefix, int count)
{
    // ("Text", 3) gives Text1, Text2, Text3; a count of 0 gives an empty list.
    QStringList texts;
    for (int i = 1; i <= count; ++i) {
        texts << QStringLiteral("%1%2").arg(prefix).arg(i);
    }
    return texts;
}

} // namespace fixture

namespace check {

// Holds copies in memory, so it stays usable after run() has removed the temporary folder.
struct Run {
    int exitCode = -1;
    QString out; // standard output
    QString err;
    QByteArray outFile; // what the program wrote to "%out", if anything
    QImage image;       // what it wrote to "%dir/page.png", if anything
};

// Runs `program` with `args`, where "%in" stands for a file holding `pdf`
// "%out" for a file the program may write, "%dir" for its folder.
inline Run run(const QString &program, QStringList args, const QByteArray &pdf)
{
    // Deleted with its contents when run() returns, so the produced files must be read before
    // then.
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.pdf"));
    QFile file(in);
    // Closing flushes the data to disk before the program starts reading it.
    if (file.open(QIODevice::WriteOnly)) {
        file.write(pdf);
        file.close();
    }
    // Placeholders are replaced inside longer arguments too, so "%dir/page" becomes a path in the
    // folder. `args` is a copy, and the caller's list stays as it was.
    for (QString &arg : args) {
        arg.replace(QLatin1String("%in"), in)
            .replace(QLatin1String("%dir"), dir.path())
            .replace(QLatin1String("%out"), dir.filePath(QStringLiteral("out.pdf")));
    }
    QProcess process;
    process.start(program, args);
    // Waits up to two minutes.
    process.waitForFinished(120000);
    Run result;
    // QProcess gives a meaningful exit code only after a normal exit, so a crash is reported as
    // -1.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    QFile produced(dir.filePath(QStringLiteral("out.pdf")));
    // A program that wrote no such file leaves outFile empty, and likewise the image null.
    if (produced.open(QIODevice::ReadOnly))
        result.outFile = produced.readAll();
    result.image = QImage(dir.filePath(QStringLiteral("page.png")));
    return result;
}

// `qpdf --check` finds no damage (exit 0; 3 means warnings only).
inline bool qpdfCheck(const QByteArray &pdf, const QString &password = {}, QString *report = nullptr)
{
    QStringList args{QStringLiteral("--check")};
    if (!password.isEmpty())
        args << QStringLiteral("--password=") + password;
    args << QStringLiteral("%in");
    const Run r = run(QStringLiteral("qpdf"), args, pdf);
    // Both streams are joined so that a failing test can print the whole report.
    if (report)
        *report = r.out + r.err;
    // A file that merely draws warnings therefore fails as well.
    return r.exitCode == 0;
}

// The text of each page as pdftotext reads it, trimmed.
inline QStringList pageTexts(const QByteArray &pdf, const QString &password = {})
{
    QStringList args;
    if (!password.isEmpty())
        args << QStringLiteral("-upw") << password;
    // The final "-" sends the text to standard output, where run() picks it up.
    args << QStringLiteral("-enc") << QStringLiteral("UTF-8") << QStringLiteral("%in") << QStringLiteral("-");
    QStringList pages = run(QStringLiteral("pdftotext"), args, pdf).out.split(QLatin1Char('\f'));
    // pdftotext ends each page with a form feed, so two pages split into three parts, the last one
    // empty. Just that part is dropped; a blank last page keeps its own entry. No output at all
    // gives an empty list.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    for (QString &page : pages)
        page = page.trimmed();
    return pages;
}

// The outline as qpdf reads it, one string: "Title@page[kid@page,…]" items
// joined by commas.
inline QString outline(const QByteArray &pdf)
{
    const Run r = run(QStringLiteral("qpdf"),
                      {QStringLiteral("--json=2"), QStringLiteral("--json-key=outlines"), QStringLiteral("%in")}, pdf);
    const QJsonArray items =
        QJsonDocument::fromJson(r.out.toUtf8()).object().value(QStringLiteral("outlines")).toArray();
    // A std::function, so that the lambda can call itself for the kids. A with kid K, then B,
    // might read "A@1[K@2],B@3".
    std::function<QString(const QJsonArray &)> flatten = [&](const QJsonArray &level) {
        QStringList parts;
        for (const QJsonValue &value : level) {
            const QJsonObject item = value.toObject();
            QString part = item.value(QStringLiteral("title")).toString();
            // The JSON holds null here for an item that leads to no page; such an item is listed
            // by title alone.
            if (!item.value(QStringLiteral("destpageposfrom1")).isNull())
                part += QLatin1Char('@') + QString::number(item.value(QStringLiteral("destpageposfrom1")).toInt());
            const QJsonArray kids = item.value(QStringLiteral("kids")).toArray();
            if (!kids.isEmpty())
                part += QLatin1Char('[') + flatten(kids) + QLatin1Char(']');
            parts << part;
        }
        return parts.join(QLatin1Char(','));
    };
    return flatten(items);
}

// The form fields as qpdf reads them: "fullname=value@page", in order.
inline QStringList formFields(const QByteArray &pdf)
{
    const Run r = run(QStringLiteral("qpdf"),
                      {QStringLiteral("--json=2"), QStringLiteral("--json-key=acroform"), QStringLiteral("%in")}, pdf);
    const QJsonArray fields = QJsonDocument::fromJson(r.out.toUtf8())
                                  .object()
                                  .value(QStringLiteral("acroform"))
                                  .toObject()
                                  .value(QStringLiteral("fields"))
                                  .toArray();
    QStringList out;
    for (const QJsonValue &value : fields) {
        const QJsonObject f = value.toObject();
        // qpdf's version 2 JSON marks text strings with "u:", which is removed: "u:Ann" in field
        // "name" on page 1 gives "name=Ann@1".
        out << QStringLiteral("%1=%2@%3")
                   .arg(f.value(QStringLiteral("fullname")).toString(),
                        f.value(QStringLiteral("value")).toString().remove(QStringLiteral("u:")))
                   .arg(f.value(QStringLiteral("pageposfrom1")).toInt());
    }
    return out;
}

// pdfinfo's "Encrypted:" line, opened with `password` (empty: none).
inline QString encryption(const QByteArray &pdf, const QString &password = {})
{
    QStringList args;
    if (!password.isEmpty())
        args << QStringLiteral("-upw") << password;
    args << QStringLiteral("%in");
    const Run r = run(QStringLiteral("pdfinfo"), args, pdf);
    for (const QString &line : r.out.split(QLatin1Char('\n'))) {
        // "Encrypted:" is ten characters long; the rest is trimmed, so an open file gives "no".
        if (line.startsWith(QLatin1String("Encrypted:")))
            return line.mid(10).simplified();
    }
    // Reached when pdfinfo printed no such line. Tests match the "cannot open" prefix, so keep it
    // stable.
    return QStringLiteral("cannot open: ") + r.err.simplified();
}

// "user" or "owner": which of a locked file's passwords `password` is, as qpdf tells.
inline QString passwordRole(const QByteArray &pdf, const QString &password)
{
    const Run r = run(
        QStringLiteral("qpdf"),
        {QStringLiteral("--show-encryption"), QStringLiteral("--password=") + password, QStringLiteral("%in")}, pdf);
    // Owner is looked for first and wins if qpdf reports both roles. "neither" also covers a file
    // that qpdf could not open.
    if (r.out.contains(QLatin1String("Supplied password is owner password")))
        return QStringLiteral("owner");
    if (r.out.contains(QLatin1String("Supplied password is user password")))
        return QStringLiteral("user");
    return QStringLiteral("neither");
}

// Encrypts with qpdf's own command line: a locked input not made by the code
// under test. An empty `password` with an owner's makes a file that opens
// freely but forbids printing.
inline QByteArray lockedWithQpdf(const QByteArray &pdf, const QString &password, const QString &owner = {})
{
    // qpdf takes these by position: user password, owner password, key length in bits. Without an
    // owner's password the user's serves as both.
    QStringList args{QStringLiteral("--encrypt"), password, owner.isEmpty() ? password : owner, QStringLiteral("256")};
    if (!owner.isEmpty())
        args << QStringLiteral("--print=none");
    // The bare "--" closes the encryption options, so the print restriction has to come before it
    // and the file names after it.
    args << QStringLiteral("--") << QStringLiteral("%in") << QStringLiteral("%out");
    return run(QStringLiteral("qpdf"), args, pdf).outFile;
}

} // namespace check
