/*
 * Gathers the picture paths into one sorted list without duplicates, built on the first call and
 * shared by later ones. It joins a fixed list with the icon and card picture that each row of the
 * tool table names. The success animation has a function of its own and is not in the fixed list.
 */
#include "assets/asset_catalog.h"

#include "data/tool_catalogue.h"

using namespace Qt::Literals::StringLiterals;

namespace AssetCatalog {

// The reference stays valid until the process ends its statics, so callers need not copy the list.
// C++ runs the initialisation of a local static once, even when several threads make the first
// call together. The tool table is read only at that moment; a later change to it would not show
// here. A picture that no tool row names has to be added to the fixed list by hand, or it will be
// missing from the result.
const QStringList &imagePaths()
{
    // The tools' icons and card pictures are named by the tool table.
    static const QStringList others{
        u"assets/icons/app_icon.png"_s,
        u"assets/icons/benefits_convert_icon_1.png"_s,
        u"assets/icons/benefits_convert_icon_2.png"_s,
        u"assets/icons/benefits_convert_icon_3.png"_s,
        u"assets/icons/benefits_convert_icon_4.png"_s,
        u"assets/icons/benefits_convert_icon_5.png"_s,
        u"assets/icons/benefits_convert_icon_6.png"_s,
        u"assets/icons/check_icon.png"_s,
        u"assets/icons/choose_our_pdf_icon_1.png"_s,
        u"assets/icons/choose_our_pdf_icon_2.png"_s,
        u"assets/icons/choose_our_pdf_icon_3.png"_s,
        u"assets/icons/choose_our_pdf_icon_4.png"_s,
        u"assets/icons/choose_our_pdf_icon_5.png"_s,
        u"assets/icons/choose_our_pdf_icon_6.png"_s,
        u"assets/icons/colon_icon.png"_s,
        u"assets/icons/duplication_icon.png"_s,
        u"assets/icons/edit_pencil_icon.png"_s,
        u"assets/icons/facebook_icon.png"_s,
        u"assets/icons/hand_icon.png"_s,
        u"assets/icons/lenikedin_icon.png"_s,
        u"assets/icons/paperlane_icon.png"_s,
        u"assets/icons/pdf_crop_icon.png"_s,
        u"assets/icons/pdf_editor_icon.png"_s,
        u"assets/icons/pdf_icon.png"_s,
        u"assets/icons/pdf_rotate_icon.png"_s,
        u"assets/icons/pdf_sign_icon.png"_s,
        u"assets/icons/rotate_icon_black.png"_s,
        u"assets/icons/trash_icon.png"_s,
        u"assets/icons/twitter_icon.png"_s,
        u"assets/icons/youtube_icon.png"_s,
        u"assets/icons/zoom_minus_icon.png"_s,
        u"assets/icons/zoom_plus_icon.png"_s,
        u"assets/images/appstore.png"_s,
        u"assets/images/choose_our_pdf_bg.png"_s,
        u"assets/images/convert_from_banner.png"_s,
        u"assets/images/convert_hero_section_bg.png"_s,
        u"assets/images/doc_to_jpg_banner.png"_s,
        u"assets/images/doc_to_pdf_banner.png"_s,
        u"assets/images/doc_to_png_banner.png"_s,
        u"assets/images/excel_to_pdf_banner.png"_s,
        u"assets/images/faq.png"_s,
        u"assets/images/faq_banner.png"_s,
        u"assets/images/googleplay.png"_s,
        u"assets/images/hero_section_bg.png"_s,
        u"assets/images/hm_bg_6.png"_s,
        u"assets/images/img_to_doc_banner.png"_s,
        u"assets/images/img_to_excel_banner.png"_s,
        u"assets/images/img_to_pdf_banner.png"_s,
        u"assets/images/img_to_ppt_banner.png"_s,
        u"assets/images/img_to_text_banner.png"_s,
        u"assets/images/jpg_to_pdf_banner.png"_s,
        u"assets/images/macos.png"_s,
        u"assets/images/mail.png"_s,
        u"assets/images/ocr_pdf_banner.png"_s,
        u"assets/images/pdf_crop_banner.png"_s,
        u"assets/images/pdf_doc_excel.png"_s,
        u"assets/images/pdf_editor_banner.png"_s,
        u"assets/images/pdf_rotate_banner.png"_s,
        u"assets/images/pdf_sign_banner.png"_s,
        u"assets/images/pdf_to_doc.png"_s,
        u"assets/images/pdf_to_excel.png"_s,
        u"assets/images/pdf_to_img_banner.png"_s,
        u"assets/images/pdf_to_jpg.png"_s,
        u"assets/images/pdf_to_png.png"_s,
        u"assets/images/pdf_to_ppt.png"_s,
        u"assets/images/pdf_to_text.png"_s,
        u"assets/images/phone.png"_s,
        u"assets/images/png_to_pdf_banner.png"_s,
        u"assets/images/ppt_to_pdf_banner.png"_s,
        u"assets/images/smart_pdf_banner.png"_s,
        u"assets/images/text_to_pdf_banner.png"_s,
        u"assets/images/windows.png"_s,
    };
    // Must come after `others`: local statics are initialised in the order control reaches them,
    // and the lambda reads that list. It needs no capture because `others` is static.
    static const QStringList paths = [] {
        // A copy, since `others` is const; Qt shares the data until the first append detaches it.
        QStringList list = others;
        // Each row adds two entries, so three tools add six before duplicates are dropped.
        for (const ToolRow &tool : ToolCatalogue::tools())
            list << tool.iconAsset() << tool.pictureAsset();
        // Tools may share a picture, or name one that is also in the fixed list. The first of
        // equal paths is kept: a, b joined with b, c gives a, b, c. The comparison is
        // case-sensitive, so paths differing only in case both stay. Sorting then makes the order
        // independent of the order of the tool rows.
        list.removeDuplicates();
        list.sort();
        return list;
    }();
    return paths;
}

QString celebrationAnimation()
{
    // Written in the same "assets/..." form as the picture paths. The literal's characters are
    // stored in the program, so a call allocates nothing.
    return u"assets/animations/celebration.json"_s;
}

} // namespace AssetCatalog
