#include "assets/asset_catalog.h"

#include "data/tool_catalogue.h"

using namespace Qt::Literals::StringLiterals;

namespace AssetCatalog {

const QStringList &imagePaths()
{
    // The tools' icons, card pictures, landing-page icons and how-it-works
    // pictures are named by the tool table.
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
        u"assets/icons/pdf_icon.png"_s,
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
        u"assets/images/faq.png"_s,
        u"assets/images/faq_banner.png"_s,
        u"assets/images/googleplay.png"_s,
        u"assets/images/hero_section_bg.png"_s,
        u"assets/images/hm_bg_6.png"_s,
        u"assets/images/macos.png"_s,
        u"assets/images/mail.png"_s,
        u"assets/images/pdf_doc_excel.png"_s,
        u"assets/images/phone.png"_s,
        u"assets/images/smart_pdf_banner.png"_s,
        u"assets/images/windows.png"_s,
    };
    static const QStringList paths = [] {
        QStringList list = others;
        for (const ToolRow &tool : ToolCatalogue::tools()) {
            list << tool.iconAsset() << tool.pictureAsset() << tool.howItWorksAsset();
            if (tool.page != ToolPageKind::conversion)
                list << tool.heroIconAsset();
        }
        list.removeDuplicates();
        list.sort();
        return list;
    }();
    return paths;
}

QString celebrationAnimation()
{
    return u"assets/animations/celebration.json"_s;
}

} // namespace AssetCatalog
