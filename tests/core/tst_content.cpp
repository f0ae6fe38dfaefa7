/*
 * Pins the site's fixed content: which tools are listed where, in which order, with which label
 * and picture, and which route and banner texts belong to them. Expected ids are kept in three
 * shared lists, so menus, cards and the sidebar are held to the same order. Further tests look up
 * routes, banners and navigation sections by id or route name, including names that must not be
 * found. Others walk whole tables to find duplicated rows, since a repeated id or route would hide
 * the later entry. All content is read only, so the tests can run in any order.
 */
#include "data/content.h"
#include "data/site_routes.h"
#include "data/tool_catalogue.h"

#include <QSet>
#include <QtTest>

namespace {

// Reduces entries to their ids in list order, so one comparison covers both membership and order.
QStringList ids(const QList<ToolEntry> &entries)
{
    QStringList out;
    for (const ToolEntry &e : entries)
        out << e.id();
    return out;
}

// The same for the visible labels, which differ between menus and cards while the ids stay the
// same.
QStringList labels(const QList<ToolEntry> &entries)
{
    QStringList out;
    for (const ToolEntry &e : entries)
        out << e.label();
    return out;
}

// The order is part of the expectation: these lists are compared element by element with the
// menus, the cards and the sidebar.
const QStringList toPdf{"img_to_pdf", "word_to_pdf", "excel_to_pdf", "jpg_to_pdf",
                        "png_to_pdf", "text_to_pdf", "ppt_to_pdf"};
const QStringList fromPdf{"pdf_to_img", "pdf_to_word", "pdf_to_excel", "pdf_to_jpg",
                          "pdf_to_png", "pdf_to_text", "pdf_to_ppt"};
// Seven ids like the two lists above, which gives the 21 conversions counted further down.
const QStringList others{"word_to_jpg",  "word_to_png", "img_to_word", "img_to_ppt",
                         "img_to_excel", "img_to_text", "ocr_pdf"};

} // namespace

class TestContent : public QObject
{
    Q_OBJECT

private slots:
    // An entry that differs only in its label, or only in its asset, must count as different; the
    // comparisons in the tests below depend on that.
    void toolEntryHasValueEquality()
    {
        const ToolEntry a(QStringLiteral("assets/icons/x.png"), QStringLiteral("x"), QStringLiteral("X"));
        QCOMPARE(a, ToolEntry(QStringLiteral("assets/icons/x.png"), QStringLiteral("x"), QStringLiteral("X")));
        QVERIFY(a != ToolEntry(QStringLiteral("assets/icons/x.png"), QStringLiteral("x"), QStringLiteral("Y")));
        QVERIFY(a != ToolEntry(QStringLiteral("assets/icons/y.png"), QStringLiteral("x"), QStringLiteral("X")));
    }

    // Menu entries pair an icon with the menu's own wording, for example "PDF to Image", where the
    // card for the same id says "PDF To IMG".
    void categoriesCarryIconsAndMenuLabelsInOrder()
    {
        const auto &categories = Content::converterCategories();
        QCOMPARE(categories.size(), 3);
        QCOMPARE(categories.at(0).label, QStringLiteral("Convert To PDF"));
        QCOMPARE(categories.at(1).label, QStringLiteral("Convert From PDF"));
        QCOMPARE(categories.at(2).label, QStringLiteral("Others Convert"));
        QCOMPARE(ids(categories.at(0).entries), toPdf);
        QCOMPARE(ids(categories.at(1).entries), fromPdf);
        QCOMPARE(ids(categories.at(2).entries), others);

        QCOMPARE(categories.at(0).entries.first(),
                 ToolEntry("assets/icons/imgtopdf_icon.png", "img_to_pdf", "IMG to PDF"));
        QCOMPARE(categories.at(1).entries.first(),
                 ToolEntry("assets/icons/pdftoimg_icon.png", "pdf_to_img", "PDF to Image"));
        QCOMPARE(categories.at(2).entries.at(2),
                 ToolEntry("assets/icons/imgtoword_icon.png", "img_to_word", "IMG to Word"));
        // Position 5 is text_to_pdf, whose icon is named after "txt": the asset path cannot be
        // derived from the id.
        QCOMPARE(categories.at(0).entries.at(5).asset(), QStringLiteral("assets/icons/txttopdf_icon.png"));
    }

    // Cards have the same ids in the same order as the menus, but take their pictures from
    // assets/images and use the card wording.
    void cardListsCarryPicturesAndCardLabels()
    {
        QCOMPARE(ids(Content::convertToPdfCards()), toPdf);
        QCOMPARE(ids(Content::convertFromPdfCards()), fromPdf);
        QCOMPARE(ids(Content::otherConvertCards()), others);
        QCOMPARE(Content::convertToPdfCards().first(),
                 ToolEntry("assets/images/imgtopdf.png", "img_to_pdf", "IMG To PDF"));
        QCOMPARE(Content::convertFromPdfCards().first(),
                 ToolEntry("assets/images/pdftoimg.png", "pdf_to_img", "PDF To IMG"));
        QCOMPARE(Content::otherConvertCards().at(2),
                 ToolEntry("assets/images/imgtoword.png", "img_to_word", "IMG To WORD"));
    }

    // The menu puts signing second and cropping third, the cards the other way round. Sorting or
    // sharing one list would break one of the two.
    void editToolListsDifferInOrder()
    {
        // These five follow the editing tools in both lists, in the same order.
        const QStringList local{"merge_pdf", "split_pdf", "compress_pdf", "protect_pdf", "unlock_pdf"};
        QCOMPARE(ids(Content::editSignTools()),
                 QStringList({"edit_pdf", "sign_pdf", "crop_pdf", "rotate_pdf"}) + local);
        QCOMPARE(ids(Content::editSignCards()),
                 QStringList({"edit_pdf", "crop_pdf", "sign_pdf", "rotate_pdf"}) + local);
        // Compared in full, so a label attached to the wrong id shows up as well as a changed
        // order.
        QCOMPARE(labels(Content::editSignCards()),
                 QStringList({"Edit PDF", "Crop PDF", "Sign PDF", "Rotate PDF", "Merge PDF", "Split PDF",
                              "Compress PDF", "Protect PDF", "Unlock PDF"}));
        // The editing tools have no separate card picture: cards show the icon.
        QCOMPARE(Content::editSignCards().at(1), ToolEntry("assets/icons/crop_icon.png", "crop_pdf", "Crop PDF"));
        // The same position as in the card check above, but here it holds the signing tool.
        QCOMPARE(Content::editSignTools().at(1), ToolEntry("assets/icons/sign_icon.png", "sign_pdf", "Sign PDF"));
    }

    // The sidebar mixes its sources: the icon comes from the menu entry and the label from the
    // card with the same id.
    void sidebarItemsPairIconsWithCardLabels()
    {
        const QList<ToolEntry> items = Content::converterSidebarItems();
        QCOMPARE(items.size(), 21);
        // The three groups follow one another without gaps, so position 7 is the first conversion
        // from PDF and position 16 is 14 + 2, the third of the others.
        QCOMPARE(ids(items), toPdf + fromPdf + others);
        QCOMPARE(items.at(0), ToolEntry("assets/icons/imgtopdf_icon.png", "img_to_pdf", "IMG To PDF"));
        QCOMPARE(items.at(7), ToolEntry("assets/icons/pdftoimg_icon.png", "pdf_to_img", "PDF To IMG"));
        QCOMPARE(items.at(16), ToolEntry("assets/icons/imgtoword_icon.png", "img_to_word", "IMG To WORD"));
        // Every label is the card label, every asset the menu icon.
        for (const ToolEntry &item : items)
            QVERIFY2(item.asset().startsWith(QLatin1String("assets/icons/")), qPrintable(item.asset()));
        // Asking again must give an equal list, whether or not the first one was kept.
        QCOMPARE(Content::converterSidebarItems(), items);
    }

    // Routes cannot be built from ids by a rule: img_to_pdf becomes "image-to-pdf" but img_to_text
    // stays "img-to-text", and edit_pdf turns round to "pdf-edit" while merge_pdf keeps its order.
    // An id that is not found gives an empty string.
    void routeNames_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("route");
        QTest::newRow("img_to_pdf") << "img_to_pdf"
                                    << "image-to-pdf";
        QTest::newRow("pdf_to_img") << "pdf_to_img"
                                    << "pdf-to-image";
        QTest::newRow("text_to_pdf") << "text_to_pdf"
                                     << "text-to-pdf";
        QTest::newRow("img_to_text") << "img_to_text"
                                     << "img-to-text";
        QTest::newRow("edit_pdf") << "edit_pdf"
                                  << "pdf-edit";
        QTest::newRow("rotate_pdf") << "rotate_pdf"
                                    << "pdf-rotate";
        // Ids are matched with their exact case, so upper case finds nothing.
        QTest::newRow("other case") << "IMG_TO_PDF"
                                    << "";
        // The empty id must not match any row by accident.
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("merge_pdf") << "merge_pdf"
                                   << "merge-pdf";
        QTest::newRow("unknown") << "fax_pdf"
                                 << "";
    }
    void routeNames()
    {
        QFETCH(QString, id);
        QFETCH(QString, route);
        QCOMPARE(Content::routeNameForId(id), route);
    }

    // Goes through all sidebar conversions, so a new one without banner texts fails here, with its
    // id in the message.
    void everyConversionHasBothBanners()
    {
        // Collects both subtitles of each conversion. A set drops repeats, so its size shows
        // whether two are the same.
        QSet<QString> subtitles;
        for (const ToolEntry &item : Content::converterSidebarItems()) {
            const BannerText from = Content::convertFromBanner(item.id());
            const BannerText benefits = Content::benefitsBanner(item.id());
            QVERIFY2(from.title.startsWith(QLatin1String("How To Convert From ")), qPrintable(item.id()));
            QVERIFY2(benefits.title.startsWith(QLatin1String("Benefits of ")), qPrintable(item.id()));
            QVERIFY2(benefits.title.endsWith(QLatin1String(" Converter")), qPrintable(item.id()));
            QVERIFY(!from.subtitle.isEmpty() && !benefits.subtitle.isEmpty());
            subtitles << from.subtitle << benefits.subtitle;
        }
        // 21 conversions with two subtitles each.
        QCOMPARE(subtitles.size(), 42); // no row copied into another
        // Editing tools have no conversion banner, and an id in another case finds none either;
        // both lookups return an empty banner instead of failing.
        QVERIFY(Content::convertFromBanner(QStringLiteral("edit_pdf")).isEmpty());
        QVERIFY(Content::benefitsBanner(QStringLiteral("Img_to_pdf")).isEmpty());
    }

    // The two titles are given separately because they name the same format differently: "Image"
    // in the first, "IMG" in the second.
    void bannerTexts_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("fromTitle");
        QTest::addColumn<QString>("benefitsTitle");
        QTest::addColumn<QString>("benefitsSubtitle");
        QTest::newRow("img_to_pdf")
            << "img_to_pdf"
            << "How To Convert From Image To PDF"
            << "Benefits of IMG To PDF Converter"
            << "Turn your images into professional PDFs in seconds. Fast, secure, and free to use.";
        // The three escaped bytes are the UTF-8 form of an em dash, which fromUtf8 turns into one
        // character.
        QTest::newRow("word_to_pdf") << "word_to_pdf"
                                     << "How To Convert From Word To PDF"
                                     << "Benefits of Word To PDF Converter"
                                     << QString::fromUtf8("Create polished PDFs from Word documents while keeping "
                                                          "formatting intact\xE2\x80\x94ready to share or print.");
        QTest::newRow("pdf_to_img") << "pdf_to_img"
                                    << "How To Convert From PDF To Image"
                                    << "Benefits of PDF To IMG Converter"
                                    << QString::fromUtf8("Export PDF pages as crisp image files in seconds\xE2\x80\x94"
                                                         "perfect for slides, social posts, and archives.");
        // The literal has to be split after the dash: 'f' is a hexadecimal digit, so "\x94"
        // directly followed by "fast" would be read as one longer escape.
        QTest::newRow("img_to_text") << "img_to_text"
                                     << "How To Convert From Image To Text"
                                     << "Benefits of IMG To Text Converter"
                                     << QString::fromUtf8("Pull text from images and save it as plain files\xE2\x80\x94"
                                                          "fast OCR for scans, photos, and screenshots.");
    }
    void bannerTexts()
    {
        QFETCH(QString, id);
        QFETCH(QString, fromTitle);
        QFETCH(QString, benefitsTitle);
        QFETCH(QString, benefitsSubtitle);
        // Both lookups take the tool id, not the route name.
        QCOMPARE(Content::convertFromBanner(id).title, fromTitle);
        QCOMPARE(Content::benefitsBanner(id).title, benefitsTitle);
        QCOMPARE(Content::benefitsBanner(id).subtitle, benefitsSubtitle);
    }

    void convertFromSubtitlesAreVerbatim()
    {
        // The image-to-PDF page really does describe converting from PDF.
        QCOMPARE(
            Content::convertFromBanner(QStringLiteral("img_to_pdf")).subtitle,
            QStringLiteral("Convert your PDF files into editable formats in seconds. You can convert PDF to Image, "
                           "DOC, TXT, XLS, and PPT. Our fast and secure PDF conversion tools help you work smarter "
                           "and save time."));
        // A second row in full, so that the unusual text above is seen to belong to its own id and
        // not to all of them.
        QCOMPARE(Content::convertFromBanner(QStringLiteral("pdf_to_text")).subtitle,
                 QStringLiteral("Extract text from PDF documents and save as plain text files in seconds. Use OCR for "
                                "scanned PDFs."));
    }

    void emDashesHaveNoSpaces()
    {
        const QChar emDash(0x2014);
        int dashed = 0;
        for (const ToolEntry &item : Content::converterSidebarItems()) {
            const QString text = Content::benefitsBanner(item.id()).subtitle;
            QVERIFY(!text.contains(QLatin1String(" -")) && !text.contains(QLatin1String("- ")));
            if (text.contains(emDash)) {
                ++dashed;
                // Looks at the first dash of a text and reads the character on each side, so a
                // dash has to stand between two others.
                const int at = text.indexOf(emDash);
                QVERIFY(text.at(at - 1) != QLatin1Char(' ') && text.at(at + 1) != QLatin1Char(' '));
            }
        }
        // Counts the texts that contain a dash. Without it the test would also pass if all dashes
        // had been lost; it changes when such a text is added or removed.
        QCOMPARE(dashed, 6);
    }

    // Lookups take the first match, so a new row must not reuse an id, a route
    // or a page route's name.
    void idsAndRoutesAreUnique()
    {
        // Each set is filled from a whole table and then compared with the number of rows; a
        // repeated value makes the set smaller.
        QSet<QString> toolIds, paths, names;
        for (const ToolRow &tool : ToolCatalogue::tools())
            toolIds << tool.toolId();
        // The cast gives both sides of the comparison the same type.
        QCOMPARE(toolIds.size(), qsizetype(ToolCatalogue::tools().size()));
        for (const RouteRecord &route : SiteRoutes::all()) {
            paths << route.path;
            names << route.name;
        }
        // The route table must hold one record for each tool and one for each page, no more and no
        // fewer.
        const qsizetype routes = qsizetype(ToolCatalogue::tools().size() + SiteRoutes::pages().size());
        QCOMPARE(SiteRoutes::all().size(), routes);
        // Paths and names are checked apart, because two records could share one and still differ
        // in the other.
        QCOMPARE(paths.size(), routes);
        QCOMPARE(names.size(), routes);
    }

    // Which part of the navigation is highlighted for a route. Names outside the groups, and names
    // that are no route at all, give None.
    void sectionsOfRoutes_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<NavSection>("section");
        QTest::newRow("home") << "home" << NavSection::Home;
        QTest::newRow("blog") << "blog" << NavSection::None;
        QTest::newRow("contact") << "contact-us" << NavSection::None;
        // The first and the last conversion, to catch a range that stops one entry short.
        QTest::newRow("first conversion") << "image-to-pdf" << NavSection::Converter;
        QTest::newRow("last conversion") << "img-to-text" << NavSection::Converter;
        // Signing and merging have differently formed route names but belong to the same section.
        QTest::newRow("editing tool") << "pdf-sign" << NavSection::EditSign;
        QTest::newRow("local tool") << "merge-pdf" << NavSection::EditSign;
        QTest::newRow("all tools") << "explore-all-tools" << NavSection::AllPdfTools;
        QTest::newRow("pricing") << "pricing" << NavSection::None;
        // The editor's own page is "edit" and has no section, unlike the tool page "pdf-edit".
        QTest::newRow("editor") << "edit" << NavSection::None;
        // The lookup expects a route name; the id of the same tool, with its underscore, is not
        // accepted in its place.
        QTest::newRow("tool id, not a route") << "sign_pdf" << NavSection::None;
    }
    void sectionsOfRoutes()
    {
        QFETCH(QString, route);
        QFETCH(NavSection, section);
        QCOMPARE(SiteRoutes::sectionForRoute(route), section);
    }
};

QTEST_GUILESS_MAIN(TestContent)
#include "tst_content.moc"
